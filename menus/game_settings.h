#pragma once
// FGL_GameSettings: the settings panel's component. Two sliders preview the music and effects
// volumes live (through the audio controller, when there is one); Save writes both to the save file
// and closes the panel, Discard puts sliders and mixer back to the saved values and closes it.
//
// The game's panel comes from the prefab "LumoraInteractive/Forgeline/SettingsPanel" (see
// game_settings_panel.h); the main menu shows and hides it as its settings screen.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/slider.h"

namespace LumoraInteractive::Forgeline {

class FGL_GameSettings : public engine::Component {
 public:
  engine::Ref<engine::Slider> MusicSlider;
  engine::Ref<engine::Slider> SFXSlider;

  // Each time the panel is shown.
  void OnEnable() override;

  void LoadStoredValues();
  void SetMusicVolume();  // handler of MusicSlider's value changes
  void SetSFXVolume();    // handler of SFXSlider's value changes
  void SaveSettings();
  void DiscardSettings();
};

}  // namespace LumoraInteractive::Forgeline

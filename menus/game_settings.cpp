/*
 * Moves the two volumes between the save data, the sliders and the audio controller. Showing the
 * panel fills the sliders from the save data, moving a slider goes to the audio controller alone,
 * and the save data changes just in SaveSettings.
 */
#include "menus/game_settings.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "menus/sfx_controller.h"

namespace LumoraInteractive::Forgeline {

void FGL_GameSettings::OnEnable() { LoadStoredValues(); }

void FGL_GameSettings::LoadStoredValues() {
  if (!SaveData::Instance) return;  // shown before the save was loaded: nothing to show yet
  if (engine::Slider* music = MusicSlider.get()) music->SetValue(SaveData::Instance->MusicVolume);
  if (engine::Slider* sfx = SFXSlider.get()) sfx->SetValue(SaveData::Instance->SFXVolume);
}

void FGL_GameSettings::SetMusicVolume() {
  engine::Slider* slider = MusicSlider.get();
  if (slider != nullptr && GameManager::IsSFXControllerAvailable()) {
    FGL_SFXController::Instance()->SetMusicVolume(slider->value());
  }
}

void FGL_GameSettings::SetSFXVolume() {
  engine::Slider* slider = SFXSlider.get();
  if (slider != nullptr && GameManager::IsSFXControllerAvailable()) {
    FGL_SFXController::Instance()->SetSFXVolume(slider->value());
  }
}

// A slider that is gone leaves its stored volume as it was. Without save data an error is logged,
// and the panel closes all the same.
void FGL_GameSettings::SaveSettings() {
  if (SaveData::Instance) {
    if (engine::Slider* music = MusicSlider.get()) SaveData::Instance->MusicVolume = music->value();
    if (engine::Slider* sfx = SFXSlider.get()) SaveData::Instance->SFXVolume = sfx->value();
    FGL_SaveSystem::SaveProgress();
  } else {
    engine::Log::Error("Settings not saved: the save file has not been loaded yet.");
  }
  gameObject()->SetActive(false);
}

// Previewed volumes are already in the audio controller, so resetting the sliders is followed by
// reloading its volumes too.
void FGL_GameSettings::DiscardSettings() {
  LoadStoredValues();
  if (GameManager::IsSFXControllerAvailable()) FGL_SFXController::Instance()->LoadDefaultVolumes();
  gameObject()->SetActive(false);
}

}  // namespace LumoraInteractive::Forgeline

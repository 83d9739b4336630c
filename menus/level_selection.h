#pragma once
// FGL_LevelSelection: the controller of the "LevelSelection" scene. It numbers the level buttons of
// LevelsPanel ("1" … "n", in hierarchy order), locks the levels not yet reached (when the project
// locks levels) and those beyond the levels playable in this build, frames the selected level with
// HighlightState, shows an optional description per level, keeps the chosen level in the session's
// CurrentLevel, and opens the next scene through the fade system.
//
// A locked button is not interactable and hides its number. Selecting a level moves the frame into
// its button and leaves every reachable button usable. During initialisation every level is selected
// once in ascending order, then the starting level: level 1 when levels are not locked, else the
// highest reached, capped by the playable count. Play and Back each start at most one transition.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_LevelSelection : public engine::Component {
 public:
  Scenes PreviousScene = Scenes::MainMenu;     // Back
  Scenes NextScene = Scenes::PlayerSelection;  // Play
  bool EnableLoadingScreen = true;
  float HighlightOffset = 0.0f;  // interface units the frame overhangs the selected button on each side
  bool EnableDynamicLabels = true;
  bool EnableLevelInfo = false;
  std::vector<std::string> LevelInfo;  // description of level i + 1 at index i
  engine::Ref<engine::GameObject> LevelsPanel;
  engine::Ref<engine::GameObject> HighlightState;
  engine::Ref<engine::GameObject> InfoPanel;
  engine::Ref<engine::Text> InfoText;
  bool StartLoadNextScene = false;
  Scenes CurrentScene = Scenes::LevelSelection;
  std::vector<engine::Ref<engine::Button>> LevelButtons;  // index i is level i + 1

  void Awake() override;  // initialisation and the screen's ad
  void Start() override;  // music and the scene report

  void NextButton();
  void BackButton();
  // `Level` is 1-based.
  void SelectLevel(int Level);

  void InitializeController();
  void InitializeAds();
  void InitializeLevels();
  void SwitchLevelState(int Level);
  static void ButtonPressed();
};

}  // namespace LumoraInteractive::Forgeline

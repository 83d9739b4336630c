/*
 * Sets up the level buttons and keeps the session's chosen level in step with what the screen
 * shows. Awake waits for the session's initialised event, which leads through InitializeController
 * to InitializeLevels; there each button is numbered, wired and selected once. A click goes to
 * SelectLevel, which stores the level and lets SwitchLevelState redo locks and highlight from the
 * save data and project settings. StartLoadNextScene is shared by both exits.
 */
#include "menus/level_selection.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "mediation/ads_manager.h"
#include "menus/scenes/menu_flow.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

// The button's number label: the first text under it, shown or not.
engine::Text* NumberLabel(const engine::Button& button) {
  return button.gameObject()->GetComponentInChildren<engine::Text>(true);
}

// A null button or a name that doesn't start with a number gives 0 and so sorts first; "12" gives
// 12.
int NameAsNumber(const engine::Button* button) {
  int value = 0;
  if (button == nullptr) return value;
  const std::string& name = button->gameObject()->name;
  std::from_chars(name.data(), name.data() + name.size(), value);
  return value;
}

void Lock(engine::Button& button) {
  button.interactable = false;
  if (engine::Text* label = NumberLabel(button)) label->SetEnabled(false);
}

// Without save data just the first level counts as reached.
int HighestReachedLevel() { return SaveData::Instance ? SaveData::Instance->Level : 1; }

}  // namespace

void FGL_LevelSelection::Awake() {
  GameManager& session = GameManager::Instance();
  // Subscribed before InitializeGame, so that an event raised during that very call is not missed.
  session.OnGameInitialized.Subscribe(this, &FGL_LevelSelection::InitializeController);
  session.InitializeGame();
  InitializeAds();
}

void FGL_LevelSelection::Start() {
  MenuFlow::PlayMenusMusic();
  Coinwell::AdsManager::SceneLoadEvent(ToString(CurrentScene));
}

void FGL_LevelSelection::InitializeController() {
  // Ends the subscription first, so a later initialisation event doesn't number and wire the
  // buttons again.
  GameManager::Instance().OnGameInitialized.Unsubscribe(this, &FGL_LevelSelection::InitializeController);
  if (engine::GameObject* highlight = HighlightState.get()) highlight->SetActive(false);
  if (engine::GameObject* info = InfoPanel.get()) info->SetActive(EnableLevelInfo);
  InitializeLevels();
}

void FGL_LevelSelection::InitializeAds() { MenuFlow::ShowPlacementAd(Shared::PlacementNames::LevelSelection); }

void FGL_LevelSelection::InitializeLevels() {
  const engine::GameObject* panel = LevelsPanel.get();
  if (panel == nullptr) {
    engine::Log::Error("No LevelsPanel has been assigned to the level selection !");
    return;
  }
  LevelButtons.clear();
  int number = 0;
  for (engine::Button* button : panel->GetComponentsInChildren<engine::Button>()) {
    button->gameObject()->name = std::to_string(++number);
    LevelButtons.emplace_back(button);
  }
  std::stable_sort(LevelButtons.begin(), LevelButtons.end(),
                   [](const engine::Ref<engine::Button>& a, const engine::Ref<engine::Button>& b) {
                     // Compares numbers, not text, which would put "10" before "2".
                     return NameAsNumber(a.get()) < NameAsNumber(b.get());
                   });

  const bool withSound = MenuFlow::Audio() != nullptr;
  for (int level = 1; level <= static_cast<int>(LevelButtons.size()); ++level) {
    engine::Button& button = *LevelButtons[static_cast<std::size_t>(level - 1)];
    if (engine::Text* label = NumberLabel(button)) {
      if (EnableDynamicLabels) label->text = std::to_string(level);
      // The label is switched before SelectLevel below, because that call locks unreachable levels
      // and hides their numbers again. In the other order a locked button would show its number.
      label->SetEnabled(EnableDynamicLabels);
    }
    // The level is captured by value, so each button keeps its own number after the loop moves on.
    button.onClick.AddListener([this, level] { SelectLevel(level); }, this);
    if (withSound) button.onClick.AddListener([] { ButtonPressed(); }, this);
    SelectLevel(level);
  }

  // With locks on, 12 levels reached and 10 playable, this starts at level 10; with locks off it
  // is level 1. The loop above has left CurrentLevel at the last button, so this final selection
  // is needed to set the real start.
  const int start =
      FGLSettings::GetLockLevels() ? std::min(HighestReachedLevel(), FGLSettings::GetPlayableLevels()) : 1;
  SelectLevel(start);
}

void FGL_LevelSelection::SelectLevel(int Level) {
  GameManager::Instance().CurrentLevel = Level;
  if (EnableLevelInfo) {
    if (static_cast<int>(LevelInfo.size()) < FGLSettings::GetPlayableLevels()) {
      Shared::SharedUtils::ShowWarning_FGL("LevelInfo text string must be equal to the number of levels defined.");
    } else if (Level >= 1 && Level <= static_cast<int>(LevelInfo.size())) {
      // Buttons beyond the playable levels may have no description; theirs keeps the last one.
      if (engine::Text* text = InfoText.get()) text->text = LevelInfo[static_cast<std::size_t>(Level - 1)];
    }
  }
  SwitchLevelState(Level);
}

void FGL_LevelSelection::SwitchLevelState(int Level) {
  const bool lockLevels = FGLSettings::GetLockLevels();
  const int reached = HighestReachedLevel();
  const int playable = FGLSettings::GetPlayableLevels();
  for (int i = 0; i < static_cast<int>(LevelButtons.size()); ++i) {
    engine::Button* button = LevelButtons[static_cast<std::size_t>(i)].get();
    if (button == nullptr) continue;
    // The index is 0-based while the limits are counts. With locks on and 3 levels reached,
    // indices 0 to 2 stay open and index 3, level 4, is locked. The playable limit holds even with
    // locks off.
    if ((lockLevels && i >= reached) || i >= playable) {
      Lock(*button);
      continue;
    }
    if (i == Level - 1) {
      if (engine::GameObject* highlight = HighlightState.get()) {
        highlight->SetActive(true);
        highlight->transform()->SetParent(button->transform(), false);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(highlight->transform())) {
          rect->SetOffsets(glm::vec2(-HighlightOffset), glm::vec2(HighlightOffset));
        }
      }
      continue;
    }
    button->interactable = true;
  }
}

void FGL_LevelSelection::NextButton() {
  // The flag is set on the first press of either button and isn't cleared here, so further presses
  // during the transition do nothing.
  if (StartLoadNextScene) return;
  StartLoadNextScene = true;
  GameManager::Instance().SessionStartScene = CurrentScene;
  ButtonPressed();
  MenuFlow::HandOver(NextScene, EnableLoadingScreen);
}

void FGL_LevelSelection::BackButton() {
  if (StartLoadNextScene) return;
  ButtonPressed();
  StartLoadNextScene = true;
  MenuFlow::FadeTo(ToString(PreviousScene));
}

void FGL_LevelSelection::ButtonPressed() { MenuFlow::ButtonPressed(); }

}  // namespace LumoraInteractive::Forgeline

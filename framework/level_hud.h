#pragma once
// The level controller's HUD built in code: one canvas with every panel FGL_GameController drives,
// wired into its Interface and CoinsText, and every button named after the controller operation its
// click calls, so automation and tests press them by path ("PauseScreen/ResumeGame",
// "LevelComplete/LoadNextLevel").
//
//   <name> (canvas)     HUDBar with "PauseGame" and "CoinsText"; "ObjectiveLine/ObjectiveText";
//                       "GameTimer/TimerText"; the control groups asked for ("Hero N Controls");
//                       "Scrim" (shown with any overlay, when the style has one); then the overlays PauseScreen
//                       (ResumeGame, LoadCurrentLevel, OpenSettings, LoadPreviousLevel), SettingsScreen (CloseSettings;
//                       hidden), LevelBrief (BriefingText, HideLevelBrief), LevelComplete, LevelFailed, GameComplete,
//                       RewardsPanel (one "RewardText N" per slot) and ReasonPanel (ReasonIcon,
//                       ReasonText)
//
// The controller hides the overlays at set-up; the settings screen, which it does not hide, starts
// hidden here. Build it inside a scene build, before the controller wakes.

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "framework/level_controller.h"

namespace LumoraInteractive::Forgeline {

// What a button is to its screen for keys and controllers: `first` takes the focus when the player
// starts steering by keys, `back` answers Escape and the controller's B.
struct LevelHudButtonRole {
  bool first = false;
  bool back = false;
};

// Makes one of the HUD's buttons (the game's own look); the HUD names it, places it at `from`-`to` of
// `parent` and binds its click.
using LevelHudButtonMaker =
    std::function<engine::Button*(const std::string& name, const std::string& caption, engine::Transform* parent,
                                  glm::vec2 from, glm::vec2 to, LevelHudButtonRole role)>;

struct LevelHudStyle {
  glm::vec4 panel{0.05f, 0.07f, 0.12f, 0.85f};
  glm::vec4 button{0.16f, 0.45f, 0.85f, 1.0f};
  glm::vec4 ink{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 accent{1.0f, 1.0f, 1.0f, 1.0f};  // titles, the coin balance and the rewards
  int textSize = 22;
  int titleSize = 22;
  int sortingOrder = 0;         // above the gameplay controls when higher
  glm::vec4 barBackdrop{0.0f};  // behind the pause button and the coins; none when clear
  // Over the game and its controls while an overlay (pause, settings, briefing, an end screen) shows,
  // taking the clicks meant for what it covers; none when clear.
  glm::vec4 scrim{0.0f};
  LevelHudButtonMaker makeButton;  // none: plain text buttons of `button` and `ink`
};

// Where the always-shown pieces sit, as fractions of the canvas (the pause button and the coins of
// the bar's).
struct LevelHudLayout {
  struct Rect {
    glm::vec2 from, to;
  };
  Rect bar{{0.0f, 0.9f}, {1.0f, 1.0f}};
  Rect pause{{0.92f, 0.1f}, {0.99f, 0.9f}};
  Rect coins{{0.75f, 0.1f}, {0.9f, 0.9f}};
  Rect objective{{0.2f, 0.82f}, {0.8f, 0.9f}};
  Rect timer{{0.02f, 0.9f}, {0.15f, 0.99f}};
};

struct LevelHudOptions {
  std::string name = "GameplayHUD";
  int controlGroups = 0;  // empty "Hero N Controls" groups, below the overlays
  int rewardSlots = 2;
  std::string rewardsCaption;  // a line above the rewards ("Coins earned"); none when empty
  LevelHudStyle style;
  LevelHudLayout layout;
};

struct LevelHud {
  engine::Ref<engine::GameObject> root;
  std::vector<engine::Ref<engine::CanvasGroup>> controls;  // "Hero N Controls" at n - 1

  // An object by its path below the canvas; null when absent.
  [[nodiscard]] engine::GameObject* Object(const std::string& path) const;
};

LevelHud BuildLevelHud(FGL_GameController* controller, const LevelHudOptions& options = {});

}  // namespace LumoraInteractive::Forgeline

#pragma once
// A complete gameplay scene built in code: what the game's own gameplay scene holds, in the shape the
// level controller expects, small enough to read in one sitting. The framework's tests play it, and
// it is the worked example of how a gameplay scene is put together:
//
//   GameplayHUD (canvas)         HUD bar with the PauseGame button and the coin balance, the
//                                objective line, the clock, one control group per hero (with the
//                                demo's "TaskComplete" button, FGL_Demo on the HUD), and the
//                                overlays PauseScreen, SettingsScreen, LevelBrief, LevelComplete,
//                                LevelFailed, GameComplete, RewardsPanel and ReasonPanel
//   Level 1 … Level N            one root per numbered level: its objective markers, an item, and
//                                "Spawns" (the spawn points; the controller removes it once the
//                                heroes stand on them, so it must never be the level root itself)
//   Survival                     the survival level, laid out the same way
//   Hero 1 … Hero M              the selectable characters
//   FGL_GameController           tagged "GameController"; its fields wired to all of the above
//
// Every button object is named after the operation its click calls: the controller's "PauseGame",
// "ResumeGame", "OpenSettings", "CloseSettings", "HideLevelBrief", "LoadCurrentLevel",
// "LoadNextLevel", "LoadPreviousLevel", and the demo's "TaskComplete"; automation presses it by
// path, e.g. "LevelFailed/LoadCurrentLevel" or "Hero 1 Controls/TaskComplete".
//
// Build it inside a scene build (a builder given to engine::SceneManager::Register, or an
// engine::World::BuildScope), so the controller wakes, and sets the level up, only once every field
// is wired; the returned handles may still be used to adjust the scene before the build ends.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "framework/level_controller.h"

namespace LumoraInteractive::Forgeline::Testing {

struct GameplaySceneOptions {
  int levels = 3;               // numbered levels (each with three objectives, except level 2 with two)
  int players = 2;              // selectable heroes, each with its control group
  bool enableBriefing = false;  // briefing before the first objective of a numbered level
  bool enableSurvivalBriefing = false;
  bool enableLoadingScreen = false;  // leave the level through "LoadingScreen"
};

// The handles of what was built.
struct GameplayScene {
  engine::Ref<FGL_GameController> controller;
  engine::Ref<engine::GameObject> hud;
  std::vector<engine::Ref<engine::GameObject>> levelRoots;  // level n at n - 1
  engine::Ref<engine::GameObject> survivalRoot;
  std::vector<std::vector<engine::Ref<engine::GameObject>>> markers;  // per level, per objective
  std::vector<engine::Ref<engine::GameObject>> survivalMarkers;
  std::vector<engine::Ref<engine::Transform>> primarySpawns;  // per level
  engine::Ref<engine::Transform> survivalSpawn;
  std::vector<engine::Ref<engine::GameObject>> players;    // hero n at n - 1
  std::vector<engine::Ref<engine::CanvasGroup>> controls;  // per hero

  // A HUD object by its path below the HUD root ("PauseScreen/ResumeGame"); null when absent.
  [[nodiscard]] engine::GameObject* HudObject(std::string_view path) const;
  [[nodiscard]] engine::Button* HudButton(std::string_view path) const;
  // Clicks the button at `path` as a player would: nothing happens unless it can respond (shown,
  // interactable). False when there is no such button.
  bool Press(std::string_view path) const;
};

GameplayScene BuildGameplayScene(const GameplaySceneOptions& options = {});

// Registers the scene "GamePlay" (the name the level controller reloads) built from `options`;
// `configure` runs on the handles before the build ends, to adjust the scene as a level designer
// would in the editor.
void RegisterGameplayScene(const GameplaySceneOptions& options = {},
                           std::function<void(GameplayScene&)> configure = {});

}  // namespace LumoraInteractive::Forgeline::Testing

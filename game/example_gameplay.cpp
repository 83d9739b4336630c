/*
 * Builds the example gameplay scene and advances its objectives by the hero's position.
 * BuildExampleGameplay puts ExampleObjectivePoints on the level controller's own object, because
 * its Update looks for the controller there and does nothing without it. Progress is reported
 * through the GameManager, and the controller's completed count then selects the next marker.
 */
#include "game/example_gameplay.h"

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/testing/gameplay_fixture.h"
#include "menus/game_settings_panel.h"

namespace game {

namespace FG = LumoraInteractive::Forgeline;

void ExampleObjectivePoints::Update() {
  FG::FGL_GameController* gc = gameObject()->GetComponent<FG::FGL_GameController>();
  if (gc == nullptr || gc->IsLevelDecided()) return;
  if (gc->IsSurvivalMode()) {
    if (!survivalClockStarted_) gc->StartTimer();
    survivalClockStarted_ = true;
    return;
  }
  const engine::GameObject* hero = gc->MainPlayer.get();
  const FG::FGL_GameController::LevelData* level = gc->ActiveLevel();
  // The completed count doubles as the index of the current objective: with 2 done, Objectives[2]
  // is next. When all are done it equals the size, and the check below stops.
  const int index = gc->CompletedObjectives;
  if (hero == nullptr || level == nullptr || index < 0 || index >= static_cast<int>(level->Objectives.size()) ||
      index == reported_) {
    return;
  }
  const engine::GameObject* marker = level->Objectives[static_cast<std::size_t>(index)].ObjectiveMarker.get();
  if (marker == nullptr || !marker->activeInHierarchy()) return;
  if (glm::distance(hero->transform()->position(), marker->transform()->position()) > kReachDistance) return;
  // Recorded before the report, so the same index is not reported again while the count still
  // stands at it.
  reported_ = index;
  FG::GameManager::Instance().ObjectiveComplete();
  gc->StartTimer();
}

void BuildExampleGameplay(FG::GameMode mode) {
  // As many levels and heroes as the level and player selections offer.
  FG::Testing::GameplaySceneOptions options;
  options.levels = 10;
  options.players = 3;
  FG::Testing::GameplayScene scene = FG::Testing::BuildGameplayScene(options);
  FG::FGL_GameController* gc = scene.controller.get();
  gc->ModeType = mode;
  gc->gameObject()->AddComponent<ExampleObjectivePoints>();
  // The pause screen's settings: the game's own settings panel, as the menus show it.
  if (engine::GameObject* settings = scene.HudObject("SettingsScreen")) FG::BuildSettingsPanel(settings->transform());
}

}  // namespace game

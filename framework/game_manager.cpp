/*
 * Owns the single session object and turns gameplay reports into calls on the scene's level
 * controller. A report first changes Objectives or CurrentGameState and then calls
 * CheckLevelStatus, which reads those values to choose between next objective, win and loss. The
 * controller is known only after InitializeGC; before that a report still changes the session but
 * reaches no one.
 */
#include "framework/game_manager.h"

#include <memory>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "framework/level_controller.h"
#include "framework/save_system.h"
#include "mediation/coinwell.h"
#include "menus/fade_system.h"
#include "menus/sfx_controller.h"
#include "project/fgl_settings.h"

namespace LumoraInteractive::Forgeline {
namespace {

std::unique_ptr<GameManager>& Stored() {
  static engine::ProcessWide<std::unique_ptr<GameManager>> instance("framework.GameManager");
  return *instance;
}

// The object under construction. A scene object's Awake that reaches for the session object while
// CreateSceneObjects runs gets this one, not a second session (and a second set of scene objects).
GameManager* g_creating = nullptr;

}  // namespace

GameManager& GameManager::Instance() {
  std::unique_ptr<GameManager>& stored = Stored();
  if (stored) return *stored;
  if (g_creating != nullptr) return *g_creating;
  // The object is stored only after its scene objects exist, so until then g_creating is what
  // nested calls receive.
  std::unique_ptr<GameManager> created(new GameManager());
  g_creating = created.get();
  created->CreateSceneObjects();
  g_creating = nullptr;
  stored = std::move(created);
  return *stored;
}

void GameManager::CreateSceneObjects() {
  FGLSettings::OverrideSharedData();
  engine::GameObject::Create("FadeSystem")->AddComponent<FadeSystem>();
  if (engine::FindObjectOfType<Coinwell::Coinwell>() == nullptr) {
    engine::GameObject::Create("Coinwell")->AddComponent<Coinwell::Coinwell>();
  }
}

void GameManager::InitializeGame() {
  // The save is read once per run; later scenes keep the data in memory.
  if (!SaveData::Instance) {
    SaveData::Instance = std::make_unique<SaveData>();
    FGL_SaveSystem::LoadProgress();
  }
  if (OnGameInitialized) OnGameInitialized.Invoke();
}

bool GameManager::IsSFXControllerAvailable() { return FGL_SFXController::Instance() != nullptr; }

void GameManager::InitializeGC() {
  // Cleared first, so a scene without the tagged object does not keep a stale controller.
  GC.reset();
  if (engine::GameObject* go = engine::GameObject::FindWithTag("GameController")) {
    GC = go->GetComponent<FGL_GameController>();
  }
}

void GameManager::ObjectiveComplete() {
  // With 2 open this leaves 1 and play goes on; with 1 open it leaves 0, which the controller
  // takes as a win.
  if (Objectives > 0) --Objectives;
  // Signed on purpose: a negative count (set from outside, never by a level) skips the status check.
  if (Objectives >= 0) {
    if (FGL_GameController* gc = GC.get()) gc->CheckLevelStatus(0);
  }
}

void GameManager::GameLoose(int reasonIndex) {
  if (CurrentGameState == GameState::GameLoose) {
    engine::Log::Warning("Game loose is being called multiple times !");
    return;
  }
  // Set before the call, because CheckLevelStatus recognises a loss by this state.
  CurrentGameState = GameState::GameLoose;
  if (FGL_GameController* gc = GC.get()) gc->CheckLevelStatus(reasonIndex);
}

void GameManager::SwitchPlayer(int index, bool active) {
  if (FGL_GameController* gc = GC.get()) gc->SwitchPlayer(index, active);
}

void GameManager::PauseTimer() { CurrentGameState = GameState::GamePaused; }
void GameManager::ResumeTimer() { CurrentGameState = GameState::GameResumed; }

}  // namespace LumoraInteractive::Forgeline

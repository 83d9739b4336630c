#pragma once
// GameManager: the session object. It lives for the whole run, carries the player's choices from
// scene to scene, and is the one door through which gameplay reports progress (objective done, level
// lost, player switched, timer paused); it forwards those to the gameplay scene's level controller.
//
// Its first use makes the two persistent objects every scene needs: "FadeSystem" and, unless a
// mediator already exists, "Coinwell".
//
// Every scene controller follows one pattern: subscribe its own initialisation to OnGameInitialized,
// then call InitializeGame(); the handler unsubscribes itself first, so it runs once per scene.

#include <cstdint>

#include "engine/event.h"
#include "engine/object.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_GameController;

class GameManager {
 public:
  using onGameInitialized = engine::Event<>;

  // The session object, created (with its scene objects) on first access.
  [[nodiscard]] static GameManager& Instance();

  onGameInitialized OnGameInitialized;          // this scene's start-up handlers
  std::int32_t CurrentLevel = 1;                // 1-based
  std::int32_t CurrentPlayer = 1;               // 1-based
  std::int32_t Objectives = 1;                  // still open in the current level; 0: all done
  bool FirstLaunch = true;                      // cleared by the main menu's first visit
  Scenes SessionStartScene = Scenes::GamePlay;  // GamePlay: a gameplay scene opened directly
  Scenes NextSceneToLoad = Scenes::SplashScreen;
  GameMode CurrentGameMode = GameMode::LevelMode;
  GameState CurrentGameState = GameState::None;

  // Loads and verifies the save file on first use, then runs this scene's handlers.
  void InitializeGame();
  // Whether the audio controller exists; ask before every audio call.
  [[nodiscard]] static bool IsSFXControllerAvailable();
  // Finds the object tagged "GameController" and keeps its level controller.
  void InitializeGC();

  void ObjectiveComplete();
  // A second report for the same level is refused with a warning, so the failure sequence runs once.
  void GameLoose(int reasonIndex);
  // `index` is 1-based; `active` hides the player that was active.
  void SwitchPlayer(int index, bool active);
  void PauseTimer();
  void ResumeTimer();

  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

 private:
  GameManager() = default;
  void CreateSceneObjects();

  engine::Ref<FGL_GameController> GC;
};

}  // namespace LumoraInteractive::Forgeline

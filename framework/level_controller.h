#pragma once
// FGL_GameController: the level controller of the gameplay scene. One component on the scene object
// named "FGL_GameController" and tagged "GameController"; the scene holds every numbered level, the
// survival level, every selectable player and the HUD panels at once, and the controller decides
// which of them this load plays.
//
// Gameplay code never calls it for progress: objective triggers, the race finish, the tutorial and
// deadly zones report to GameManager, which forwards to CheckLevelStatus. Level triggers start the
// clock here (StartTimer). The HUD's buttons call the pause and navigation operations; each button
// object carries the name of the operation its click calls ("PauseGame", "LoadNextLevel", ...).
//
// Life of one scene load:
//   creation   save loaded; the saved level and player chosen; HUD cleared; levels not played
//              destroyed; players placed; the first objective shown (with the briefing, if enabled)
//   play       objectives done strictly in order; the clock starts with the first objective trigger
//   end        won when every objective is done, lost on a loss report or when the clock runs out:
//              rewards by time left, save, then the end sequence of screens, analytics and ads, and
//              the game slowed to the pause time scale until a button leaves the level
// A level is decided once: reports that arrive after the end sequence has begun change nothing.
//
// Set-up problems (missing levels, players, objectives, rewards, reasons, spawn points) are logged
// with fixed texts and skipped; the level goes on with what is there.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/text.h"
#include "framework/framework_enums.h"
#include "framework/level_records.h"
#include "framework/settings_records.h"

namespace LumoraInteractive::Forgeline {

// What the level controller asks of the gameplay HUD controller (UiManager): take over the hero that
// was just placed, looking up that character's components and wiring buttons and cameras to it.
class IPlayerHud {
 public:
  virtual ~IPlayerHud() = default;
  virtual void SettingReferences(engine::GameObject* hero) = 0;
};

class FGL_GameController : public engine::Component {
 public:
  using GamePlayUI = GameController::GamePlayUI;
  using GameOverReason = GameController::GameOverReason;
  using LevelData = GameController::LevelData;
  using PlayerAttributes = GameController::PlayerAttributes;

  // --- scene settings and working state, in the editor's order ---
  Scenes PreviousScene = Scenes::MainMenu;  // back, and after the last level
  Scenes NextScene = Scenes::GamePlay;      // the next level
  bool EnableLoadingScreen = false;         // leave through the loading screen
  GameMode ModeType = GameMode::LevelMode;  // used when the run started in this scene
  std::int32_t StartLevel = 0;              // level chosen at set-up
  bool DebugStartPlayer = false;            // cleared at every set-up
  std::int32_t StartPlayer = 0;             // player chosen at set-up
  std::int32_t LevelTime = 0;               // seconds left on the clock
  std::int32_t TotalObjectives = 0;
  std::int32_t CompletedObjectives = 0;
  std::int32_t RemainingObjectives = 0;  // as last reported
  GamePlayUI Interface;
  bool DeactivateOnStart = true;          // hide every player before spawning
  std::vector<PlayerAttributes> Players;  // player n is entry n - 1
  bool EnableBriefing = false;
  std::vector<LevelData> Levels;  // level n is entry n - 1
  bool EnableSurvivalBriefing = false;
  LevelData SurvivalLevel;
  bool EnableReason = true;             // show a failure reason on loss
  std::vector<GameOverReason> Reasons;  // by reason index
  float GameWinDelay = 2.0f;            // seconds (game time) from a win to its screen
  float GameLooseDelay = 2.0f;          // seconds (game time) from a loss to its screen
  engine::Ref<IPlayerHud> uiManager;    // the HUD controller that takes the hero
  engine::Ref<engine::Text> CoinsText;
  std::int32_t PlayableLevels = 10;            // replaced at set-up by the project setting
  std::int32_t currentLevel = 1;               // 1-based
  std::int32_t currentPlayer = 1;              // 1-based
  std::int32_t minutes = 0, seconds = 0;       // clock display parts
  std::string currentTime;                     // "mm:ss"
  std::int32_t Rewardamount = 0;               // last reward amount paid
  std::int32_t ObjectiveMarkerCount = 0;       // objectives activated so far
  engine::Ref<engine::GameObject> MainPlayer;  // the active character
  Scenes CurrentScene = Scenes::GamePlay;
  bool StartLoadNextScene = false;  // a move to another scene has begun
  std::optional<AdPlacements> PausePlacement, LevelWinPlacement, LevelFailPlacement;
  std::int32_t reward = 0;  // carried between reward slots and calls
  float TimePerct = 0.0f;   // percent of the limit left at the win

  // --- creation and set-up ---
  void Awake() override;  // the whole set-up runs here, before the scene's first frame
  void Start() override;  // music and the scene report, once the scene runs
  void InitializeController();
  void InitializeAds();
  void InitializeScene();
  void InitializeLevel();
  void InitializePlayers();
  void SpawnPlayers();
  void SetupCurrentLevel();
  void ActivateCurrentLevel();
  void ActivateSurvivalMode();
  static void SetObjectPosition(engine::GameObject* Object, const engine::Transform* Position);
  // PlayerIndex is 1-based; the active player is hidden first when asked.
  virtual void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer);
  void ActivatePlayer(int PlayerIndex);
  void DeactivatePlayer(int PlayerIndex, bool isActive);
  void SwitchControls(int PlayerIndex);
  [[nodiscard]] bool IsSurvivalMode() const;

  // --- objectives, clock, status, rewards ---
  void ActivateObjective();
  void ObjectiveInstruction();
  void StartTimer();
  void GameTimer();  // one tick of the clock
  void IncreaseTime();
  virtual void CheckLevelStatus(int ReasonIndex);
  void SetGameOverReason(int reasonIndex);
  void GiveRewards();
  std::int32_t CalculateRewardAmount(int index);
  static void SaveRewards(CurrencyTypes RewardType, int rewardAmount);
  engine::Routine LevelStatusVerified();
  void UpdateLevel();

  // --- HUD buttons ---
  void PauseGame();
  void ResumeGame();
  void OpenSettings();
  void CloseSettings();
  void HideLevelBrief();
  void LoadCurrentLevel();
  void LoadNextLevel();
  void LoadPreviousLevel();
  static void ButtonPressedSFX();

  // The record being played: the survival level in survival mode, else level currentLevel; null when
  // the scene does not define that level.
  [[nodiscard]] const LevelData* ActiveLevel() const;
  // Whether the win or loss has been decided (the end sequence has begun).
  [[nodiscard]] bool IsLevelDecided() const { return levelDecided_; }

 private:
  [[nodiscard]] const LevelData* NumberedLevel(int level) const;
  // The shared guard and prologue of the three ways out of the level; false when one is under way.
  bool BeginLeaving();
  static void Fade(const std::string& sceneName);
  // Through the loading screen (which then loads `target`) when enabled, else straight to `sceneName`.
  void LeaveTo(Scenes target, const std::string& sceneName) const;
  void ShowTime(std::int32_t secondsLeft);

  bool levelDecided_ = false;
  bool levelLost_ = false;
};

}  // namespace LumoraInteractive::Forgeline

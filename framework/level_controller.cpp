/*
 * Runs one gameplay level from set-up to the change of scene. Awake makes sure the save is loaded
 * and lets the session raise its start event, whose handler InitializeController prepares panels,
 * level and players and then activates either the numbered or the survival level. During play,
 * triggers and the clock report through GameManager, which updates Objectives or CurrentGameState
 * and calls CheckLevelStatus; that method moves to the next objective, or decides the level once
 * and starts the end sequence. The leaving methods all pass through BeginLeaving, which stops that
 * sequence and the clock.
 */
#include "framework/level_controller.h"

// [SECTION] helpers and the optional audio controller
// [SECTION] creation and set-up
// [SECTION] players
// [SECTION] objectives and clock
// [SECTION] status, rewards and the end sequence
// [SECTION] HUD buttons and leaving the level

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include <fmt/format.h>

#include "engine/application.h"
#include "engine/audio/audio_listener.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "mediation/ads_manager.h"
#include "menus/fade_system.h"
#include "menus/sfx_controller.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

using Coinwell::AdsManager;
using GameController::ObjectivesInfo;
using Shared::SharedUtils;

// ---------------------------------------------------------------------------------------------
// [SECTION] helpers and the optional audio controller
// ---------------------------------------------------------------------------------------------

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  // A reference that is not assigned in the scene is skipped, so callers may name panels a scene
  // does not have.
  if (engine::GameObject* go = object.get()) go->SetActive(shown);
}

void SetText(const engine::Ref<engine::Text>& widget, std::string text) {
  if (engine::Text* t = widget.get()) t->text = std::move(text);
}

// A control group that belongs to the active character is opaque, usable and catches touches; every
// other one is invisible and lets touches through to what lies beneath.
void SetControlsShown(const GameController::PlayerAttributes& player, bool shown) {
  if (engine::CanvasGroup* group = player.PlayerControls.get()) {
    group->alpha = shown ? 1.0f : 0.0f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
  }
}

// Delays come from the scene; a negative or non-finite one would never end (or end at once by
// accident), so it counts as no delay.
float AsDelay(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f; }

// Two digits are a minimum, not a limit: 2 and 5 give 02:05, while 125 and 0 give 125:00.
std::string ClockText(std::int32_t minutes, std::int32_t seconds) {
  return fmt::format("{:02}:{:02}", minutes, seconds);
}

// Adds in 64 bits and clamps to the 32-bit range, so 2147483647 plus 30 stays 2147483647 instead
// of overflowing, which is undefined for signed integers.
std::int32_t SaturatedAdd(std::int32_t a, std::int32_t b) {
  const std::int64_t sum = static_cast<std::int64_t>(a) + b;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

void PlacementWarning(PlacementNames placement) {
  SharedUtils::ShowWarning_FGL("Placement not defined for " + ToString(placement) + " in FGLSettings !");
}

// The placement is empty when the settings had none under that name; the player then sees no ad
// and play continues with a warning in the log.
void ShowPlacementAd(const std::optional<AdPlacements>& placement, PlacementNames name) {
  if (placement) {
    AdsManager::ShowAds(*placement);
  } else {
    PlacementWarning(name);
  }
}

// The audio controller is optional: the game plays the same without one, only silent. Each call asks
// for the controller first and is skipped when there is none.
FGL_SFXController* Audio() { return GameManager::IsSFXControllerAvailable() ? FGL_SFXController::Instance() : nullptr; }
void PlaySound(SoundType sound) {
  if (FGL_SFXController* sfx = Audio()) sfx->PlaySingleSFX(sound);
}
void PlayMusic(SoundType music) {
  if (FGL_SFXController* sfx = Audio()) sfx->PlayMusicLoop(music);
}
void PauseMusic() {
  if (FGL_SFXController* sfx = Audio()) sfx->PauseMusicLoop();
}
void ResumeMusic() {
  if (FGL_SFXController* sfx = Audio()) sfx->ResumMusicLoop();
}
void StopMusic() {
  if (FGL_SFXController* sfx = Audio()) sfx->StopMusicLoop();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] creation and set-up
// ---------------------------------------------------------------------------------------------

void FGL_GameController::Awake() {
  engine::Application::targetFrameRate = 60;
  GameManager& session = GameManager::Instance();
  // The save is needed before InitializeGame, because the level and player are copied from it just
  // below. InitializeGame then finds the data present and does not load it a second time.
  if (!SaveData::Instance) {
    SaveData::Instance = std::make_unique<SaveData>();
    FGL_SaveSystem::LoadProgress();
  }
  session.CurrentLevel = SaveData::Instance->Level;
  session.CurrentPlayer = SaveData::Instance->PlayerId;
  currentPlayer = session.CurrentPlayer;
  SaveData::Instance->CanFly = currentPlayer > 1;

  // InitializeGame raises the event, so the whole set-up of the scene runs inside that call. The
  // session's level and player must therefore be filled in beforehand, since InitializeLevel reads
  // them.
  session.OnGameInitialized.Subscribe(this, &FGL_GameController::InitializeController);
  session.InitializeGame();

  InitializeAds();
  if (SaveData::Instance) SetText(CoinsText, std::to_string(SaveData::Instance->Coins));
}

void FGL_GameController::Start() {
  PlayMusic(SoundType::MenusMusic);
  AdsManager::SceneLoadEvent(ToString(CurrentScene));
}

void FGL_GameController::InitializeController() {
  GameManager& session = GameManager::Instance();
  session.OnGameInitialized.Unsubscribe(this, &FGL_GameController::InitializeController);
  // Lets the session find the level controller, so that reports arriving from here on are
  // forwarded to this scene.
  session.InitializeGC();
  // InitializeScene comes before InitializeLevel because it fetches PlayableLevels, which limits
  // the level number chosen there.
  InitializeScene();
  InitializeLevel();
  InitializePlayers();
  // A gameplay scene opened directly takes its mode from the scene's own setting; otherwise the
  // session's mode stands. It must be settled before SpawnPlayers, whose ActiveLevel call depends
  // on it.
  if (session.SessionStartScene == Scenes::GamePlay) session.CurrentGameMode = ModeType;
  SpawnPlayers();
  if (session.CurrentGameMode == GameMode::SurvivalMode) {
    ActivateSurvivalMode();
  } else {
    SetupCurrentLevel();
    ActivateCurrentLevel();
  }
}

void FGL_GameController::InitializeAds() {
  // Looked up once and kept; a missing placement stays empty and is reported only when its ad is
  // due.
  PausePlacement = FGLSettings::GetPlacementByName(PlacementNames::PauseScreen);
  LevelWinPlacement = FGLSettings::GetPlacementByName(PlacementNames::LevelComplete);
  LevelFailPlacement = FGLSettings::GetPlacementByName(PlacementNames::LevelFailed);
}

void FGL_GameController::InitializeScene() {
  // The time scale is global and the end sequence of an earlier level leaves it at the pause
  // value, so each start puts the default back.
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  AdsManager::HideBanner();
  // Also clears GameLoose from a lost attempt. Without this, the session would refuse the next
  // loss as a repeated report and the level could not be failed.
  GameManager::Instance().CurrentGameState = GameState::None;
  CurrentScene = Scenes::GamePlay;
  PlayableLevels = FGLSettings::GetPlayableLevels();
  engine::AudioListener::pause = false;
  // Panels start hidden whatever their state in the editor; the step that needs one shows it
  // later.
  for (const auto* panel :
       {&Interface.PauseScreen, &Interface.LevelBrief, &Interface.LevelFailed, &Interface.LevelComplete,
        &Interface.GameComplete, &Interface.RewardsPanel, &Interface.GameTimer, &Interface.ReasonPanel}) {
    SetShown(*panel, false);
  }
}

void FGL_GameController::InitializeLevel() {
  DebugStartPlayer = false;
  if (Levels.empty()) {
    engine::Log::Error("You have not defined any levels in the editor!");
    // The remaining set-up relies on at least one level, as the clamp and the indexing below would
    // otherwise have no valid range.
    return;
  }
  for (const LevelData& level : Levels) SetShown(level.LevelObject, false);
  SetShown(SurvivalLevel.LevelObject, false);

  GameManager& session = GameManager::Instance();
  // After the last playable level is won the saved level is one past it; the scene plays only what
  // it defines, as the level-selection screen offers only those.
  const int defined = static_cast<int>(Levels.size());
  // A PlayableLevels of zero or less means no limit beyond the defined levels. With 10 defined and
  // 8 playable, last is 8, so a saved level of 9 is played as 8.
  const int last = std::max(1, PlayableLevels > 0 ? std::min(PlayableLevels, defined) : defined);
  currentLevel = std::clamp(session.CurrentLevel, 1, last);
  const LevelData& chosen = Levels[static_cast<std::size_t>(currentLevel - 1)];
  // PlayerIndex counts from 0 while currentPlayer counts from 1, hence the added one. SpawnPlayers
  // replaces this value with the saved player when there is save data.
  currentPlayer = session.SessionStartScene == Scenes::PlayerSelection ? session.CurrentPlayer
                                                                       : chosen.PrimaryPlayer.PlayerIndex + 1;
  session.CurrentLevel = currentLevel;
  StartLevel = currentLevel;
  StartPlayer = currentPlayer;
}

void FGL_GameController::InitializePlayers() {
  // Controls are hidden for every character even when the objects themselves stay visible;
  // SwitchPlayer later shows the chosen character's group.
  for (const PlayerAttributes& player : Players) {
    if (DeactivateOnStart) SetShown(player.PlayerObject, false);
    SetControlsShown(player, false);
  }
  if (Players.empty()) engine::Log::Error("No Players have been assigned in the inspector !");
}

void FGL_GameController::SetupCurrentLevel() {
  const LevelData* level = NumberedLevel(currentLevel);
  if (level == nullptr) return;
  // Missing objectives, instructions or rewards are only logged here, so a half-filled level can
  // still be opened.
  if (level->Objectives.empty()) {
    engine::Log::Error("No Objectives have been defined in the inspector !");
  } else {
    for (std::size_t i = 0; i < level->Objectives.size(); ++i) {
      const ObjectivesInfo& objective = level->Objectives[i];
      // All markers start hidden, since ActivateObjective shows them one at a time.
      SetShown(objective.ObjectiveMarker, false);
      if (objective.Instruction.empty()) {
        engine::Log::Warning("Please write insctruction for Level->" + std::to_string(currentLevel) + " Objective->" +
                             std::to_string(i + 1) + " in the inspector !");
      }
    }
  }
  // Done while set-up is still running, so the items stand at their spawn points before the level
  // object is shown.
  for (const GameController::ItemSpawner& item : level->Items)
    SetObjectPosition(item.Item.get(), item.SpawnPoint.get());
  if (level->EnableRewards && level->LevelRewards.empty()) {
    engine::Log::Error("No Rewards have been defined in the inspector !");
  }
}

void FGL_GameController::ActivateCurrentLevel() {
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    const LevelData& level = Levels[i];
    // The vector counts from 0 and level numbers from 1, so level 1 is entry 0.
    if (static_cast<int>(i) + 1 == currentLevel) {
      SetShown(level.LevelObject, true);
    } else if (level.LevelObject) {
      // The other levels are destroyed rather than hidden, so they cannot be brought back in this
      // scene; playing another one means loading a scene again.
      engine::Destroy(level.LevelObject);
    }
    // The spawn markers of every level go once the players stand on them.
    if (const engine::Transform* spawn = level.PrimaryPlayer.SpawnPoint.get()) {
      // This removes the marker's parent object, and with it everything below it. SpawnPlayers
      // must have read the positions before this point.
      if (engine::Transform* markers = spawn->parent()) engine::Destroy(markers->gameObject());
    }
  }
  const LevelData* level = NumberedLevel(currentLevel);
  // The three counters and the session's Objectives start from the same number: the session counts
  // down, while CheckLevelStatus counts CompletedObjectives up to TotalObjectives.
  TotalObjectives = RemainingObjectives = level != nullptr ? static_cast<std::int32_t>(level->Objectives.size()) : 0;
  CompletedObjectives = 0;
  GameManager::Instance().Objectives = TotalObjectives;
  if (level == nullptr) return;
  // LevelTime is the remaining time in seconds that GameTimer lowers and the reward calculation
  // reads.
  LevelTime = level->TimeLimitSeconds();
  if (!level->EnableTimer) SetShown(Interface.GameTimer, false);
  // Shows the first marker and instruction and, with EnableBriefing on, the briefing that pauses
  // the game.
  if (!level->Objectives.empty()) ActivateObjective();
}

void FGL_GameController::ActivateSurvivalMode() {
  // Turned off so that CheckLevelStatus shows no reason panel after a loss in this mode.
  EnableReason = false;
  if (const engine::Text* objective = Interface.ObjectiveText.get()) {
    // Hides the parent of the text, so whatever else sits on that line of the HUD disappears with
    // it.
    if (engine::Transform* line = objective->transform()->parent()) line->gameObject()->SetActive(false);
  }
  TotalObjectives = RemainingObjectives = static_cast<std::int32_t>(SurvivalLevel.Objectives.size());
  CompletedObjectives = 0;
  GameManager::Instance().Objectives = TotalObjectives;
  LevelTime = SurvivalLevel.TimeLimitSeconds();
  if (SurvivalLevel.EnableTimer) {
    // Only the display is filled in here; the clock does not count until StartTimer is called.
    SetShown(Interface.GameTimer, true);
    minutes = SurvivalLevel.Minutes;
    seconds = SurvivalLevel.Seconds;
    currentTime = ClockText(minutes, seconds);
    SetText(Interface.TimerText, currentTime);
  } else {
    SetShown(Interface.GameTimer, false);
  }
  // None of the numbered levels is played in this mode, so all of them are destroyed before the
  // survival level appears.
  for (const LevelData& level : Levels) {
    if (level.LevelObject) engine::Destroy(level.LevelObject);
  }
  SetShown(SurvivalLevel.LevelObject, true);
  for (const GameController::ItemSpawner& item : SurvivalLevel.Items) {
    SetObjectPosition(item.Item.get(), item.SpawnPoint.get());
  }
  if (EnableSurvivalBriefing) {
    SetText(Interface.BriefingText, SurvivalLevel.LevelBrief);
    SetShown(Interface.LevelBrief, true);
    // The game stays paused behind the briefing until HideLevelBrief restores the default time
    // scale.
    engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
  }
}

void FGL_GameController::SetObjectPosition(engine::GameObject* Object, const engine::Transform* Position) {
  // Either one may be unassigned in the scene, in which case the object stays where it is. Only
  // position and rotation are taken over, not the scale.
  if (Object == nullptr || Position == nullptr) return;
  Object->transform()->SetPosition(Position->position());
  Object->transform()->SetRotation(Position->rotation());
}

bool FGL_GameController::IsSurvivalMode() const {
  // Every mode other than LevelMode counts as survival here.
  return GameManager::Instance().CurrentGameMode != GameMode::LevelMode;
}

// Takes a number counted from 1 and returns null outside the range, so 0 or a number past the end
// is harmless for callers that check. The pointer leads into Levels and holds only as long as that
// vector is not resized.
const FGL_GameController::LevelData* FGL_GameController::NumberedLevel(int level) const {
  if (level < 1 || level > static_cast<int>(Levels.size())) return nullptr;
  return &Levels[static_cast<std::size_t>(level - 1)];
}

// Can be null only in level mode, when currentLevel has no entry; the survival level is a member
// and is always there.
const FGL_GameController::LevelData* FGL_GameController::ActiveLevel() const {
  return IsSurvivalMode() ? &SurvivalLevel : NumberedLevel(currentLevel);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] players
// ---------------------------------------------------------------------------------------------

void FGL_GameController::SpawnPlayers() {
  // The saved player takes precedence over the one InitializeLevel picked, which remains only when
  // there is no save data.
  currentPlayer = SaveData::Instance ? SaveData::Instance->PlayerId : currentPlayer;
  const int count = static_cast<int>(Players.size());
  const bool known = currentPlayer >= 1 && currentPlayer <= count;
  const LevelData* active = ActiveLevel();
  if (known) {
    const LevelData* numbered = NumberedLevel(currentLevel);
    // The numbered level's index serves only as a check: with -1 or an index beyond Players nobody
    // is placed. The character that is moved is the chosen currentPlayer, to the spawn point of
    // the active level.
    const int primary = numbered != nullptr ? numbered->PrimaryPlayer.PlayerIndex : -1;
    if (primary >= 0 && primary < count && active != nullptr) {
      SetObjectPosition(Players[static_cast<std::size_t>(currentPlayer - 1)].PlayerObject.get(),
                        active->PrimaryPlayer.SpawnPoint.get());
      SwitchPlayer(currentPlayer, true);
    }
    if (active != nullptr && active->EnableSecondaryPlayers) {
      if (active->SecondaryPlayers.empty()) {
        engine::Log::Warning("You have not specified any secondary players for Level->" + std::to_string(currentLevel));
      }
      for (const GameController::PlayerSpawn& secondary : active->SecondaryPlayers) {
        const int index = secondary.PlayerIndex;
        // Both indices count from 0 and are compared as set in the level, independent of which
        // character the player chose.
        if (index == active->PrimaryPlayer.PlayerIndex) {
          engine::Log::Error("Secondary player at Index->" + std::to_string(index) + " already specified as primary !");
        } else if (index < 0 || index >= count) {
          engine::Log::Error("Player at Index->" + std::to_string(index) + " has not been assigned in the inspector !");
        } else {
          // Secondary characters are only moved into place; MainPlayer and the visible controls
          // stay with the chosen one.
          SetObjectPosition(Players[static_cast<std::size_t>(index)].PlayerObject.get(), secondary.SpawnPoint.get());
        }
      }
    }
  } else if (!Players.empty()) {
    engine::Log::Error("Player->" + std::to_string(currentPlayer) + " has not been assigned in the inspector !");
  }
  if (!known) return;
  // Comes last so the HUD is handed the character after it has been positioned and activated.
  if (IPlayerHud* hud = uiManager.get()) {
    hud->SettingReferences(Players[static_cast<std::size_t>(currentPlayer - 1)].PlayerObject.get());
  }
}

void FGL_GameController::SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer) {
  // The only range check for the three steps below; SwitchControls and ActivatePlayer index
  // Players without testing, so they must be reached through here.
  if (PlayerIndex < 1 || PlayerIndex > static_cast<int>(Players.size())) {
    engine::Log::Error("Player at index-> " + std::to_string(PlayerIndex) + " does not exist !");
    return;
  }
  // This order matters: MainPlayer still names the old character at this point. If ActivatePlayer
  // ran first, the new character would be the one hidden.
  DeactivatePlayer(PlayerIndex, DisableCurrentPlayer);
  SwitchControls(PlayerIndex);
  ActivatePlayer(PlayerIndex);
}

void FGL_GameController::DeactivatePlayer(int /*PlayerIndex*/, bool isActive) {
  // The unnamed index plays no part, since the character to hide is always MainPlayer. On the
  // first switch there may be none yet, and SetShown then does nothing.
  if (isActive) SetShown(MainPlayer, false);
}

void FGL_GameController::SwitchControls(int PlayerIndex) {
  // Every group is switched off before one is switched on, so two characters never have usable
  // controls at once.
  for (const PlayerAttributes& player : Players) SetControlsShown(player, false);
  const PlayerAttributes& chosen = Players[static_cast<std::size_t>(PlayerIndex - 1)];
  SetShown(chosen.PlayerObject, true);
  SetControlsShown(chosen, true);
}

void FGL_GameController::ActivatePlayer(int PlayerIndex) {
  MainPlayer = Players[static_cast<std::size_t>(PlayerIndex - 1)].PlayerObject;
  SetShown(MainPlayer, true);
}

// ---------------------------------------------------------------------------------------------
// [SECTION] objectives and clock
// ---------------------------------------------------------------------------------------------

void FGL_GameController::ActivateObjective() {
  const LevelData* level = ActiveLevel();
  if (level == nullptr) return;
  const auto& objectives = level->Objectives;
  // The count is one ahead of the marker on display. With two objectives, the first call (0) shows
  // marker 0 and the count becomes 1; the next hides marker 0 and shows marker 1; the call at 2
  // hides marker 1 and stops.
  const int k = ObjectiveMarkerCount;
  const int total = static_cast<int>(objectives.size());
  if (k > 0) {
    if (k - 1 < total) SetShown(objectives[static_cast<std::size_t>(k - 1)].ObjectiveMarker, false);
    if (k >= total) return;  // the last objective's marker is now hidden
  }
  if (k < 0 || k >= total) return;
  SetShown(objectives[static_cast<std::size_t>(k)].ObjectiveMarker, true);
  ObjectiveInstruction();
}

void FGL_GameController::ObjectiveInstruction() {
  const LevelData* level = ActiveLevel();
  const int k = ObjectiveMarkerCount;
  if (level == nullptr || k < 0 || k >= static_cast<int>(level->Objectives.size())) return;
  SetText(Interface.ObjectiveText, level->Objectives[static_cast<std::size_t>(k)].Instruction);
  // Moves on only after the instruction has been found, so a count outside the list stays as it
  // is.
  ObjectiveMarkerCount = k + 1;
  // The briefing belongs to the start of the level: once an objective has been counted, later
  // instructions change the text without pausing again.
  if (EnableBriefing && CompletedObjectives == 0) {
    SetText(Interface.BriefingText, level->LevelBrief);
    SetShown(Interface.LevelBrief, true);
    engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
    GameManager::Instance().CurrentGameState = GameState::GamePaused;
  }
}

void FGL_GameController::StartTimer() {
  // Every objective trigger asks; only the first starts the clock. Asking again must not put the
  // full limit back on the display while the clock is already counting.
  if (IsInvoking(&FGL_GameController::GameTimer)) return;
  const LevelData* level = ActiveLevel();
  // A level whose timer is off has no clock to show and cannot run out of time.
  if (level == nullptr || !level->EnableTimer || levelDecided_) return;
  SetShown(Interface.GameTimer, true);
  minutes = level->Minutes;
  seconds = level->Seconds;
  currentTime = ClockText(minutes, seconds);
  SetText(Interface.TimerText, currentTime);
  // The first tick comes at once, so a level with 60 seconds left reads 00:59 straight away. That
  // tick can already decide a one-second level, which is why the repeat is set up only if it has
  // not.
  GameTimer();
  if (!levelDecided_) InvokeRepeating(&FGL_GameController::GameTimer, 1.0f, 1.0f);
}

void FGL_GameController::ShowTime(std::int32_t secondsLeft) {
  // LevelTime can fall to -1, which is shown as 00:00. A value of 125 is split into 2 and 5 and
  // reads 02:05.
  const std::int32_t shown = std::max(secondsLeft, 0);
  minutes = shown / 60;
  seconds = shown % 60;
  currentTime = ClockText(minutes, seconds);
  SetText(Interface.TimerText, currentTime);
}

void FGL_GameController::GameTimer() {
  GameManager& session = GameManager::Instance();
  const bool lost = session.CurrentGameState == GameState::GameLoose;
  // Counts only while the level is open, which keeps the remaining time for the rewards. The value
  // may step from 0 to -1 and then rests there, so the test for exactly 0 below does not hold
  // again on later ticks.
  if (LevelTime >= 0 && !lost && session.Objectives > 0) --LevelTime;
  ShowTime(LevelTime);
  // The warning covers 15 down to 1; at 0 the end of the level is handled instead of another
  // countdown sound.
  if (LevelTime >= 1 && LevelTime <= 15) {
    if (engine::Text* timer = Interface.TimerText.get()) timer->color = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
    PlaySound(SoundType::CountDown);
  }
  // Both outcomes go through the session rather than straight to CheckLevelStatus, because the
  // session must first change its count or state for that method to read.
  if (LevelTime == 0 && !lost && session.Objectives >= 1) {
    if (IsSurvivalMode()) {
      session.ObjectiveComplete();  // outlasting the clock is the survival objective
    } else {
      session.GameLoose(0);  // time is up
    }
  }
}

// Adds 30 seconds to the remaining time but not to the limit, so the percentage used for rewards
// can exceed 100.
void FGL_GameController::IncreaseTime() { LevelTime = SaturatedAdd(LevelTime, 30); }

// ---------------------------------------------------------------------------------------------
// [SECTION] status, rewards and the end sequence
// ---------------------------------------------------------------------------------------------

void FGL_GameController::CheckLevelStatus(int ReasonIndex) {
  if (levelDecided_) {
    // A stray trigger after the win, or a fall after the last objective, must not pay the rewards
    // again, show a second end screen over the first or report the level twice.
    engine::Log::Warning("Level status already decided, report ignored !");
    return;
  }
  GameManager& session = GameManager::Instance();
  const LevelData* level = ActiveLevel();
  // Once the counters are equal there is no further objective to raise an event for, and the count
  // does not run past the total.
  if (TotalObjectives != CompletedObjectives) {
    if (level != nullptr && CompletedObjectives >= 0 &&
        CompletedObjectives < static_cast<int>(level->Objectives.size())) {
      // The handlers may reach back into this controller; raise a copy of the event.
      auto onComplete = level->Objectives[static_cast<std::size_t>(CompletedObjectives)].OnObjectiveComplete;
      onComplete.Invoke();
    }
    ++CompletedObjectives;
  }
  // Fetched again because the handlers have just run and may have changed the mode or the current
  // level.
  level = ActiveLevel();
  const bool hasObjectives = level != nullptr && !level->Objectives.empty();
  SoundType endSound = SoundType::LevelComplete;
  // The loss is tested first, so objectives that are still open cannot turn it into ordinary
  // progress.
  if (session.CurrentGameState == GameState::GameLoose) {
    // Kept in a member of its own because the session's state can still change: pausing and
    // resuming during the end sequence overwrites GameLoose.
    levelLost_ = true;
    if (EnableReason) SetGameOverReason(ReasonIndex);
    endSound = SoundType::LevelFailed;
  } else if (session.Objectives > 0) {
    RemainingObjectives = session.Objectives;
    if (hasObjectives) {
      ActivateObjective();
    } else {
      engine::Log::Warning("No Objectives have been defined in the inspector !");
    }
    // The level goes on, so this path must return before levelDecided_ is set below.
    return;
  } else {
    RemainingObjectives = 0;
    if (hasObjectives) {
      // No objective is left to show, so this call only hides the last marker.
      ActivateObjective();
    } else {
      engine::Log::Warning("No Objectives have been defined in the inspector !");
    }
    // Paid before the end sequence starts, so that UpdateLevel's save comes after the coins have
    // been added.
    if (level != nullptr && level->EnableRewards) GiveRewards();
  }
  // From here on further reports are refused, and StartTimer no longer starts the clock.
  levelDecided_ = true;
  StopMusic();
  PlaySound(endSound);
  StartCoroutine(LevelStatusVerified());
}

void FGL_GameController::SetGameOverReason(int reasonIndex) {
  // The index counts from 0; running out of time reports 0, so the first entry is the one shown
  // for that. A wrong index leaves the panel hidden and the loss still proceeds.
  if (Reasons.empty() || reasonIndex < 0 || reasonIndex >= static_cast<int>(Reasons.size())) {
    engine::Log::Error("Game over reason for index " + std::to_string(reasonIndex) + " does not exist !");
    return;
  }
  const GameOverReason& reason = Reasons[static_cast<std::size_t>(reasonIndex)];
  if (engine::Image* icon = Interface.ReasonIcon.get()) icon->sprite = reason.Icon;
  SetText(Interface.ReasonText, reason.Reason);
  SetShown(Interface.ReasonPanel, true);
}

void FGL_GameController::GiveRewards() {
  const LevelData* level = ActiveLevel();
  if (level == nullptr || level->LevelRewards.empty()) {
    engine::Log::Error("No rewards have been defined in the inspector !");
    return;
  }
  // Each reward is worked out and paid on its own, so several coin rewards add up.
  for (std::size_t index = 0; index < level->LevelRewards.size(); ++index) {
    const std::int32_t amount = CalculateRewardAmount(static_cast<int>(index));
    Rewardamount = amount;
    // A slot without a text on the win screen is paid all the same.
    if (index < Interface.RewardsText.size()) SetText(Interface.RewardsText[index], std::to_string(amount));
    const CurrencyTypes type = level->LevelRewards[index].RewardType;
    SaveRewards(type, amount);
    engine::Log::Info("Reward # " + std::to_string(index) + "-> " + std::to_string(amount) + " " + ToString(type));
  }
}

std::int32_t FGL_GameController::CalculateRewardAmount(int index) {
  const LevelData* level = ActiveLevel();
  if (level == nullptr || index < 0 || index >= static_cast<int>(level->LevelRewards.size())) return reward;
  const std::int32_t total = level->TimeLimitSeconds();
  // With a limit of 120 seconds and 45 left this is 37.5, which is cut to 37 for the comparison. A
  // limit of 0 would divide by zero, so it counts as 0 percent.
  TimePerct = total != 0 ? static_cast<float>(LevelTime) * 100.0f / static_cast<float>(total) : 0.0f;
  const float percent = std::trunc(TimePerct);
  for (const GameController::RewardInfo& condition :
       level->LevelRewards[static_cast<std::size_t>(index)].RewardConditions) {
    // Both ends of a range belong to it, and a later match replaces an earlier one: with ranges 0
    // to 50 and 50 to 100, exactly 50 percent takes the second amount. If nothing matches, reward
    // keeps the value it had.
    if (condition.MinMaxTime.x <= percent && condition.MinMaxTime.y >= percent) reward = condition.RewardAmount;
  }
  return reward;
}

void FGL_GameController::SaveRewards(CurrencyTypes RewardType, int rewardAmount) {
  // Other currencies appear on the win screen but change no balance. The coins are added in memory
  // only; UpdateLevel triggers the writing.
  if (RewardType != CurrencyTypes::Coins || !SaveData::Instance) return;
  SaveData::Instance->Coins = SaturatedAdd(SaveData::Instance->Coins, rewardAmount);
}

engine::Routine FGL_GameController::LevelStatusVerified() {
  CancelInvoke();  // the clock's tick and any other repeating call
  // Copied before the first wait, so the whole sequence follows one outcome.
  const bool lost = levelLost_;
  if (lost) {
    co_await engine::WaitForSeconds(AsDelay(GameLooseDelay));
    SetShown(Interface.LevelFailed, true);
    AdsManager::LevelFailedEvent(currentLevel);
    co_await engine::WaitForSeconds(1.0f);
    ShowPlacementAd(LevelFailPlacement, PlacementNames::LevelFailed);
  } else {
    // Saved before the first wait, since leaving the level stops this coroutine and the win would
    // otherwise not be recorded.
    UpdateLevel();
    co_await engine::WaitForSeconds(AsDelay(GameWinDelay));
    // Winning the last playable level shows the game-complete screen: with 10 playable levels,
    // level 10 does and level 9 does not.
    SetShown(currentLevel == PlayableLevels ? Interface.GameComplete : Interface.LevelComplete, true);
    AdsManager::LevelCompletedEvent(currentLevel);
    co_await engine::WaitForSeconds(1.0f);
    ShowPlacementAd(LevelWinPlacement, PlacementNames::LevelComplete);
  }
  const LevelData* level = ActiveLevel();
  // Rewards are shown only where they were paid: never on a lost level, in either mode.
  const bool showRewards = level != nullptr && level->EnableRewards && !lost;
  if (IsSurvivalMode()) {
    SetShown(Interface.GameComplete, true);
    SetShown(Interface.LevelComplete, false);
    co_await engine::WaitForSeconds(1.0f);
    ShowPlacementAd(LevelWinPlacement, PlacementNames::LevelComplete);
    SetShown(Interface.RewardsPanel, showRewards);
  } else {
    SetShown(Interface.RewardsPanel, showRewards);
  }
  co_await engine::WaitForSeconds(0.5f);
  // The game stands still behind the end screen until a button leads away; BeginLeaving then
  // restores the default scale.
  engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
}

void FGL_GameController::UpdateLevel() {
  if (!SaveData::Instance) return;
  // Only winning the level the save points to moves it on. Winning level 10 makes it 11; playing
  // 10 again leaves it at 11, because the two no longer match.
  if (currentLevel == SaveData::Instance->Level) ++SaveData::Instance->Level;
  // Runs even when the level number did not change, so that earned coins are stored as well.
  FGL_SaveSystem::SaveProgress();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] HUD buttons and leaving the level
// ---------------------------------------------------------------------------------------------

void FGL_GameController::ButtonPressedSFX() { PlaySound(SoundType::ButtonPressed); }

void FGL_GameController::PauseGame() {
  ButtonPressedSFX();
  ShowPlacementAd(PausePlacement, PlacementNames::PauseScreen);
  AdsManager::ShowBanner(PlacementNames::MainMenu);
  // PauseGame and ResumeGame are a pair: state, panel, music, banner and time scale changed here
  // are each set back there.
  GameManager::Instance().CurrentGameState = GameState::GamePaused;
  SetShown(Interface.PauseScreen, true);
  PauseMusic();
  engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
}

void FGL_GameController::ResumeGame() {
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ButtonPressedSFX();
  AdsManager::HideBanner();
  // The state becomes GameResumed whatever it was before the pause; the earlier value is not
  // remembered.
  GameManager::Instance().CurrentGameState = GameState::GameResumed;
  ResumeMusic();
  SetShown(Interface.PauseScreen, false);
}

void FGL_GameController::OpenSettings() {
  // Pauses like PauseGame but shows neither an ad nor a banner, so CloseSettings has no banner to
  // hide.
  ButtonPressedSFX();
  GameManager::Instance().CurrentGameState = GameState::GamePaused;
  SetShown(Interface.SettingsScreen, true);
  PauseMusic();
  engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
}

void FGL_GameController::CloseSettings() {
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ButtonPressedSFX();
  GameManager::Instance().CurrentGameState = GameState::GameResumed;
  ResumeMusic();
  SetShown(Interface.SettingsScreen, false);
}

void FGL_GameController::HideLevelBrief() {
  // Ends the pause begun by the briefing in ObjectiveInstruction or ActivateSurvivalMode. The
  // music was not paused there, so it is not resumed here.
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ButtonPressedSFX();
  GameManager::Instance().CurrentGameState = GameState::GameResumed;
  SetShown(Interface.LevelBrief, false);
}

bool FGL_GameController::BeginLeaving() {
  // Only the first press gets through. A second press during the fade would otherwise start
  // another load and, from LoadNextLevel, raise CurrentLevel twice.
  if (StartLoadNextScene) return false;
  StopAllCoroutines();  // the end sequence among them
  // The clock too: a level must not be lost, with its failure screen and ad, while the screen fades.
  CancelInvoke();
  // A pause or the end sequence may have left the time scale at the pause value, which would carry
  // over into the fade and the next scene.
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ButtonPressedSFX();
  StartLoadNextScene = true;
  return true;
}

void FGL_GameController::Fade(const std::string& sceneName) {
  if (FadeSystem* fade = FadeSystem::Instance()) {
    fade->LoadScene(sceneName);
  } else {
    // Without a fade system the player must still get where the button leads.
    engine::SceneManager::LoadScene(sceneName);
  }
}

void FGL_GameController::LeaveTo(Scenes target, const std::string& sceneName) const {
  if (EnableLoadingScreen) {
    // The loading screen is the scene that gets loaded, while the real destination is left in the
    // session; sceneName is not used on this path.
    GameManager::Instance().NextSceneToLoad = target;
    Fade(ToString(Scenes::LoadingScreen));
  } else {
    Fade(sceneName);
  }
}

void FGL_GameController::LoadCurrentLevel() {
  if (!BeginLeaving()) return;
  // A gameplay scene that was not loaded by name (built in place) is reloaded as the gameplay scene.
  const std::string active = engine::SceneManager::GetActiveScene().name;
  LeaveTo(CurrentScene, active.empty() ? ToString(CurrentScene) : active);
}

void FGL_GameController::LoadNextLevel() {
  if (!BeginLeaving()) return;
  GameManager& session = GameManager::Instance();
  // Any value but GamePlay tells the next gameplay scene to keep the session's mode instead of its
  // own ModeType.
  session.SessionStartScene = Scenes::LoadingScreen;
  Scenes target = PreviousScene;
  // Survival has no next level, and neither has the last playable one, so both return to
  // PreviousScene and leave the level number alone.
  if (!IsSurvivalMode() && currentLevel != PlayableLevels) {
    target = NextScene;
    ++session.CurrentLevel;
  }
  LeaveTo(target, ToString(target));
}

void FGL_GameController::LoadPreviousLevel() {
  if (!BeginLeaving()) return;
  // Goes back without touching the level number or SessionStartScene.
  LeaveTo(PreviousScene, ToString(PreviousScene));
}

}  // namespace LumoraInteractive::Forgeline

// The level controller's set-up: which level and player a scene load plays, what it hides, destroys
// and places, and how it reports a scene that is missing parts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/time.h"
#include "tests/framework/level_fixture.h"

namespace level_testing {
namespace {

using engine::LogLevel;

// One save and the set-up expected from it. Both saved numbers are 1-based. The level may lie
// outside the scene's range, but the player must be 1 or 2, because the test works out the other
// hero's index as 1 minus the chosen one.
struct PickCase {
  const char* name;
  int savedLevel, savedPlayer;
  int playedLevel;  // after the scene's clamp to the levels it defines
  // Expected Save().CanFly after set-up; true in exactly the rows that save player 2.
  bool canFly;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PickCase; without it a failing case would be printed as raw bytes.
void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class LevelPickTest : public LevelTest, public ::testing::WithParamInterface<PickCase> {};

// Takes one save through the whole set-up and checks the level, heroes, controls, counters,
// screens and first analytics report that result.
TEST_P(LevelPickTest, SavedLevelAndPlayerArePlayed) {
  const PickCase& c = GetParam();
  Save().Level = c.savedLevel;
  Save().PlayerId = c.savedPlayer;
  Save().Coins = 250;
  glm::vec3 spawnAt{0.0f};
  Build({}, [&](GameplayScene& s) {
    // The position is copied while the build is still open, because set-up destroys the spawn
    // markers and nothing could be read from them afterwards.
    spawnAt = s.primarySpawns[static_cast<std::size_t>(c.playedLevel - 1)]->position();
    // What a menu chose before is overridden by the save.
    Session().CurrentLevel = 1;
    Session().CurrentPlayer = 1;
  });

  EXPECT_EQ(GC().currentLevel, c.playedLevel);
  EXPECT_EQ(Session().CurrentLevel, c.playedLevel);
  EXPECT_EQ(Save().CanFly, c.canFly);
  for (int n = 1; n <= 3; ++n) {
    const auto& root = scene.levelRoots[static_cast<std::size_t>(n - 1)];
    if (n == c.playedLevel) {
      EXPECT_TRUE(Shown(root)) << n;
    } else {
      // A reference to a destroyed object tests false, while one to a hidden object stays true.
      // Shown() is false for both, so the reference itself has to be tested here.
      EXPECT_FALSE(root) << "level " << n << " is destroyed, not only hidden";
    }
    // This covers the played level too: its marker is gone once the hero has been placed.
    EXPECT_FALSE(scene.primarySpawns[static_cast<std::size_t>(n - 1)]) << "spawn markers of level " << n;
  }
  // In level mode the survival root is only hidden, unlike the unused level roots, which are
  // destroyed.
  EXPECT_TRUE(scene.survivalRoot && !scene.survivalRoot->activeSelf());

  // Saved player 2 gives hero index 1 and other index 0.
  const std::size_t hero = static_cast<std::size_t>(c.savedPlayer - 1);
  const std::size_t other = 1 - hero;
  EXPECT_TRUE(Shown(scene.players[hero]));
  EXPECT_FALSE(Shown(scene.players[other]));
  EXPECT_EQ(GC().MainPlayer, scene.players[hero]);
  EXPECT_EQ(scene.players[hero]->transform()->position(), spawnAt);
  EXPECT_FLOAT_EQ(scene.controls[hero]->alpha, 1.0f);
  // Alpha only covers how the controls look, so the two input flags are checked separately, on for
  // the chosen hero and off for the other.
  EXPECT_TRUE(scene.controls[hero]->interactable && scene.controls[hero]->blocksRaycasts);
  EXPECT_FLOAT_EQ(scene.controls[other]->alpha, 0.0f);
  EXPECT_FALSE(scene.controls[other]->interactable || scene.controls[other]->blocksRaycasts);

  // The first objective is current; the clock waits for the first trigger.
  const std::size_t objectives = GC().Levels[static_cast<std::size_t>(c.playedLevel - 1)].Objectives.size();
  // The session counts the objectives still open, which is what CompleteAll runs down to zero,
  // while the controller keeps a total and a completed count. At the start the first two agree and
  // the third is zero.
  EXPECT_EQ(Session().Objectives, static_cast<int>(objectives));
  EXPECT_EQ(GC().TotalObjectives, static_cast<int>(objectives));
  EXPECT_EQ(GC().CompletedObjectives, 0);
  EXPECT_EQ(GC().Interface.ObjectiveText->text,
            GC().Levels[static_cast<std::size_t>(c.playedLevel - 1)].Objectives[0].Instruction);
  const auto& markers = scene.markers[static_cast<std::size_t>(c.playedLevel - 1)];
  EXPECT_TRUE(Shown(markers[0]));
  for (std::size_t i = 1; i < markers.size(); ++i) EXPECT_FALSE(Shown(markers[i])) << i;
  EXPECT_FALSE(Shown(GC().Interface.GameTimer));
  for (const char* panel : {"PauseScreen", "LevelBrief", "LevelFailed", "LevelComplete", "GameComplete", "RewardsPanel",
                            "ReasonPanel", "SettingsScreen"}) {
    EXPECT_FALSE(scene.HudObject(panel)->activeSelf()) << panel;
  }
  EXPECT_EQ(GC().Interface.ObjectiveText->text.empty(), false);
  EXPECT_EQ(GC().CoinsText->text, "250");
  EXPECT_EQ(Session().CurrentGameState, GameState::None);
  EXPECT_EQ(engine::Time::timeScale, 1.0f);

  Step();
  // Comparing the whole list also shows that set-up and the first frame report no level start, win
  // or failure.
  EXPECT_EQ(analytics->Names(), std::vector<std::string>{"scene GamePlay"});
}

// With three levels, saved levels 4 and 99 are clamped to 3, and 0 and -4 to 1. The save's player
// is independent of that clamp.
INSTANTIATE_TEST_SUITE_P(Saves, LevelPickTest,
                         ::testing::Values(PickCase{"Level3Player2", 3, 2, 3, true},
                                           PickCase{"Level2Player1", 2, 1, 2, false},
                                           PickCase{"GameCompletedPlaysTheLastLevel", 4, 1, 3, false},
                                           PickCase{"FarBeyondTheLevelsPlaysTheLast", 99, 2, 3, true},
                                           PickCase{"LevelZeroPlaysTheFirst", 0, 1, 1, false},
                                           PickCase{"NegativeLevelPlaysTheFirst", -4, 1, 1, false},
                                           PickCase{"Level2Player2", 2, 2, 2, true}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// The smaller of the two level counts wins: the scene defines three, the settings allow two, so
// saved level 3 plays as 2. The setting has to change before Build, since set-up runs when the
// build ends.
TEST_F(LevelTest, PlayableLevelsBelowTheDefinedOnesLimitTheLevel) {
  FGLSettings::Instance().PlayableLevels = 2;
  Save().Level = 3;
  Build();
  EXPECT_EQ(GC().currentLevel, 2);
  EXPECT_EQ(GC().PlayableLevels, 2);
}

// A secondary player is moved to its own spawn point but stays inactive, and its controls stay
// invisible.
TEST_F(LevelTest, SecondaryPlayersAreOnlyPlaced) {
  Save().Level = 1;  // level 1 keeps hero 2 standing by as a sidekick
  Save().PlayerId = 1;
  glm::vec3 sidekickAt{0.0f};
  Build({}, [&](GameplayScene& s) { sidekickAt = s.controller->Levels[0].SecondaryPlayers[0].SpawnPoint->position(); });
  EXPECT_EQ(scene.players[1]->transform()->position(), sidekickAt);
  EXPECT_FALSE(scene.players[1]->activeSelf());
  EXPECT_FLOAT_EQ(scene.controls[1]->alpha, 0.0f);
}

TEST_F(LevelTest, TimeLimitIsMinutesAndSeconds) {
  Save().Level = 2;
  Build({}, [](GameplayScene& s) {
    // Saved level 2 is index 1 in Levels. Its limit becomes 2 * 60 + 5 = 125 seconds, and the edit
    // has to happen inside the build to be seen by set-up.
    s.controller->Levels[1].Minutes = 2;
    s.controller->Levels[1].Seconds = 5;
  });
  EXPECT_EQ(GC().LevelTime, 125);
}

// Survival mode sets the saved level aside: every level root is destroyed and the survival root is
// shown. The clock is visible from the start, with 45 seconds written as 00:45, and there is a
// single objective.
TEST_F(LevelTest, SurvivalModeShowsItsClockAndHidesTheObjectiveLine) {
  Save().Level = 2;
  Build({}, [](GameplayScene& s) { s.controller->ModeType = GameMode::SurvivalMode; });
  EXPECT_EQ(Session().CurrentGameMode, GameMode::SurvivalMode);
  EXPECT_TRUE(Shown(GC().Interface.GameTimer));
  EXPECT_EQ(GC().Interface.TimerText->text, "00:45");
  EXPECT_FALSE(scene.HudObject("ObjectiveLine")->activeSelf());
  EXPECT_FALSE(GC().EnableReason);
  EXPECT_EQ(GC().LevelTime, 45);
  EXPECT_EQ(Session().Objectives, 1);
  for (const auto& root : scene.levelRoots) EXPECT_FALSE(root);
  EXPECT_TRUE(Shown(scene.survivalRoot));
}

TEST_F(LevelTest, ModeFromTheSceneOnlyWhenTheRunStartedHere) {
  // A session that began in the level selection keeps the mode chosen there, so the controller's
  // own ModeType is ignored. In the survival test above the start scene is left alone and ModeType
  // decides.
  Session().SessionStartScene = Scenes::LevelSelection;
  Session().CurrentGameMode = GameMode::LevelMode;
  Build({}, [](GameplayScene& s) { s.controller->ModeType = GameMode::SurvivalMode; });
  EXPECT_EQ(Session().CurrentGameMode, GameMode::LevelMode);
  EXPECT_TRUE(Shown(scene.levelRoots[0]));
}

TEST_F(LevelTest, SurvivalBriefingPausesUntilClosed) {
  Build({.enableSurvivalBriefing = true}, [](GameplayScene& s) { s.controller->ModeType = GameMode::SurvivalMode; });
  EXPECT_TRUE(Shown(GC().Interface.LevelBrief));
  EXPECT_EQ(GC().Interface.BriefingText->text, GC().SurvivalLevel.LevelBrief);
  // Pausing slows game time to a hundredth rather than stopping it, so code that waits on game
  // time still creeps forward behind the briefing.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GamePaused);
  ASSERT_TRUE(scene.Press("LevelBrief/HideLevelBrief"));
  EXPECT_FALSE(Shown(GC().Interface.LevelBrief));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GameResumed);
}

// A scene that misses parts logs the fixed text and plays on with what is there.
struct BrokenCase {
  const char* name;
  // 1-based like the save; 0 and 3 are used as values with no matching player in a scene of two.
  int savedPlayer;
  // Runs inside the build, before set-up reads the controller. It does nothing in the rows where
  // only the saved player is wrong.
  std::function<void(GameplayScene&)> breakIt;
  LogLevel level;
  // Compared as whole text, so a changed character or number in the logged line fails the case.
  std::string line;
};
void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

class BrokenSceneTest : public LevelTest, public ::testing::WithParamInterface<BrokenCase> {};

// Each row damages one thing, then sends the controller a timer start, a loss and the remaining
// objectives, and expects one log line and the failure screen.
TEST_P(BrokenSceneTest, LogsAndPlaysOn) {
  const BrokenCase& c = GetParam();
  Save().Level = 1;
  Save().PlayerId = c.savedPlayer;
  Build({}, c.breakIt);
  // The scene keeps running, and every report still finds a controller that copes.
  Step(3);
  GC().StartTimer();
  // The loss comes before CompleteAll, so finishing the objectives afterwards must not turn it
  // into a win. Reason index 1 is also the one that the two reason rows remove.
  Session().GameLoose(1);
  CompleteAll();
  StepSeconds(5.0f);
  // The count must be exactly one: a missing line fails, and so does one that is logged again by
  // the later reports.
  EXPECT_TRUE(LineCount(c.level, c.line, 1)) << c.line;
  EXPECT_TRUE(Shown(GC().Interface.LevelFailed));
}

// The numbers in the texts follow two conventions. Secondary players are named by zero-based
// index, so index 0 collides with saved player 1, while players from the save, levels and
// objectives count from one: Objectives[1] is reported as Objective->2.
INSTANTIATE_TEST_SUITE_P(
    Scenes, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"NoLevels", 1, [](GameplayScene& s) { s.controller->Levels.clear(); }, LogLevel::Error,
                   "You have not defined any levels in the editor!"},
        BrokenCase{"NoPlayers", 1, [](GameplayScene& s) { s.controller->Players.clear(); }, LogLevel::Error,
                   "No Players have been assigned in the inspector !"},
        BrokenCase{"SavedPlayerNotInTheScene", 3, [](GameplayScene&) {}, LogLevel::Error,
                   "Player->3 has not been assigned in the inspector !"},
        BrokenCase{"SavedPlayerZero", 0, [](GameplayScene&) {}, LogLevel::Error,
                   "Player->0 has not been assigned in the inspector !"},
        BrokenCase{"SecondaryIsThePrimary", 1,
                   [](GameplayScene& s) { s.controller->Levels[0].SecondaryPlayers[0].PlayerIndex = 0; },
                   LogLevel::Error, "Secondary player at Index->0 already specified as primary !"},
        BrokenCase{"SecondaryOutsidePlayers", 1,
                   [](GameplayScene& s) { s.controller->Levels[0].SecondaryPlayers[0].PlayerIndex = 5; },
                   LogLevel::Error, "Player at Index->5 has not been assigned in the inspector !"},
        BrokenCase{"SecondaryEnabledButNone", 1,
                   [](GameplayScene& s) { s.controller->Levels[0].SecondaryPlayers.clear(); }, LogLevel::Warning,
                   "You have not specified any secondary players for Level->1"},
        BrokenCase{"ObjectiveWithoutInstruction", 1,
                   [](GameplayScene& s) { s.controller->Levels[0].Objectives[1].Instruction.clear(); },
                   LogLevel::Warning, "Please write insctruction for Level->1 Objective->2 in the inspector !"},
        BrokenCase{"NoObjectives", 1, [](GameplayScene& s) { s.controller->Levels[0].Objectives.clear(); },
                   LogLevel::Error, "No Objectives have been defined in the inspector !"},
        BrokenCase{"RewardsEnabledButNone", 1, [](GameplayScene& s) { s.controller->Levels[0].LevelRewards.clear(); },
                   LogLevel::Error, "No Rewards have been defined in the inspector !"},
        BrokenCase{"ReasonIndexOutside", 1, [](GameplayScene& s) { s.controller->Reasons.pop_back(); }, LogLevel::Error,
                   "Game over reason for index 1 does not exist !"},
        BrokenCase{"NoReasons", 1, [](GameplayScene& s) { s.controller->Reasons.clear(); }, LogLevel::Error,
                   "Game over reason for index 1 does not exist !"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// An index past the end leaves MainPlayer null, with no fallback to another hero, and hero 1 stays
// at the origin. Secondary players are switched off so that only the primary's index is in play.
TEST_F(LevelTest, PrimaryIndexOutsidePlayersLeavesTheHeroWhereItIs) {
  Build({}, [](GameplayScene& s) {
    s.controller->Levels[0].PrimaryPlayer.PlayerIndex = 7;
    s.controller->Levels[0].EnableSecondaryPlayers = false;
  });
  EXPECT_FALSE(GC().MainPlayer);
  EXPECT_EQ(scene.players[0]->transform()->position(), glm::vec3(0.0f));
}

// Clears the HUD and one reference of each kind that set-up uses, then plays the level through.
// The save moving on to level 2 shows that the win counts even with no screen to show it.
TEST_F(LevelTest, MissingReferencesAreSkipped) {
  Build({}, [](GameplayScene& s) {
    FGL_GameController& gc = *s.controller;
    gc.Interface = {};  // a scene without a HUD
    gc.CoinsText = nullptr;
    gc.Levels[0].LevelObject = nullptr;
    gc.Levels[0].PrimaryPlayer.SpawnPoint = nullptr;
    gc.Levels[0].Objectives[0].ObjectiveMarker = nullptr;
    gc.Levels[0].Items[0].Item = nullptr;
    gc.Players[0].PlayerControls = nullptr;
  });
  EXPECT_EQ(GC().MainPlayer, scene.players[0]);
  GC().StartTimer();
  CompleteAll();
  StepSeconds(5.0f);
  EXPECT_EQ(Save().Level, 2);
}

TEST_F(LevelTest, SwitchPlayerOutsidePlayersChangesNothing) {
  Save().PlayerId = 2;
  Build();
  for (int index : {5, 0, -1}) {
    Session().SwitchPlayer(index, true);
    // Each index gives a different text, so every line can be expected once without clearing the
    // log between rounds.
    EXPECT_TRUE(LineCount(LogLevel::Error, "Player at index-> " + std::to_string(index) + " does not exist !", 1));
  }
  EXPECT_EQ(GC().MainPlayer, scene.players[1]);
  EXPECT_TRUE(Shown(scene.players[1]));
  EXPECT_FLOAT_EQ(scene.controls[1]->alpha, 1.0f);

  // The index is 1-based, so 1 selects players[0]; passing true also deactivates the hero being
  // left.
  Session().SwitchPlayer(1, true);
  EXPECT_EQ(GC().MainPlayer, scene.players[0]);
  EXPECT_FALSE(Shown(scene.players[1]));
  EXPECT_TRUE(Shown(scene.players[0]));
  EXPECT_FLOAT_EQ(scene.controls[0]->alpha, 1.0f);
  EXPECT_FLOAT_EQ(scene.controls[1]->alpha, 0.0f);

  Session().SwitchPlayer(2, false);  // the previous hero stays where it is
  EXPECT_TRUE(Shown(scene.players[0]));
  EXPECT_TRUE(Shown(scene.players[1]));
  // A hero left standing in the scene still loses its controls.
  EXPECT_FLOAT_EQ(scene.controls[0]->alpha, 0.0f);
}

// Only the active hero's controls respond.
TEST_F(LevelTest, ControlsOfTheActiveHeroOnlyTakePresses) {
  Save().PlayerId = 2;
  Build();
  EXPECT_FALSE(scene.HudButton("Hero 1 Controls/TaskComplete")->CanRespond());
  // Press returns true here although the button cannot respond, so its result does not show that
  // the press had an effect. The objective counter does.
  ASSERT_TRUE(scene.Press("Hero 1 Controls/TaskComplete"));
  EXPECT_EQ(GC().CompletedObjectives, 0);
  ASSERT_TRUE(scene.Press("Hero 2 Controls/TaskComplete"));
  EXPECT_EQ(GC().CompletedObjectives, 1);
  Session().SwitchPlayer(1, true);
  ASSERT_TRUE(scene.Press("Hero 2 Controls/TaskComplete"));
  ASSERT_TRUE(scene.Press("Hero 1 Controls/TaskComplete"));
  // Two presses follow the switch but only hero 1's counts, taking the total from 1 to 2.
  EXPECT_EQ(GC().CompletedObjectives, 2);
}

// The HUD controller receives the hero that was placed.
class RecordingHud : public engine::Component, public IPlayerHud {
 public:
  // Keeps every hero received, in order, so a repeated or null hand-over would show up in the
  // comparison. The pointers are not owned.
  std::vector<engine::GameObject*> heroes;
  void SettingReferences(engine::GameObject* hero) override { heroes.push_back(hero); }
};

TEST_F(LevelTest, PlacedHeroIsHandedToTheHud) {
  Save().PlayerId = 2;
  RecordingHud* hud = nullptr;
  Build({}, [&](GameplayScene& s) {
    // The HUD is created and assigned during the build so that it is already in place when set-up
    // hands over the hero.
    hud = engine::GameObject::Create("UiManager")->AddComponent<RecordingHud>();
    s.controller->uiManager = hud;
  });
  EXPECT_EQ(hud->heroes, std::vector<engine::GameObject*>{scene.players[1].get()});
}

TEST_F(LevelTest, TenTimesTheContentSetsUpTheSame) {
  // Must be raised along with the scene's level count; the fixture's limit of 3 would otherwise
  // clamp saved level 27 to 3.
  FGLSettings::Instance().PlayableLevels = 30;
  Save().Level = 27;
  Save().PlayerId = 2;
  Build({.levels = 30, .players = 20});
  EXPECT_EQ(GC().currentLevel, 27);
  int alive = 0;
  for (const auto& root : scene.levelRoots) alive += root ? 1 : 0;
  EXPECT_EQ(alive, 1);
  // Counting over all twenty heroes catches an extra visible one, which checking only the chosen
  // hero would miss.
  int shownHeroes = 0;
  for (const auto& hero : scene.players) shownHeroes += Shown(hero) ? 1 : 0;
  EXPECT_EQ(shownHeroes, 1);
  EXPECT_TRUE(Shown(scene.players[1]));
}

}  // namespace
}  // namespace level_testing

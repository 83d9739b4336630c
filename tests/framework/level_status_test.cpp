// Objectives in order, the level clock, win and loss, rewards by time left and the end sequence of
// screens, analytics and ads.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/time.h"
#include "tests/framework/level_fixture.h"

namespace level_testing {
namespace {

using engine::LogLevel;
using GameController::RewardData;
using GameController::RewardInfo;

// Each ObjectiveComplete call finishes the current objective without naming it, so the three calls
// must raise events 0, 1 and 2 in that order while the shown marker moves on from one objective to
// the next. The saved level counts from 1 and the Levels list from 0, so saved level 1 plays
// Levels[0].
TEST_F(LevelTest, ObjectivesAreDoneInOrder) {
  Save().Level = 1;
  std::vector<int> raised;
  Build({}, [&](GameplayScene& s) {
    for (int i = 0; i < 3; ++i) {
      // The listener takes i by value because the loop variable is gone by the time the event
      // fires; raised is taken by reference and outlives the calls made in this test.
      s.controller->Levels[0].Objectives[static_cast<std::size_t>(i)].OnObjectiveComplete.AddListener(
          [&raised, i] { raised.push_back(i); });
    }
  });
  const auto& markers = scene.markers[0];
  Session().ObjectiveComplete();
  EXPECT_EQ(raised, std::vector<int>{0});
  EXPECT_EQ(GC().CompletedObjectives, 1);
  EXPECT_EQ(GC().RemainingObjectives, 2);
  EXPECT_FALSE(Shown(markers[0]));
  EXPECT_TRUE(Shown(markers[1]));
  EXPECT_EQ(GC().Interface.ObjectiveText->text, "Defeat the robbers");

  Session().ObjectiveComplete();
  Session().ObjectiveComplete();
  EXPECT_EQ(raised, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(GC().RemainingObjectives, 0);
  for (const auto& marker : markers) EXPECT_FALSE(Shown(marker));
  EXPECT_TRUE(GC().IsLevelDecided());
}

// Saved level 2 must show the brief of Levels[1]. The briefing slows game time to 0.01 until its
// button is pressed, and finishing the first objective must bring back neither the panel nor the
// slow time scale.
TEST_F(LevelTest, BriefingBeforeTheFirstObjectiveOnly) {
  Save().Level = 2;
  Build({.enableBriefing = true});
  EXPECT_TRUE(Shown(GC().Interface.LevelBrief));
  EXPECT_EQ(GC().Interface.BriefingText->text, GC().Levels[1].LevelBrief);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GamePaused);
  ASSERT_TRUE(scene.Press("LevelBrief/HideLevelBrief"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  Session().ObjectiveComplete();
  EXPECT_FALSE(Shown(GC().Interface.LevelBrief));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

// Two minutes on the clock, 16 s left: the last 15 s are red, and at 00:00 the level is lost with
// reason 0; the failure screen follows GameLooseDelay later and its ad one second after that.
TEST_F(LevelTest, ClockRunningOutLosesTheLevel) {
  Save().Level = 1;
  Build();
  // Set after Build, which fills the clock from the level's own two minutes. The immediate tick
  // turns 17 into 16, the last value still shown in white.
  GC().LevelTime = 17;
  GC().StartTimer();  // the first trigger: one tick at once
  EXPECT_TRUE(Shown(GC().Interface.GameTimer));
  EXPECT_EQ(GC().Interface.TimerText->text, "00:16");
  EXPECT_EQ(GC().Interface.TimerText->color, glm::vec4(1.0f));
  GC().StartTimer();  // a later trigger neither restarts nor resets the clock
  EXPECT_EQ(GC().Interface.TimerText->text, "00:16");

  // One tick takes one second of game time. The colour changes on the tick that reaches 15, so 15
  // itself is already red.
  EXPECT_NEAR(GameTimeUntil([&] { return GC().Interface.TimerText->text == "00:15"; }), 1.0f, 0.02f);
  EXPECT_EQ(GC().Interface.TimerText->color, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_NEAR(GameTimeUntil([&] { return GC().Interface.TimerText->text == "00:00"; }), 15.0f, 0.02f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(Shown(GC().Interface.ReasonPanel));
  EXPECT_EQ(GC().Interface.ReasonText->text, "Time is up!");
  EXPECT_FALSE(Shown(GC().Interface.LevelFailed));
  // A loss leaves the saved level alone; only a win raises it.
  EXPECT_EQ(Save().Level, 1);

  EXPECT_NEAR(GameTimeUntil([&] { return Shown(GC().Interface.LevelFailed); }), GC().GameLooseDelay, 0.02f);
  EXPECT_EQ(analytics->Names().back(), "fail 1");
  // No ad may have been shown at the moment the screen appears, otherwise the one-second wait
  // measured next would prove nothing.
  EXPECT_EQ(AdsShown("LevelFailed"), 0u);
  EXPECT_NEAR(GameTimeUntil([&] { return AdsShown("LevelFailed") == 1; }), 1.0f, 0.02f);
  // Half a second after the ad, the end sequence slows the game to the pause scale.
  EXPECT_NEAR(GameTimeUntil([] { return engine::Time::timeScale < 1.0f; }), 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_FALSE(Shown(GC().Interface.RewardsPanel));
  EXPECT_FALSE(Shown(GC().Interface.LevelComplete));
  EXPECT_EQ(GC().Interface.TimerText->text, "00:00");
  // More time after the end must neither push the clock below zero nor show the ad a second time.
  StepSeconds(3.0f);
  EXPECT_EQ(GC().LevelTime, 0);
  EXPECT_EQ(AdsShown("LevelFailed"), 1u);
}

// The first tick takes 11 to 10, and the bonus makes it 40 at once. The text is checked after the
// next tick, when it reads 00:39.
TEST_F(LevelTest, IncreaseTimeAddsThirtySeconds) {
  Build();
  GC().LevelTime = 11;
  GC().StartTimer();
  EXPECT_EQ(GC().Interface.TimerText->text, "00:10");
  GC().IncreaseTime();
  EXPECT_EQ(GC().LevelTime, 40);
  StepSeconds(1.0f);
  EXPECT_EQ(GC().Interface.TimerText->text, "00:39");
}

// With a limit of 0:00, the immediate tick of StartTimer and those that would follow have nothing
// left to count down, and the text must stay at 00:00 instead of going negative.
TEST_F(LevelTest, ClockNeverShowsLessThanZero) {
  Build({}, [](GameplayScene& s) {
    s.controller->Levels[0].Minutes = 0;
    s.controller->Levels[0].Seconds = 0;
  });
  GC().StartTimer();
  StepSeconds(2.0f);
  EXPECT_EQ(GC().Interface.TimerText->text, "00:00");
}

// StartTimer must do nothing when the level's timer is off: the display stays hidden and LevelTime
// keeps the full 120 seconds.
TEST_F(LevelTest, LevelWithoutATimerHasNoClock) {
  Build({}, [](GameplayScene& s) { s.controller->Levels[0].EnableTimer = false; });
  GC().StartTimer();
  StepSeconds(3.0f);
  EXPECT_FALSE(Shown(GC().Interface.GameTimer));
  EXPECT_EQ(GC().LevelTime, 120);
}

TEST_F(LevelTest, PausedClockCreepsAtThePauseScale) {
  Build();
  GC().StartTimer();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  // StepSeconds counts seconds before time scaling, so 10 s at scale 0.01 advance the game by only
  // 0.1 s. The drop from 120 to 119 comes from the immediate tick of StartTimer.
  StepSeconds(10.0f);
  EXPECT_EQ(GC().LevelTime, 119);  // 0.1 s of game time has passed
  ASSERT_TRUE(scene.Press("PauseScreen/ResumeGame"));
  StepSeconds(1.0f);
  EXPECT_EQ(GC().LevelTime, 118);
}

// In this mode the clock reaching zero is a win, not a loss. The level has 45 s: the first tick
// shows 44, and 44 more seconds of game time end it without any objective being reported.
TEST_F(LevelTest, SurvivalIsWonByOutlastingTheClock) {
  Save().Level = 2;
  Save().Coins = 5;
  Build({}, [](GameplayScene& s) { s.controller->ModeType = GameMode::SurvivalMode; });
  GC().StartTimer();
  EXPECT_EQ(GC().Interface.TimerText->text, "00:44");
  EXPECT_NEAR(GameTimeUntil([] { return Session().Objectives == 0; }, 60.0f), 44.0f, 0.05f);
  EXPECT_NE(Session().CurrentGameState, GameState::GameLoose);
  EXPECT_EQ(Save().Coins, 55);  // 0 % left: the condition (0, 100) pays 50
  EXPECT_EQ(Save().Level, 3);   // a win raises the saved level in either mode
  EXPECT_NEAR(GameTimeUntil([&] { return Shown(GC().Interface.LevelComplete); }), GC().GameWinDelay, 0.05f);
  EXPECT_EQ(analytics->Names().back(), "win 2");
  // The level screen comes first and gives way to the game complete screen one second later, so a
  // survival win passes through two screens, each with its own ad.
  StepSeconds(1.0f);
  EXPECT_TRUE(Shown(GC().Interface.GameComplete));
  EXPECT_FALSE(Shown(GC().Interface.LevelComplete));
  StepSeconds(1.1f);
  EXPECT_EQ(AdsShown("LevelComplete"), 2u);  // the win screen's ad, then the survival end screen's
  EXPECT_TRUE(Shown(GC().Interface.RewardsPanel));
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
}

TEST_F(LevelTest, SurvivalLossEndsOnTheGameCompleteScreenWithoutRewards) {
  Build({}, [](GameplayScene& s) { s.controller->ModeType = GameMode::SurvivalMode; });
  Session().GameLoose(1);
  EXPECT_FALSE(Shown(GC().Interface.ReasonPanel));  // no reasons in survival mode
  // The extra three seconds leave room for both screens and their ads. Unlike after a survival
  // win, the first screen stays visible beneath the game complete screen.
  StepSeconds(GC().GameLooseDelay + 3.0f);
  EXPECT_TRUE(Shown(GC().Interface.LevelFailed));
  EXPECT_TRUE(Shown(GC().Interface.GameComplete));
  EXPECT_FALSE(Shown(GC().Interface.RewardsPanel));
  EXPECT_EQ(AdsShown("LevelFailed"), 1u);
  EXPECT_EQ(AdsShown("LevelComplete"), 1u);
  EXPECT_EQ(Save().Coins, 0);
}

// One row of the reward table. minutes and seconds give the level's limit and timeLeft the seconds
// remaining at the win; percent and paid are the expected share and coins. A condition such as
// {{0, 50}, 10} pays 10 for a share from 0 to 50.
struct RewardCase {
  const char* name;
  int minutes, seconds, timeLeft;
  std::vector<RewardInfo> conditions;
  float percent;
  int paid;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RewardCase. Failure messages then show the row's name instead of raw bytes.
void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }

class RewardTest : public LevelTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, ConditionThatMatchesTheShareLeftPays) {
  const RewardCase& c = GetParam();
  // A balance above zero shows that the reward is added to the coins and does not replace them.
  Save().Coins = 100;
  Build({}, [&](GameplayScene& s) {
    auto& level = s.controller->Levels[0];
    level.Minutes = c.minutes;
    level.Seconds = c.seconds;
    level.LevelRewards = {RewardData{CurrencyTypes::Coins, c.conditions}};
  });
  // Written after Build, which sets the clock from the limit. StartTimer is not called, so the
  // value stays exact until the win.
  GC().LevelTime = c.timeLeft;
  CompleteAll();
  EXPECT_FLOAT_EQ(GC().TimePerct, c.percent);
  EXPECT_EQ(Save().Coins, 100 + c.paid);
  EXPECT_EQ(GC().Rewardamount, c.paid);
  EXPECT_EQ(GC().Interface.RewardsText[0]->text, std::to_string(c.paid));
  EXPECT_EQ(LogCount("Reward # 0-> " + std::to_string(c.paid) + " Coins"), 1u);
}

// The share is the time left as a percentage of the limit: 37 s of 1:40 is 37, inside 0 to 50, and
// pays 10. A share of 45 fits both 0 to 100 and 30 to 60, and the later condition pays 8. A limit
// of zero counts as a share of 0 instead of dividing by zero, and 130 s of 100 s gives 130, which
// is not capped at 100. The row's name becomes part of the test's name, so it must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Shares, RewardTest,
    ::testing::Values(
        RewardCase{"ThirtySevenPercent", 1, 40, 37, {{{0, 50}, 10}, {{51, 100}, 20}}, 37.0f, 10},
        RewardCase{"LastMatchWins", 1, 40, 45, {{{0, 100}, 5}, {{30, 60}, 8}}, 45.0f, 8},
        RewardCase{"BoundsAreInclusive", 1, 40, 51, {{{0, 50}, 10}, {{51, 100}, 20}}, 51.0f, 20},
        RewardCase{"ShareIsTruncated", 0, 30, 15, {{{0, 49}, 3}, {{50, 100}, 6}}, 50.0f, 6},
        RewardCase{"NothingMatchesOnTheFirstCalculation", 1, 40, 37, {{{50, 100}, 20}}, 37.0f, 0},
        RewardCase{"NoTimeLimit", 0, 0, 0, {{{0, 0}, 7}}, 0.0f, 7},
        RewardCase{"MoreThanTheLimitAfterIncreaseTime", 1, 40, 130, {{{0, 100}, 5}, {{101, 200}, 9}}, 130.0f, 9}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(LevelTest, EverySlotIsPaidInItsCurrencyAndShownInItsText) {
  Save().Level = 2;  // two slots: coins, then another currency
  Save().Coins = 0;
  // Only the controller's list loses its last entry. The label itself stays in the HUD, so the
  // test can still read it and find its text untouched.
  Build({}, [](GameplayScene& s) { s.controller->Interface.RewardsText.pop_back(); });
  CompleteAll();
  EXPECT_EQ(Save().Coins, 20);
  EXPECT_EQ(GC().Interface.RewardsText[0]->text, "20");
  EXPECT_EQ(LogCount("Reward # 0-> 20 Coins"), 1u);
  EXPECT_EQ(LogCount("Reward # 1-> 1 Other"), 1u);  // paid though it has no text to show in
  EXPECT_EQ(scene.HudObject("RewardsPanel/RewardText 2")->GetComponent<engine::Text>()->text, "0");
}

// The clock has not run, so the share is 100 and misses the range 200 to 300. The amount is not
// cleared between slots: the second slot pays the 20 worked out for the first, whereas an
// unmatched first slot pays 0.
TEST_F(LevelTest, UnmatchedSlotCarriesThePreviousAmount) {
  Save().Level = 2;
  Build({}, [](GameplayScene& s) { s.controller->Levels[1].LevelRewards[1].RewardConditions = {{{200, 300}, 99}}; });
  CompleteAll();
  EXPECT_EQ(LogCount("Reward # 1-> 20 Other"), 1u);
}

TEST_F(LevelTest, WinningTheSavedLevelUnlocksTheNextAndSavesTheCoins) {
  // With ten playable levels, level 4 is not the last one, so the win must end on the level
  // complete screen.
  FGLSettings::Instance().PlayableLevels = 10;
  Save().Level = 4;
  Save().Coins = 30;
  Build({.levels = 5});
  GC().StartTimer();
  StepSeconds(2.0f);
  CompleteAll();
  // Saved at once, before the win screen shows.
  const nlohmann::json file = nlohmann::json::parse(engine::Files::ReadAllText(FGL_SaveSystem::GetSavePath()).value());
  EXPECT_EQ(file["Level"], 5);
  // The 30 coins held before plus the level's reward of 20.
  EXPECT_EQ(file["Coins"], 50);
  EXPECT_EQ(Save().Level, 5);
  StepSeconds(GC().GameWinDelay + 0.1f);
  EXPECT_TRUE(Shown(GC().Interface.LevelComplete));
  EXPECT_FALSE(Shown(GC().Interface.GameComplete));
  EXPECT_EQ(analytics->Names().back(), "win 4");
  StepSeconds(1.5f);
  EXPECT_TRUE(Shown(GC().Interface.RewardsPanel));
  EXPECT_EQ(AdsShown("LevelComplete"), 1u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
}

// Level 3 is the last one here, so the win goes straight to the game complete screen, without the
// level screen that a survival win shows first.
TEST_F(LevelTest, LastPlayableLevelEndsTheGame) {
  Save().Level = 3;
  Build();
  CompleteAll();
  EXPECT_EQ(Save().Level, 4);  // one past the last playable level
  StepSeconds(GC().GameWinDelay + 0.1f);
  EXPECT_TRUE(Shown(GC().Interface.GameComplete));
  EXPECT_FALSE(Shown(GC().Interface.LevelComplete));
}

TEST_F(LevelTest, WinWithoutRewardsPaysNothing) {
  Save().Coins = 12;
  Build({}, [](GameplayScene& s) { s.controller->Levels[0].EnableRewards = false; });
  CompleteAll();
  StepSeconds(GC().GameWinDelay + 2.0f);
  EXPECT_EQ(Save().Coins, 12);
  EXPECT_TRUE(Shown(GC().Interface.LevelComplete));
  EXPECT_FALSE(Shown(GC().Interface.RewardsPanel));
}

// Without a placement the end sequence still runs, but it logs one warning in place of the ad. The
// two extra seconds reach past the moment the ad is due.
TEST_F(LevelTest, MissingPlacementsAreWarnedAbout) {
  FGLSettings::Instance().AdPlacement.clear();
  Build();
  Session().GameLoose(0);
  StepSeconds(GC().GameLooseDelay + 2.0f);
  EXPECT_EQ(LogCount("Forgeline: Placement not defined for LevelFailed in FGLSettings !"), 1u);
  EXPECT_EQ(AdsShown("LevelFailed"), 0u);
}

// A level is decided once: a stray report after the win or the loss changes nothing.
TEST_F(LevelTest, ReportsAfterTheDecisionChangeNothing) {
  Save().Coins = 0;
  Build();
  CompleteAll();
  EXPECT_EQ(Save().Coins, 20);
  Session().ObjectiveComplete();  // a trigger that fires again after the win
  Session().GameLoose(1);         // the hero falls off a roof during the win delay
  StepSeconds(GC().GameWinDelay + 3.0f);
  EXPECT_EQ(Save().Coins, 20);
  EXPECT_EQ(Save().Level, 2);
  EXPECT_TRUE(Shown(GC().Interface.LevelComplete));
  EXPECT_FALSE(Shown(GC().Interface.LevelFailed));
  EXPECT_FALSE(Shown(GC().Interface.ReasonPanel));
  EXPECT_TRUE(Shown(GC().Interface.RewardsPanel));
  // The whole list is compared, so a "fail" entry or a second "win" from the late reports would
  // show up here.
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"scene GamePlay", "win 1"}));
  EXPECT_EQ(AdsShown("LevelComplete"), 1u);
  // One line for each of the two ignored reports.
  EXPECT_EQ(LogCount("Level status already decided, report ignored !"), 2u);
}

// A loss also raises the current objective's completion event and counts that objective as
// completed. The argument picks the reason text: 0 is the time running out, 1 the fall.
TEST_F(LevelTest, LossReportCountsTheCurrentObjectiveAndShowsItsReason) {
  int raised = 0;
  Build({}, [&](GameplayScene& s) {
    s.controller->Levels[0].Objectives[0].OnObjectiveComplete.AddListener([&] { ++raised; });
  });
  Session().GameLoose(1);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(GC().CompletedObjectives, 1);
  EXPECT_EQ(GC().Interface.ReasonText->text, "You fell off the skyline!");
  EXPECT_TRUE(Shown(GC().Interface.ReasonPanel));
}

// Whatever slows the game, a delay from the scene that is not a plain number of seconds never
// strands the end sequence.
TEST_F(LevelTest, UnusableDelaysCountAsNone) {
  Build({}, [](GameplayScene& s) {
    // NaN compares false with every number, so a wait that ends once the elapsed time reaches the
    // delay would never finish.
    s.controller->GameLooseDelay = std::numeric_limits<float>::quiet_NaN();
    s.controller->GameWinDelay = -3.0f;
  });
  Session().GameLoose(0);
  // A tenth of a second is enough only if the delay is treated as zero.
  StepSeconds(0.1f);
  EXPECT_TRUE(Shown(GC().Interface.LevelFailed));
}

TEST_F(LevelTest, EndScreensArriveWhileTheGameRunsAtThePauseScale) {
  Build();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  CompleteAll();  // the last objective lands while the pause screen is up
  // These are unscaled seconds, so the game moves on by only a hundredth of them and the win delay
  // is still running.
  StepSeconds(GC().GameWinDelay + 1.0f);
  EXPECT_FALSE(Shown(GC().Interface.LevelComplete));  // game time runs a hundred times slower
  EXPECT_GT(GameTimeUntil([&] { return Shown(GC().Interface.LevelComplete); }, 5.0f), 0.0f);
  // The end screen arrives without putting the game back to full speed.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
}

}  // namespace
}  // namespace level_testing

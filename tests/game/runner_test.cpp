// The script runner and the state dump, in process, on the gameplay scene the game opens.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/player_prefs.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "game/automation/runner.h"
#include "game/automation/script.h"
#include "game/automation/state_dump.h"
#include "mediation/coinwell.h"
#include "platform/native/native_dialogs.h"
#include "tests/game/game_scene_fixture.h"

namespace {

using game::automation::RunLimits;
using game::automation::ScriptRunner;
using nlohmann::ordered_json;
namespace FG = LumoraInteractive::Forgeline;
namespace CW = LumoraInteractive::Coinwell;

// Level 2 (three points on foot), with hero 1.
class RunnerTest : public game_testing::GameSceneTest {
 protected:
  // The base fixture is set up before Open(2) runs, so each test body in this class starts with
  // level 2 already open and can run script lines at once.
  void SetUp() override {
    GameSceneTest::SetUp();
    Open(2);
  }
};

TEST_F(RunnerTest, ReachingEveryObjectivePointWinsAndSavesTheNextLevelAndTheReward) {
  ASSERT_EQ(Run("state"), 0);
  // This is a copy of the parsed dump, so the second Run further down cannot change it. Being
  // const, it needs each key to be present, because nlohmann's const operator[] does not add a
  // missing one.
  const ordered_json before = LastState();
  EXPECT_EQ(before["scene"], "GamePlay");
  EXPECT_EQ(before["level"]["currentLevel"], 2);
  EXPECT_EQ(before["level"]["TotalObjectives"], 3);
  EXPECT_EQ(before["level"]["hero"], "Hero 1");
  EXPECT_EQ(before["save"]["Level"], 2);

  // The same word "objective" is used three times and has to lead to a new point each time:
  // CompletedObjectives is 1 after the first round, and the level is decided after the third,
  // matching TotalObjectives 3. The frames after each teleport give the game time to notice the
  // arrival. The save is read only after the wait, when Level has gone from 2 to 3.
  const int status =
      Run("click HideLevelBrief\n"
          "teleport hero objective\nframes 2\n"
          "expect-state level.CompletedObjectives 1\n"
          "teleport hero objective\nframes 2\n"
          "teleport hero objective\nframes 2\n"
          "expect-state level.decided true\n"
          "wait 4\n"
          "expect-state save.Level 3\n"
          "expect-state save.Coins 60\n"
          "state\n");
  // A run stops at its first failing line, and "state" is the last one here, so after a failure
  // there would be no fresh dump for the checks below. Hence ASSERT and not EXPECT.
  ASSERT_EQ(status, 0) << err_.str();
  const ordered_json after = LastState();
  const auto& panels = after["panels"];
  EXPECT_NE(std::find(panels.begin(), panels.end(), "LevelComplete"), panels.end()) << panels.dump();
  EXPECT_EQ(std::find(panels.begin(), panels.end(), "LevelFailed"), panels.end()) << panels.dump();
  // The hash is left out of the dump although the rest of the save is there, so a script cannot
  // read it either; the failure table in the next test checks that with expect-state.
  EXPECT_FALSE(after["save"].contains("hashOfSaveData"));
  EXPECT_TRUE(after["save"].contains("PlayersData"));
  // Slowed to the pause time scale until a button leaves the level.
  EXPECT_LT(after["timeScale"].get<double>(), 1.0);
}

TEST_F(RunnerTest, EachFailureNamesItsLineAndReason) {
  struct Case {
    std::string line;
    std::string reason;
  };
  // Similar failures must stay distinct: a control that is not active is "no active control",
  // while one that is there but disabled is "not interactable". A wrong value reports the actual
  // one (save.Coins is 0), and a path that leads nowhere, such as index 0 of the empty adsShown,
  // says the state has no such path.
  const std::vector<Case> cases = {
      {"click NoSuchButton", "no active control named \"NoSuchButton\""},
      {"click LevelComplete/LoadNextLevel", "no active control named \"LevelComplete/LoadNextLevel\""},
      {"click ActionControlsPanel/KickBtn", "\"ActionControlsPanel/KickBtn\" is not interactable"},
      {"alert Ok", "no native dialogue is open"},
      {"expect-scene MainMenu", "the scene is \"GamePlay\""},
      {"expect-state save.Coins 999", "save.Coins is 0"},
      {"expect-state save.hashOfSaveData \"x\"", "the state has no save.hashOfSaveData"},
      {"expect-state adsShown.0.network X", "the state has no adsShown.0.network"},
      {"expect-log never said", "no log line so far contains \"never said\""},
      {"teleport nobody hero", "no active object \"nobody\""},
      {"teleport hero \"Level 3/Objective 1\"", "no object \"Level 3/Objective 1\""},
      {"key NotAKey down", "\"NotAKey\" is not an SDL key name"},
      {"screenshot shot.png", "screenshots need a window"},
      {"slide ActionControlsPanel/PunchBtn 0.5", "\"ActionControlsPanel/PunchBtn\" is not a slider"},
  };
  // The briefing's scrim covers the controls: out of the way first, so each line fails for its own reason.
  ASSERT_EQ(Run("click HideLevelBrief\n"), 0) << err_.str();
  // A control the player sees but cannot use.
  ScriptRunner::Resolve("ActionControlsPanel/KickBtn")->GetComponent<engine::Button>()->interactable = false;
  // The cases share one scene, so a line added to the table must fail without changing what later
  // cases rely on. A status of 1 also shows that the closing quit did not turn the failure into a
  // success.
  for (const Case& c : cases) {
    EXPECT_EQ(Run("state\n" + c.line + "\nquit"), 1) << c.line;
    EXPECT_NE(err_.str().find("line 2: " + c.line + ": " + c.reason), std::string::npos)
        << c.line << " -> " << err_.str();
  }
}

// Parent and child both carry the vehicle tag, so a lookup that stopped at the tagged child would
// move Body and leave Car behind. The test therefore expects "hero" to resolve to the parent.
TEST_F(RunnerTest, TheHeroAtTheWheelIsTheCar) {
  engine::GameObject* car = engine::GameObject::Create("Car");
  engine::GameObject* body = engine::GameObject::Create("Body", car->transform());
  car->tag = body->tag = "PlayerVehicle";
  ASSERT_EQ(Run("teleport hero objective"), 0) << err_.str();
  const engine::GameObject* marker = ScriptRunner::Resolve("objective");
  ASSERT_NE(marker, nullptr);
  // Exact equality works because the script has no frames or wait line after the teleport that
  // could let the car move on.
  EXPECT_EQ(car->transform()->position(), marker->transform()->position());
  EXPECT_EQ(ScriptRunner::Resolve("hero"), car);
  // Out of the car (the kit gives the tags back), the hero is the character again.
  car->tag = body->tag = "Untagged";
  EXPECT_EQ(ScriptRunner::Resolve("hero")->name, "Hero 1");
}

// The first three lines take effect before the fourth fails, so the settings are still open when
// the next Run drags the slider.
TEST_F(RunnerTest, SlidersAreDraggedNotClicked) {
  EXPECT_EQ(Run("click HideLevelBrief\nclick PauseGame\nclick OpenSettings\nclick MusicSlider"), 1);
  EXPECT_NE(err_.str().find("line 4: click MusicSlider: \"MusicSlider\" is a slider: move it with slide"),
            std::string::npos)
      << err_.str();
  // The slider is asked for 7 but the saved volume is 1: the value is held to the slider's range,
  // and it is read from the save only after SaveSettings is clicked.
  ASSERT_EQ(Run("slide MusicSlider 7\nclick SaveSettings\nexpect-state save.MusicVolume 1"), 0) << err_.str();
}

// The callback writes to a local by reference, so the dialogue has to be answered before the test
// returns. A refused answer must leave it open: "alert Later" fails, and the next Run can still
// choose Store.
TEST_F(RunnerTest, AButtonUnderAnOpenDialogueCannotBePressedUntilTheScriptAnswersIt) {
  std::string answer;
  platform::native::ShowAlert("Purchase Failed", "You need 500 coins.", {"Ok", "Store"},
                              [&answer](const std::string& label) { answer = label; });
  EXPECT_EQ(Run("click HideLevelBrief"), 1);
  EXPECT_NE(err_.str().find("is covered by"), std::string::npos) << err_.str();
  EXPECT_EQ(Run("expect-state alert.title \"Purchase Failed\"\nalert Later"), 1);
  EXPECT_NE(err_.str().find("has no button \"Later\" (it has \"Ok\", \"Store\")"), std::string::npos) << err_.str();

  // Once answered, the alert entry in the state is JSON null, and the click that was refused as
  // covered now goes through.
  ASSERT_EQ(Run("alert Store\nexpect-state alert null\nclick HideLevelBrief\nframes 1\n"
                "expect-state gameManager.CurrentGameState GameResumed"),
            0)
      << err_.str();
  EXPECT_EQ(answer, "Store");
}

// The byte ff never occurs in valid UTF-8, so it becomes U+FFFD, written as the three bytes ef bf
// bd. The failure message of expect-state has to show the same replaced text as the dump. In these
// literals the blank after a hex escape also ends it.
TEST_F(RunnerTest, TextThatIsNotUtf8IsDumpedWithReplacements) {
  platform::native::ShowAlert("Bad \xff title", "msg", {"Ok"});
  ASSERT_EQ(Run("state"), 0);
  EXPECT_EQ(LastState()["alert"]["title"], "Bad \xef\xbf\xbd title");
  EXPECT_EQ(Run("expect-state alert.title x"), 1);
  EXPECT_NE(err_.str().find("alert.title is \"Bad \xef\xbf\xbd title\""), std::string::npos) << err_.str();
}

TEST_F(RunnerTest, TheCapEndsARunThatHasNotFinished) {
  RunLimits limits;
  // The cap is a point on the unscaled clock, not a duration, so it is built from the current
  // time. With 0.5 seconds left, "wait 0.25" fits and "wait 10" does not; the state line is never
  // reached, which is why the output stays empty.
  limits.capSeconds = engine::Time::unscaledTimeAsDouble + 0.5;
  EXPECT_EQ(Run("wait 0.25\nwait 10\nstate", limits), 1);
  EXPECT_NE(err_.str().find("line 2: wait 10: the run reached its cap"), std::string::npos) << err_.str();
  EXPECT_TRUE(out_.str().empty());
  // quit ends the run with success, so the failing expectation after it is not evaluated.
  EXPECT_EQ(Run("quit\nexpect-scene Nowhere"), 0);
}

TEST_F(RunnerTest, KeysHeldAndPrefsSetAreWhatTheGameReads) {
  // Key names ignore case: "left shift" is pressed here and read back as "Left Shift", and further
  // down Space is released as SPACE.
  ASSERT_EQ(Run("key w down\nkey left shift down\nframes 1"), 0) << err_.str();
  EXPECT_TRUE(engine::Input::GetKey("w"));
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Vertical"), 1.0f);
  EXPECT_TRUE(engine::Input::GetKey("Left Shift"));
  // The end of a run lets go of every key still held, in the next frame.
  EXPECT_TRUE(runner_->keys().held().empty());
  Step();
  EXPECT_FALSE(engine::Input::GetKey("w"));
  EXPECT_FALSE(engine::Input::GetKey("Left Shift"));

  ASSERT_EQ(Run("key Space down\nframes 1\nkey SPACE up\nframes 1"), 0) << err_.str();
  EXPECT_FALSE(engine::Input::GetKey("Space"));
  EXPECT_TRUE(engine::Input::GetKeyUp("Space"));
  // After hold returns, the axis still reads 1; the release shows up only once Step has run
  // another frame.
  ASSERT_EQ(Run("hold d 0.5"), 0) << err_.str();
  EXPECT_FLOAT_EQ(engine::Input::GetAxis("Horizontal"), 1.0f);
  Step();
  EXPECT_FALSE(engine::Input::GetKey("d"));

  ASSERT_EQ(Run("set-pref ConsentGiven 0\nexpect-state prefs.ConsentGiven 0\nstate"), 0) << err_.str();
  // The fallback of 7 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ConsentGiven", 7), 0);
}

TEST_F(RunnerTest, TheDumpListsShownAdsInOrderAndTheMediatorState) {
  // This ad is shown before the first Run and must not appear. The ones invoked between the two
  // Runs must, so the journal carries over from one Run to the next.
  CW::Coinwell::OnAdShown.Invoke(CW::AdTypes::INTERSTITIAL, "FACEBOOKINTERSTITIAL", CW::PlacementNames::LevelComplete);
  ASSERT_EQ(Run("state"), 0);
  // Only what was shown while the runner existed: the journal starts with it.
  EXPECT_TRUE(LastState()["adsShown"].empty());
  CW::Coinwell::OnAdShown.Invoke(CW::AdTypes::BANNER, "IRONSOURCEBANNER", CW::PlacementNames::MainMenu);
  CW::Coinwell::OnAdShown.Invoke(CW::AdTypes::INTERSTITIAL, "VUNGLEVIDEOINTERSTITIAL", CW::PlacementNames::LevelFailed);
  CW::Coinwell::OnHouseAdShown.Invoke(CW::AdTypes::INTERSTITIAL);
  ASSERT_EQ(Run("expect-state adsShown.1.placement LevelFailed\nstate"), 0) << err_.str();
  const ordered_json state = LastState();
  // The text is compared whole, so key order and the order of showing both count. House ads go to
  // a list of their own, with a format but no network or placement.
  EXPECT_EQ(state["adsShown"].dump(),
            R"([{"network":"IRONSOURCEBANNER","format":"BANNER","placement":"MainMenu"},)"
            R"({"network":"VUNGLEVIDEOINTERSTITIAL","format":"INTERSTITIAL","placement":"LevelFailed"}])");
  EXPECT_EQ(state["houseAdsShown"].dump(), R"([{"format":"INTERSTITIAL"}])");
  EXPECT_EQ(state["mediator"]["exists"], true);
  EXPECT_EQ(state["fade"], "idle");
  // ordered_json keeps insertion order, so this pins both the set of top-level keys and their
  // order. A new section in the dump needs its place here.
  const std::vector<std::string> keys = {"scene",    "timeScale", "gameManager",   "save",  "panels", "alert", "fade",
                                         "mediator", "adsShown",  "houseAdsShown", "prefs", "level",  "device"};
  std::vector<std::string> got;
  for (const auto& [key, value] : state.items()) got.push_back(key);
  EXPECT_EQ(got, keys);
}

TEST(StateDump, PathsAndValues) {
  const ordered_json state = ordered_json::parse(
      R"({"scene":"GamePlay","timeScale":0.01,"save":{"Coins":150,"CanFly":false},"alert":null,
          "panels":["HUDBar","PauseScreen"],"level":{"hero":"Hero 1"}})");
  struct Case {
    const char* path;
    const char* expected;
    bool matches;
  };
  // A string matches with or without quotes, but a quoted value never matches a number: 150 equals
  // 150.0 and not "150". Likewise false is not 0.
  const std::vector<Case> cases = {
      {"scene", "GamePlay", true},
      {"scene", "\"GamePlay\"", true},
      {"scene", "MainMenu", false},
      {"timeScale", "0.01", true},
      {"timeScale", "0.0100001", false},
      {"save.Coins", "150", true},
      {"save.Coins", "150.0", true},
      {"save.Coins", "\"150\"", false},
      {"save.CanFly", "false", true},
      {"save.CanFly", "0", false},
      {"alert", "null", true},
      {"panels", "[\"HUDBar\",\"PauseScreen\"]", true},
      {"panels.1", "PauseScreen", true},
      {"level.hero", "Hero 1", true},
      {"level.hero", "\"Hero 1\"", true},
  };
  for (const Case& c : cases) {
    // The result points into state, and null means the path was not found, so it is checked before
    // it is dereferenced.
    const ordered_json* value = game::automation::FindPath(state, c.path);
    ASSERT_NE(value, nullptr) << c.path;
    EXPECT_EQ(game::automation::ValueMatches(*value, c.expected), c.matches) << c.path << " " << c.expected;
  }
  // Index 2 is past the end of a two-element array, x and -1 are not indexes, Coins is a number
  // with nothing below it, and "save." ends in an empty step.
  for (const char* absent : {"panels.2", "panels.x", "panels.-1", "save.Coins.more", "nothing", "save."}) {
    EXPECT_EQ(game::automation::FindPath(state, absent), nullptr) << absent;
  }
}

}  // namespace

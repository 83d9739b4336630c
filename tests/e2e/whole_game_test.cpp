// Whole paths through the game, each its own process: headless, offline, a fresh data folder, driven
// by a script and checked through the state dump, the exit status and the save file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

#include "engine/image/image.h"
#include "engine/image/texture.h"

#include "tests/common/test_server.h"
#include "tests/e2e/game_run.h"

namespace {

using e2e::GameResult;
using e2e::GameRun;
using nlohmann::ordered_json;

// The gameplay scene opened directly, as a level designer runs it.
const std::vector<std::string> kGamePlay = {"--scene", "GamePlay"};

// Works only while a test is running, since there is no current test otherwise. The name goes into
// the folder's name and so keeps the tests apart.
std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

bool HasPanel(const ordered_json& state, const std::string& name) {
  // The state is const, so the lookup cannot add a missing key: the dump must contain "panels".
  const ordered_json& panels = state["panels"];
  return std::find(panels.begin(), panels.end(), name) != panels.end();
}

// Every objective point of the current level reached in turn, as the hero would fly to them.
std::string ReachObjectives(int count) {
  std::string lines;
  // Two frames after each jump let the game register the point before the next teleport asks for
  // an objective. A count of 2 gives four script lines.
  for (int i = 0; i < count; ++i) lines += "teleport hero objective\nframes 2\n";
  return lines;
}

// Level 1's tutorial: every tip of the HUD acknowledged, a second apart as they come.
std::string ClickThroughTheTutorial() {
  std::string lines = "wait 1\n";
  // Seven tips with a second after each, plus the first second, take 8 s of game time. The count
  // has to follow the number of tips in the tutorial.
  for (int tip = 0; tip < 7; ++tip) lines += "click GotIt\nwait 1\n";
  return lines;
}

// A fresh launch through the splash, the main menu, the level and player selections and the loading
// screen into level 1. Each menu screen shows its placement's ad, which the player closes first.
const std::string kFirstLaunchToLevelOne =
    "wait 6          # the splash waits 3 s, then the fade\n"
    "expect-scene MainMenu\n"
    "expect-state gameManager.FirstLaunch false\n"
    "click PlayLevelsMode\n"
    "wait 2\n"
    "expect-scene LevelSelection\n"
    "expect-state adsShown.1.placement LevelSelection\n"
    "click Close\n"
    "frames 2\n"
    "click 1\n"
    "click NextButton\n"
    "wait 2\n"
    "expect-scene PlayerSelection\n"
    "expect-state adsShown.2.placement PlayerSelection\n"
    "click Close\n"
    "frames 2\n"
    "click NextButton\n"
    "wait 1\n"
    "expect-scene LoadingScreen\n"
    "wait 5\n"
    "expect-scene GamePlay\n";

// Level 1 has two objectives. The tutorial completes the first, which the script checks, and the
// single ReachObjectives(1) completes the second and decides the level.
TEST(WholeGame, FirstLaunchThroughTheMenusWinsLevelOneAndSavesLevelTwoAndTheReward) {
  GameRun game(TestName());
  const GameResult r =
      game.Run(kFirstLaunchToLevelOne +
               "expect-state level.currentLevel 1\n"
               "expect-state level.hero \"Hero 1\"\n"
               "expect-state save.Level 1\n"
               "expect-state level.TotalObjectives 2\n"
               "click HideLevelBrief\n" +
               ClickThroughTheTutorial() + "expect-state level.CompletedObjectives 1\n" + ReachObjectives(1) +
               "expect-state level.decided true\n"
               "wait 4          # the win delay, then the win screen\n"
               "state\n"
               "expect-state adsShown.3.placement LevelComplete\n"
               "click Close     # the win screen's ad\n"
               "frames 2\n"
               "click LevelComplete/LoadNextLevel\n"
               "wait 8          # through the loading screen\n"
               "expect-scene GamePlay\n"
               "expect-state level.currentLevel 2\n"
               "expect-state level.decided false\n"
               "state\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // The script asks for two dumps: the first is taken on the win screen, the last after level 2
  // has loaded.
  ASSERT_EQ(r.states.size(), 2u);
  const ordered_json& won = r.states[0];
  EXPECT_TRUE(HasPanel(won, "LevelComplete")) << won["panels"].dump();
  EXPECT_TRUE(HasPanel(won, "RewardsPanel")) << won["panels"].dump();
  EXPECT_FALSE(HasPanel(won, "LevelFailed"));
  // Already 2 on the win screen, before LoadNextLevel is clicked: the win itself advances the
  // progress, not the loading of the next level.
  EXPECT_EQ(won["save"]["Level"], 2);
  EXPECT_EQ(won["save"]["Coins"], 50);  // all of the time left: the upper reward
  // The digest belongs to the file only; it is absent from the live record here and present in the
  // saved one below.
  EXPECT_FALSE(won["save"].contains("hashOfSaveData"));
  EXPECT_EQ(r.last()["level"]["CompletedObjectives"], 0);
  EXPECT_EQ(r.last()["level"]["TotalObjectives"], 3);

  // Read after the process has ended, so this checks what really reached the disk rather than the
  // game's memory.
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["Level"], 2);
  EXPECT_EQ((*save)["Coins"], 50);
  // Checks the form only, 64 lowercase hex digits; the digest is not computed again.
  EXPECT_TRUE(std::regex_match((*save)["hashOfSaveData"].get<std::string>(), std::regex("[0-9a-f]{64}")));
}

// The save starts at level 2, so no tutorial has to be clicked through. Reaching one point starts
// the clock, and with 119 s left a wait of 120 s is sure to run it out; 4 s more bring up the
// failure screen.
TEST(WholeGame, ALevelIsLostWhenItsClockRunsOut) {
  GameRun game(TestName());
  e2e::SeedSave(game.dataDir(), 2, 0);
  const GameResult r = game.Run("wait 1\nclick HideLevelBrief\n" + ReachObjectives(1) +
                                    "expect-state level.LevelTime 119   # the clock began with the first point\n"
                                    "wait 120\n"
                                    "expect-state gameManager.CurrentGameState GameLoose\n"
                                    "wait 4\n"
                                    "state\n"
                                    "expect-state adsShown.0.placement LevelFailed\n"
                                    "click Close     # the failure screen's ad covers it\n"
                                    "frames 1\n"
                                    "click LevelFailed/LoadCurrentLevel\n"
                                    "wait 8\n"
                                    "expect-scene GamePlay\n"
                                    "expect-state level.currentLevel 2\n"
                                    "expect-state level.CompletedObjectives 0\n"
                                    "expect-state level.decided false\n",
                                kGamePlay);
  ASSERT_EQ(r.status, 0) << r.err;
  // at() throws on an empty list, which the test framework reports as a failure, where operator[]
  // would be undefined behaviour.
  const ordered_json& lost = r.states.at(0);
  EXPECT_TRUE(HasPanel(lost, "LevelFailed")) << lost["panels"].dump();
  EXPECT_TRUE(HasPanel(lost, "ReasonPanel")) << lost["panels"].dump();
  EXPECT_FALSE(HasPanel(lost, "LevelComplete"));
  EXPECT_EQ(lost["level"]["LevelTime"], 0);
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  // Losing neither advances the level nor pays coins, so the file still holds the seeded values.
  EXPECT_EQ((*save)["Level"], 2);
  EXPECT_EQ((*save)["Coins"], 0);
}

// The two 30 s waits bracket the end of the clock: the level must be undecided after the first and
// decided after the second. Outlasting the clock counts as the mode's one objective, so
// CompletedObjectives goes to 1 without a teleport.
TEST(WholeGame, SurvivalFromTheMainMenuIsWonByOutlastingTheClock) {
  GameRun game(TestName());
  e2e::SeedSave(game.dataDir(), 3, 0);  // Titan, who flies, is unlocked from level 3
  const GameResult r = game.Run(
      "wait 6\n"
      "click PlaySurvivalMode\n"
      "wait 2\n"
      "expect-scene PlayerSelection\n"
      "click Close\n"
      "frames 2\n"
      "click SelectNext\n"
      "click NextButton\n"
      "wait 6\n"
      "expect-scene GamePlay\n"
      "expect-state level.mode SurvivalMode\n"
      "expect-state level.hero \"Hero 2\"\n"
      "expect-state level.TotalObjectives 1\n"
      "click HideLevelBrief\n"
      "click FlyActiveBtn\n"
      "hold Space 3    # up out of the attackers' reach\n"
      "wait 30\n"
      "expect-state level.decided false\n"
      "wait 30\n"
      "expect-state level.decided true\n"
      "expect-state level.CompletedObjectives 1\n"
      "wait 4\n"
      "state\n");
  ASSERT_EQ(r.status, 0) << r.err;
  // Survival ends on the GameComplete panel, not on the LevelComplete panel of a won level.
  EXPECT_TRUE(HasPanel(r.last(), "GameComplete")) << r.last()["panels"].dump();
  EXPECT_FALSE(HasPanel(r.last(), "LevelFailed")) << r.last()["panels"].dump();
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["Coins"], 50);
}

// Both launches use the same GameRun and so the same data folder, which is how the second one
// finds the volumes the first one saved.
TEST(WholeGame, TheSettingsPanelSavesTheVolumesForTheNextLaunch) {
  GameRun game(TestName());
  GameResult r = game.Run(
      "wait 6\n"
      "click OpenSettingsScreen\n"
      "slide MusicSlider 0.25\n"
      "slide SFXSlider 0.5\n"
      "click SaveSettings\n"
      "expect-state save.MusicVolume 0.25\n"
      "expect-state save.SFXVolume 0.5\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  // 0.25 and 0.5 are exact in binary, so they can be compared for equality even after passing
  // through a float; a value such as 0.3 could not.
  EXPECT_EQ((*save)["MusicVolume"], 0.25);
  EXPECT_EQ((*save)["SFXVolume"], 0.5);

  // The next launch reads them back, and a change the player discards is not kept; the pause
  // screen's settings in a level are the same panel.
  r = game.Run(
      "wait 1\nexpect-state save.MusicVolume 0.25\nexpect-state save.SFXVolume 0.5\n"
      "click HideLevelBrief\nclick PauseGame\nclick OpenSettings\nslide MusicSlider 1\nclick DiscardSettings\nstate\n",
      kGamePlay);
  ASSERT_EQ(r.status, 0) << r.err;
  // The slider was moved to 1 and then discarded, so the live record has to show the stored 0.25
  // again.
  EXPECT_EQ(r.last()["save"]["MusicVolume"], 0.25);
}

// Two clicks on SelectNext go from hero 0 to hero 2, the entry checked in PlayersData. The
// purchase takes 500 coins: 600 seeded, 100 left.
TEST(WholeGame, ACoinPurchaseInPlayerSelectionUnlocksTheHero) {
  GameRun game(TestName());
  e2e::SeedSave(game.dataDir(), 2, 600);
  const GameResult r = game.Run(
      "wait 2          # opened directly: its ad is asked for before the mediator is ready\n"
      "expect-scene PlayerSelection\n"
      "expect-state mediator.initialised true   # the first scene of a run carries the server sync\n"
      "click SelectNext\n"
      "click SelectNext\n"
      "state\n"
      "click PlayerInfoObject/PurchasePlayer\n"
      "expect-state alert.title \"Player Unlocked\"\n"
      "alert Ok\n"
      "expect-state save.Coins 100\n"
      "expect-state save.PlayersData.2.isUnlocked true\n",
      {"--scene", "PlayerSelection"});
  ASSERT_EQ(r.status, 0) << r.err;
  // This dump was taken before the purchase, when the panel with the purchase button has to be
  // showing.
  EXPECT_TRUE(HasPanel(r.states.at(0), "PlayerInfoObject")) << r.states.at(0)["panels"].dump();
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["Coins"], 100);
  EXPECT_EQ((*save)["PlayersData"][2]["isUnlocked"], true);
}

// The script first expects level 4, which proves that the seeded save was loaded; without that,
// level 1 and 0 coins would also pass on a fresh save.
TEST(WholeGame, AResetFromTheMainMenuStartsTheProgressAgain) {
  GameRun game(TestName());
  e2e::SeedSave(game.dataDir(), 4, 300);
  const GameResult r = game.Run(
      "wait 2\n"
      "expect-scene MainMenu\n"
      "expect-state save.Level 4\n"
      "click ResetGame\n"
      "expect-state save.Level 1\n"
      "expect-state save.Coins 0\n",
      {"--scene", "MainMenu"});
  ASSERT_EQ(r.status, 0) << r.err;
  // The reset has to reach the file too, or the old progress would be back at the next launch.
  const auto save = game.SaveFile();
  ASSERT_TRUE(save.has_value());
  EXPECT_EQ((*save)["Level"], 1);
  EXPECT_EQ((*save)["Coins"], 0);
}

TEST(WholeGame, TheConsentDialogueInTheEeaIsAnsweredByTheScript) {
  testing_support::LoopbackServer region;
  region.Reply("/getconfig/pubvendors", 200, R"({"is_request_in_eea_or_unknown": true})", "application/json");
  GameRun game(TestName());
  // ConsentGiven reads 2 while the question is open and 1 once it is accepted. The dumps before
  // and after the answer become states[0] and states[1].
  const GameResult r = game.Run(
      "wait 2\n"
      "expect-state prefs.ConsentGiven 2\n"
      "state\n"
      "click PrivacyToggle\n"
      "click AcceptButton\n"
      "frames 2\n"
      "expect-state prefs.ConsentGiven 1\n"
      "expect-state timeScale 1\n"
      "state\n",
      {"--region-url", region.url("/getconfig/pubvendors")});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.states.size(), 2u);
  // Tested as below 0.01 rather than equal to 0, so a tiny time scale also counts as waiting. The
  // script itself checks that it is back at 1 after the answer.
  EXPECT_LT(r.states[0]["timeScale"].get<double>(), 0.01);  // the game waits behind the dialogue
  EXPECT_EQ(r.states[1]["mediator"]["initialised"], true);
}

// Three exit statuses are told apart: 2 for a script that does not parse, 1 for a run that fails
// an expectation or hits its time cap, and 0 for one that ends properly.
TEST(WholeGame, ExitStatusTellsParseErrorsFromFailedExpectations) {
  GameRun game(TestName());
  GameResult r = game.Run("wait 1\nclick\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2: click needs an argument"), std::string::npos) << r.err;
  // The first command, "wait 1", is valid, yet not even the data folder exists: the whole script
  // is parsed before any of it is carried out.
  EXPECT_FALSE(std::filesystem::exists(game.dataDir())) << "a script that does not parse runs nothing";

  // A fresh save has 0 coins, so the expectation of 150 fails, and the "state" after it must not
  // be reached.
  r = game.Run("wait 0.5\nexpect-state save.Coins 150\nstate\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 2: expect-state save.Coins 150: save.Coins is 0"), std::string::npos) << r.err;
  EXPECT_TRUE(r.states.empty()) << "the run stops at the failing line";

  // quit ends the run at once with success, so the impossible expectation behind it is never
  // evaluated.
  r = game.Run("quit\nexpect-scene Nowhere\n");
  EXPECT_EQ(r.status, 0) << r.err;

  // The cap of 1 s cuts into the 30 s wait. That counts as a failure and names the command that
  // was interrupted.
  r = game.Run("wait 30\n", {"--seconds", "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("line 1: wait 30: the run reached its cap"), std::string::npos) << r.err;
}

// Separate folders keep one run's save from influencing the other. Everything else is the same,
// including the seed of 7 that Run() passes.
TEST(WholeGame, TheSameSeedPlaysTheSameRunAndTheDeviceOptionsTakeEffect) {
  GameRun first(TestName() + "1"), second(TestName() + "2");
  e2e::SeedSave(first.dataDir(), 2, 0);
  e2e::SeedSave(second.dataDir(), 2, 0);
  // One objective before the pause and two after it make up the three of level 2, so the
  // comparison covers a pause as well as a finished level.
  const std::string script = "wait 1\nclick HideLevelBrief\n" + ReachObjectives(1) +
                             "click PauseGame\nwait 2\nstate\nclick ResumeGame\n" + ReachObjectives(2) +
                             "wait 5\nstate\n";
  const std::vector<std::string> device = {"--scene", "GamePlay", "--platform", "Apple", "--orientation", "portrait"};
  const GameResult a = first.Run(script, device);
  const GameResult b = second.Run(script, device);
  ASSERT_EQ(a.status, 0) << a.err;
  ASSERT_EQ(b.status, 0) << b.err;
  // The whole of stdout is compared, so anything printed there that depends on real time, the
  // process or the folder's name would break this test.
  EXPECT_EQ(a.out, b.out);
  EXPECT_EQ(a.last()["device"]["platform"], "Apple");
  // Portrait swaps the sides: 720 wide and 1280 high.
  EXPECT_EQ(a.last()["device"]["screen"].dump(), "[720,1280]");
  EXPECT_FALSE(a.last()["adsShown"].empty()) << a.out;
}

TEST(WholeGame, AScriptThatCannotBeReadEndsWithTheParseStatus) {
  GameRun game(TestName());
  // Run() always writes its script first, so the missing one has to be passed to the binary
  // directly. It ends with the same status 2 as a script that does not parse.
  const GameResult r =
      e2e::RunGameBinary({"--headless", "--offline", "--script", "/nonexistent/run.script"}, game.dir(), 30);
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("/nonexistent/run.script cannot be read"), std::string::npos) << r.err;
}

// Compares the first 8 bytes with the PNG signature. A missing or shorter file leaves the stream
// in a failed state and gives false.
bool IsPng(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[8] = {};
  in.read(magic, sizeof magic);
  // The length is given because magic has no terminating zero.
  return in && std::string(magic, 8) == "\x89PNG\r\n\x1a\n";
}

// Run() always adds --headless, so the windowed launch calls the binary directly. It covers both
// ways to take a picture: the script's command after 0.5 s, and the command-line option at 0.2 s,
// while the script is still in its first wait.
TEST(WholeGame, AScriptedWindowedRunTakesScreenshots) {
  GameRun game(TestName());
  const std::string script = game.dir() + "/shots.script";
  std::ofstream(script) << "wait 0.5\nscreenshot " << game.dir() << "/menu.png\nwait 0.5\nexpect-scene SplashScreen\n";
  const GameResult r =
      e2e::RunGameBinary({"--offline", "--width", "320", "--height", "180", "--data-dir", game.dataDir(), "--script",
                          script, "--screenshot", game.dir() + "/early.png", "--screenshot-at", "0.2"},
                         game.dir(), 60);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(IsPng(game.dir() + "/menu.png"));
  EXPECT_TRUE(IsPng(game.dir() + "/early.png"));

  // Headless there is no frame to take.
  const GameResult headless = game.Run("screenshot " + game.dir() + "/none.png\n");
  // The script parses, so this is a failure while running, status 1, and not the 2 of a parse
  // error.
  EXPECT_EQ(headless.status, 1);
  EXPECT_NE(headless.err.find("screenshots need a window"), std::string::npos) << headless.err;
}

// The share of pixels (every third of every third row) that tell one picture from the other.
double DifferentShare(const engine::Texture& a, const engine::Texture& b) {
  int differ = 0, seen = 0;
  // The loops follow a's size, so b must be at least as large. At 1280 x 720 the grid has 427 x
  // 240 = 102480 points.
  for (int y = 0; y < a.height(); y += 3) {
    for (int x = 0; x < a.width(); x += 3) {
      // Widened to signed integers first: 10 - 20 has to be -10, where unsigned bytes would wrap.
      const glm::ivec4 d = glm::ivec4(a.GetPixel(x, y)) - glm::ivec4(b.GetPixel(x, y));
      // The three channel differences are added and alpha is ignored. A shift of 16 in each gives
      // 48 and still counts as equal; 17 in each gives 51 and counts as different.
      differ += std::abs(d.r) + std::abs(d.g) + std::abs(d.b) > 48 ? 1 : 0;
      ++seen;
    }
  }
  return static_cast<double>(differ) / seen;
}

// Counts the distinct colours on the same grid of every third pixel. A blank frame gives 1, so a
// high count means that something was drawn.
std::size_t Colours(const engine::Texture& picture) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.height(); y += 3) {
    for (int x = 0; x < picture.width(); x += 3) {
      const glm::u8vec4 p = picture.GetPixel(x, y);
      // Packs the channels into one number so that the set can compare them: 255, 128, 0 becomes
      // 0xFF8000. Alpha is left out.
      colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  }
  return colours.size();
}

// The game's own window at 1280 x 720, as the README's pictures are taken: the main menu, and a level
// under way with its HUD.
TEST(WholeGame, TheMainMenuAndALevelWithItsHudArePicturesNotBlankFrames) {
  GameRun game(TestName());
  const std::string menuShot = game.dir() + "/menu.png", playShot = game.dir() + "/play.png";
  const std::string menuScript = game.dir() + "/menu.script", playScript = game.dir() + "/play.script";
  std::ofstream(menuScript) << "wait 1\nexpect-scene MainMenu\nscreenshot " << menuShot << "\n";
  std::ofstream(playScript) << "wait 1\nclick HideLevelBrief\nwait 0.5\nscreenshot " << playShot << "\n";
  // Both launches share the data folder, so the level starts from whatever the menu run left
  // there. Each opens its scene directly, without the splash.
  for (const auto& [script, scene] : {std::pair{menuScript, "MainMenu"}, std::pair{playScript, "GamePlay"}}) {
    const GameResult r = e2e::RunGameBinary(
        {"--offline", "--data-dir", game.dataDir(), "--scene", scene, "--seed", "7", "--script", script}, game.dir(),
        120);
    ASSERT_EQ(r.status, 0) << scene << ": " << r.err;
  }
  const auto menu = engine::LoadImageFile(menuShot);
  const auto play = engine::LoadImageFile(playShot);
  // Both pictures must have loaded before they are dereferenced below.
  ASSERT_TRUE(menu && play);
  ASSERT_EQ(menu->width(), 1280);
  ASSERT_EQ(play->height(), 720);
  EXPECT_GT(Colours(*menu), 200u);
  EXPECT_GT(Colours(*play), 200u);
  // More than half of the sampled pixels must differ, so two shots of the same screen would fail
  // even if each was colourful enough.
  EXPECT_GT(DifferentShare(*menu, *play), 0.5);

  // The HUD: the full health bar's red across the top left (canvas 0.02 - 0.32 wide, 0.93 - 0.97 up),
  // read in picture rows from the top.
  for (const float across : {0.05f, 0.17f, 0.29f}) {
    // Samples columns 64, 217 and 371, near both ends and the middle of the bar, in row 36. That
    // row is 0.95 up the canvas, halfway between the bar's edges.
    const glm::u8vec4 bar = play->GetPixel(static_cast<int>(across * 1280), static_cast<int>(0.05f * 720));
    EXPECT_GT(bar.r, 170) << across;
    EXPECT_LT(bar.g, 80) << across;
    EXPECT_LT(bar.b, 80) << across;
  }
  // ... and the minimap's light streets in the top right corner (0.8 - 0.98 of both sides).
  int light = 0;
  // The area keeps 0.01 inside the minimap's edges and is turned round to count from the top: 0.80
  // - 0.98 up is 0.02 - 0.20 down, sampled from 0.03 to 0.19. That is rows 21 to 135 and columns
  // 1036 to 1240.
  for (int y = static_cast<int>(0.03f * 720); y < static_cast<int>(0.19f * 720); y += 2) {
    for (int x = static_cast<int>(0.81f * 1280); x < static_cast<int>(0.97f * 1280); x += 2) {
      const glm::u8vec4 p = play->GetPixel(x, y);
      light += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    }
  }
  // Every second pixel both ways gives 58 x 103 = 5974 samples, so a little over 8 percent of them
  // must be light.
  EXPECT_GT(light, 500);
}

// The text is looked for in r.out: help is an answer on stdout with status 0, not a message in the
// log.
TEST(WholeGame, HelpListsEveryOption) {
  GameRun game(TestName());
  const GameResult r = e2e::RunGameBinary({"--help"}, game.dir(), 30);
  EXPECT_EQ(r.status, 0);
  // Only the options named here are checked, so a new option has to be added to this list as well.
  for (const char* option : {"--headless", "--data-dir", "--seconds", "--log-file", "--ad-networks", "--region-url",
                             "--server", "--offline", "--seed", "--script", "--orientation", "--platform",
                             "--screenshot", "--screenshot-at", "--scene", "--game-mode", "--paced"}) {
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  }
}

}  // namespace

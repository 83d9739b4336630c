// Pause, settings and leaving the level: the two time scales and states, the pause ad and banner,
// and the way out through the fade system, with or without the loading screen.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "tests/framework/level_fixture.h"

namespace level_testing {
namespace {

class NavigationTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    for (const char* menu : {"MainMenu", "LoadingScreen", "LevelSelection"})
      engine::SceneManager::Register(menu, [] {});
    watchLoads_ =
        engine::SceneManager::sceneLoaded().Subscribe([this](const engine::Scene& s) { loads.push_back(s.name); });
  }

  // Opens the gameplay scene as the game does, by loading it.
  void Open(const GameplaySceneOptions& options = {}, const std::function<void(GameplayScene&)>& configure = {}) {
    Testing::RegisterGameplayScene(options, [this, configure](GameplayScene& s) {
      if (configure) configure(s);
      scene = s;
    });
    engine::SceneManager::LoadScene("GamePlay");
    Step();
    loads.clear();
    engine::Log::ClearCaptured();
    ASSERT_TRUE(scene.controller);
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }

  std::vector<std::string> loads;
  engine::ScopedConnection watchLoads_;
};

TEST_F(NavigationTest, PauseAndResumeSwitchTimeScaleStateAndBanner) {
  Open();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GamePaused);
  EXPECT_TRUE(Shown(GC().Interface.PauseScreen));
  EXPECT_EQ(AdsShown("PauseScreen"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show Banner Called ----------> Placement Name : MainMenu"), 1u);

  ASSERT_TRUE(scene.Press("PauseScreen/ResumeGame"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GameResumed);
  EXPECT_FALSE(Shown(GC().Interface.PauseScreen));
  EXPECT_EQ(LogCount("Forgeline: Hide Banner Called ---------->"), 1u);
}

TEST_F(NavigationTest, PauseWithoutAPlacementWarnsAndStillPauses) {
  FGLSettings::Instance().AdPlacement.clear();
  Open();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  EXPECT_EQ(LogCount("Forgeline: Placement not defined for PauseScreen in FGLSettings !"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show Banner Called ----------> Placement Name : MainMenu"), 1u);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_EQ(Session().CurrentGameState, GameState::GamePaused);
}

TEST_F(NavigationTest, SettingsOverlayPausesUntilClosed) {
  Open();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/OpenSettings"));
  EXPECT_TRUE(Shown(GC().Interface.SettingsScreen));
  EXPECT_EQ(Session().CurrentGameState, GameState::GamePaused);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  ASSERT_TRUE(scene.Press("SettingsScreen/CloseSettings"));
  EXPECT_FALSE(Shown(GC().Interface.SettingsScreen));
  EXPECT_EQ(Session().CurrentGameState, GameState::GameResumed);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
}

TEST_F(NavigationTest, NextPressedTwiceLoadsOneScene) {
  Open();
  CompleteAll();
  StepSeconds(GC().GameWinDelay + 2.0f);  // the win screen is up and the game at the pause scale
  ASSERT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  ASSERT_TRUE(scene.Press("LevelComplete/LoadNextLevel"));
  ASSERT_TRUE(scene.Press("LevelComplete/LoadNextLevel"));
  EXPECT_TRUE(GC().StartLoadNextScene);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(Session().SessionStartScene, Scenes::LoadingScreen);
  EXPECT_EQ(Session().CurrentLevel, 2);
  EXPECT_EQ(FadeSystem::Instance()->OnSceneLoaded.Count(), 1u);
  StepSeconds(2.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
  // The next gameplay scene plays the newly unlocked level, from the save.
  EXPECT_EQ(GC().currentLevel, 2);
  EXPECT_FALSE(GC().StartLoadNextScene);
}

// The fader runs on real time: leaving a paused level takes as long as any other transition.
TEST_F(NavigationTest, LeavingAPausedLevelFadesInRealTime) {
  Open();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/LoadPreviousLevel"));
  engine::Time::timeScale = 0.01f;  // as if a paused screen set it again during the fade
  StepSeconds(0.7f);
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
}

struct WayOut {
  const char* name;
  const char* button;  // pressed on the screen shown after the level ends
  bool survival;
  int savedLevel;
  bool loadingScreen;
  std::string loaded;  // scene the fade system loads
  Scenes nextSceneToLoad;
  int currentLevel;  // the session's level afterwards
};
void PrintTo(const WayOut& c, std::ostream* os) { *os << c.name; }

class WayOutTest : public NavigationTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WayOutTest, LeadsToItsScene) {
  const WayOut& c = GetParam();
  Save().Level = c.savedLevel;
  Open({.enableLoadingScreen = c.loadingScreen},
       [&](GameplayScene& s) { s.controller->ModeType = c.survival ? GameMode::SurvivalMode : GameMode::LevelMode; });
  const int levelBefore = Session().CurrentLevel;
  if (std::string(c.button).starts_with("LevelFailed")) {
    Session().GameLoose(0);
    StepSeconds(GC().GameLooseDelay + 2.0f);
  } else {
    CompleteAll();
    StepSeconds(GC().GameWinDelay + 3.0f);
  }
  Session().NextSceneToLoad = Scenes::SplashScreen;
  ASSERT_TRUE(scene.HudButton(c.button)->CanRespond()) << c.button;
  ASSERT_TRUE(scene.Press(c.button));
  StepSeconds(1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{c.loaded});
  EXPECT_EQ(Session().NextSceneToLoad, c.nextSceneToLoad);
  EXPECT_EQ(Session().CurrentLevel, c.currentLevel == 0 ? levelBefore : c.currentLevel);
}

INSTANTIATE_TEST_SUITE_P(Buttons, WayOutTest,
                         ::testing::Values(WayOut{"RetryThroughTheLoadingScreen", "LevelFailed/LoadCurrentLevel", false,
                                                  2, true, "LoadingScreen", Scenes::GamePlay, 0},
                                           WayOut{"RetryReloadsTheScene", "LevelFailed/LoadCurrentLevel", false, 2,
                                                  false, "GamePlay", Scenes::SplashScreen, 0},
                                           WayOut{"NextThroughTheLoadingScreen", "LevelComplete/LoadNextLevel", false,
                                                  1, true, "LoadingScreen", Scenes::GamePlay, 2},
                                           WayOut{"NextAfterTheLastLevelGoesBack", "GameComplete/LoadNextLevel", false,
                                                  3, false, "MainMenu", Scenes::SplashScreen, 0},
                                           WayOut{"NextInSurvivalGoesBack", "GameComplete/LoadNextLevel", true, 1,
                                                  false, "MainMenu", Scenes::SplashScreen, 0},
                                           WayOut{"BackThroughTheLoadingScreen", "LevelFailed/LoadPreviousLevel", false,
                                                  1, true, "LoadingScreen", Scenes::MainMenu, 0},
                                           WayOut{"Back", "LevelComplete/LoadPreviousLevel", false, 1, false,
                                                  "MainMenu", Scenes::SplashScreen, 0}),
                         [](const ::testing::TestParamInfo<WayOut>& info) { return std::string(info.param.name); });

TEST_F(NavigationTest, RetryOfASceneBuiltInPlaceReloadsTheGameplayScene) {
  Testing::RegisterGameplayScene();
  Build();  // not loaded by name
  Session().GameLoose(0);
  StepSeconds(GC().GameLooseDelay + 2.0f);
  ASSERT_TRUE(scene.Press("LevelFailed/LoadCurrentLevel"));
  StepSeconds(1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
}

// Leaving stops the end sequence and the clock: nothing of the level shows up during the fade.
TEST_F(NavigationTest, LeavingStopsTheEndSequenceAndTheClock) {
  Open();
  GC().LevelTime = 2;
  GC().StartTimer();  // 1 s left
  StepSeconds(0.7f);
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/LoadCurrentLevel"));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  StepSeconds(0.45f);  // the clock would have run out now, before the screen is covered
  EXPECT_NE(Session().CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(loads.empty());
  StepSeconds(1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});

  // In the reloaded scene: a loss whose failure screen would come before the screen is covered.
  loads.clear();
  GC().GameLooseDelay = 0.3f;
  Session().GameLoose(0);
  StepSeconds(0.1f);
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/LoadPreviousLevel"));
  StepSeconds(0.45f);
  EXPECT_FALSE(Shown(GC().Interface.LevelFailed));
  EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"scene GamePlay", "scene GamePlay"}));
  StepSeconds(1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(AdsShown("LevelFailed"), 0u);
}

}  // namespace
}  // namespace level_testing

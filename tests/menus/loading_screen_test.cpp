// The loading screen: the delay, the bar's run after the real progress, the one activation a second
// after the fade-only transition, for fast and slow loads, with the bar and with the icon; the music
// switch and the ads it hides.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

using LoadingTypes = FGL_LoadingScreen::LoadingTypes;

class LoadingScreenTest : public FlowTest {
 protected:
  struct Timeline {
    float loadStart = -1.0f;   // seconds after the screen started: the background load began
    float activation = -1.0f;  // activation began
    float shown = -1.0f;       // the target replaced the loading screen
    float fillAtActivation = 0.0f;
    float fillBeforeActivation = 0.0f;
    float progressAtActivation = 0.0f;
    bool barShown = false, iconShown = false;
  };

  // Opens the loading screen for `target` (which takes `loadSeconds` to load) and plays it to the end.
  Timeline Run(LoadingTypes type, Scenes target, float loadSeconds, float dt = 1.0f / 60.0f) {
    Session().NextSceneToLoad = target;
    engine::SceneManager::SetLoadTime(ToString(target), loadSeconds);
    configureLoading = [type](LoadingScene& s) { s.controller->LoadingType = type; };
    Open("LoadingScreen");
    Timeline t;
    FGL_LoadingScreen* screen = loading.controller.get();
    EXPECT_NE(screen, nullptr);
    if (screen == nullptr) return t;
    t.barShown = screen->LoadingBar->activeSelf();
    t.iconShown = screen->LoadingIcon->activeSelf();
    const float start = engine::Time::unscaledTime - dt;  // Start ran in the frame Open ended with
    const std::string name = ToString(target);
    while (Active() != name && engine::Time::unscaledTime - start < 120.0f) {
      const float fillBefore = screen->Fill();
      Step(1, dt);
      if (Active() == name) break;
      if (t.loadStart < 0.0f && screen->Async) t.loadStart = engine::Time::unscaledTime - start;
      if (t.activation < 0.0f && screen->LevelLoadComplete) {
        t.activation = engine::Time::unscaledTime - start;
        t.fillAtActivation = screen->Fill();
        t.fillBeforeActivation = fillBefore;
        t.progressAtActivation = screen->Async->progress();
      }
    }
    if (!loadTimes.empty()) t.shown = loadTimes.front() - start;
    return t;
  }
};

// The bar's run from 0 to 0.98 at 60 frames a second with the progress at 0.9 from the start: it
// creeps after the progress up to 0.8 (about ln 9 seconds), then runs to 0.98 at five times that
// speed (about ln 10 / 5 seconds).
constexpr float kBarRun = 2.63f;
constexpr float kFrame = 1.0f / 60.0f;

TEST_F(LoadingScreenTest, AFastLoadWaitsTheDelayTheBarsRunAndOneSecondWithBarOrIcon) {
  std::vector<Timeline> runs;
  for (const LoadingTypes type : {LoadingTypes::Bar, LoadingTypes::Icon}) {
    SCOPED_TRACE(ToString(type));
    const Timeline t = Run(type, Scenes::GamePlay, 0.05f);
    const float delay = 1.0f;  // the scene's value
    EXPECT_NEAR(t.loadStart, delay, 2 * kFrame);
    EXPECT_NEAR(t.activation - t.loadStart, kBarRun, 0.1f);
    EXPECT_GE(t.fillAtActivation, 0.98f);
    EXPECT_LT(t.fillBeforeActivation, 0.98f);  // activation begins on the first frame the bar allows
    EXPECT_GE(t.progressAtActivation, 0.9f);
    EXPECT_NEAR(t.shown - t.activation, 1.0f, 3 * kFrame);
    EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
    EXPECT_EQ(t.barShown, type == LoadingTypes::Bar);
    EXPECT_EQ(t.iconShown, type == LoadingTypes::Icon);
    runs.push_back(t);
  }
  EXPECT_FLOAT_EQ(runs[0].shown, runs[1].shown);  // the icon keeps the bar's timing
}

TEST_F(LoadingScreenTest, ASlowLoadKeepsTheFullBarWaitingUntilTheLoadIsReady) {
  for (const LoadingTypes type : {LoadingTypes::Bar, LoadingTypes::Icon}) {
    SCOPED_TRACE(ToString(type));
    Session().NextSceneToLoad = Scenes::GamePlay;
    engine::SceneManager::SetLoadTime("GamePlay", 30.0f);
    configureLoading = [type](LoadingScene& s) { s.controller->LoadingType = type; };
    Open("LoadingScreen");
    FGL_LoadingScreen* screen = loading.controller.get();
    StepSeconds(1.0f + 29.0f);
    EXPECT_GE(screen->Fill(), 0.98f);  // the bar is (nearly) full and waits
    EXPECT_FALSE(screen->LevelLoadComplete);
    EXPECT_LT(screen->Async->progress(), 0.9f);
    EXPECT_EQ(Active(), "LoadingScreen");

    const float readyAt = engine::Time::unscaledTime;
    while (!screen->LevelLoadComplete) Step();
    EXPECT_NEAR(engine::Time::unscaledTime - readyAt, 1.0f, 3 * kFrame);  // the rest of the 30 s load
    const float activation = engine::Time::unscaledTime;
    ASSERT_TRUE(StepUntilActive("GamePlay", 2.0f));
    EXPECT_NEAR(loadTimes.front() - activation, 1.0f, 3 * kFrame);
  }
}

TEST_F(LoadingScreenTest, ActivationBeginsOnceWhateverTheFrameRate) {
  for (const float dt : {1.0f / 240.0f, 1.0f / 20.0f, 0.5f}) {
    SCOPED_TRACE(dt);
    engine::Log::ClearCaptured();
    const Timeline t = Run(LoadingTypes::Bar, Scenes::GamePlay, 0.05f, dt);
    EXPECT_GT(t.shown, 0.0f);
    Step(20, dt);
    EXPECT_EQ(loads, std::vector<std::string>{"GamePlay"});
    EXPECT_EQ(LogCount("Forgeline: Hide Banner Called ---------->"), 1u);
    EXPECT_GE(t.shown - t.activation, 1.0f - dt);
  }
}

TEST_F(LoadingScreenTest, OnlyTheGameplayTargetSwitchesTheMusic) {
  FGL_SFXController* audio = MakeController();
  audio->PlayMusicLoop(SoundType::MenusMusic);
  Run(LoadingTypes::Bar, Scenes::MainMenu, 0.05f);
  StepSeconds(1.5f);
  EXPECT_TRUE(audio->Initialized);
  EXPECT_EQ(audio->BGAudioSource->clip, audio->MenusMusic);

  Run(LoadingTypes::Bar, Scenes::GamePlay, 0.05f);
  EXPECT_FALSE(audio->Initialized);
  StepSeconds(1.5f);  // both phases of the switch, on real time
  EXPECT_EQ(audio->BGAudioSource->clip, audio->GamePlayMusic);
  EXPECT_TRUE(audio->BGAudioSource->isPlaying());
}

TEST_F(LoadingScreenTest, ActivationHidesTheHouseNativeAdTheBannerAndThePlacementsNativeAd) {
  Run(LoadingTypes::Bar, Scenes::GamePlay, 0.05f);
  EXPECT_EQ(LogCount("Forgeline: Show NativeAd Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Hide NativeAd Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Hide Banner Called ---------->"), 1u);

  engine::Log::ClearCaptured();
  Session().NextSceneToLoad = Scenes::GamePlay;
  configureLoading = [](LoadingScene& s) {
    s.controller->NativePlacement = AdPlacements(true, PlacementNames::LoadingScreen, PlacementTypes::Network);
  };
  Open("LoadingScreen");
  ASSERT_TRUE(StepUntilActive("GamePlay", 10.0f));
  EXPECT_EQ(LogCount("Forgeline: Hide NativeAd Called ---------->"), 2u);  // the placement's and the house one
}

TEST_F(LoadingScreenTest, ATargetThatIsNotInTheBuildLeavesTheScreenUpWithTheEnginesError) {
  engine::SceneManager::Register("LoadingScreen", [this] {
    loading = BuildLoadingScene();
    loading.controller->LoadingBarFill = nullptr;  // the fill still drives the timing without its image
  });
  Session().NextSceneToLoad = static_cast<Scenes>(42);
  Open("LoadingScreen");
  StepSeconds(8.0f);
  EXPECT_EQ(Active(), "LoadingScreen");
  EXPECT_TRUE(LogHas("Scene '42' couldn't be loaded because it has not been added to the build settings."));
  EXPECT_FALSE(loading.controller->LevelLoadComplete);

  // The same screen without its fill image still shows a real target on time.
  Session().NextSceneToLoad = Scenes::MainMenu;
  Open("LoadingScreen");
  EXPECT_TRUE(StepUntilActive("MainMenu", 6.0f));
}

}  // namespace
}  // namespace flow_testing

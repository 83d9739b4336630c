// The splash: one hand-over to the main menu after its wait in real time, with or without sound.

#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "menus/fade_system.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

using SplashTest = FlowTest;

TEST_F(SplashTest, MovesOnAfterItsRealTimeWaitEvenAtTimeScaleZero) {
  splashWithAudio = true;
  engine::Time::timeScale = 0.0f;
  Open("SplashScreen");
  FGL_SFXController* audio = FGL_SFXController::Instance();
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(audio->SFXAudioSource->clip);
  EXPECT_EQ(audio->SFXAudioSource->clip, audio->SplashScreen);
  EXPECT_TRUE(audio->SFXAudioSource->isPlaying());

  StepSeconds(2.9f);
  EXPECT_EQ(Active(), "SplashScreen");
  EXPECT_TRUE(loads.empty());
  EXPECT_FALSE(FadeSystem::Instance()->SceneName.has_value());  // nothing asked for yet

  ASSERT_TRUE(StepUntilActive("MainMenu", 1.5f));
  EXPECT_EQ(loads, std::vector<std::string>{"MainMenu"});
  EXPECT_EQ(startSceneSeenByMainMenu, Scenes::SplashScreen);
  StepSeconds(5.0f);
  EXPECT_EQ(loads.size(), 1u);                      // one request per splash
  EXPECT_EQ(FGL_SFXController::Instance(), audio);  // the controller made by the splash persists
}

TEST_F(SplashTest, WithoutAnAudioControllerItIsSilentAndStillMovesOn) {
  splashWithAudio = false;
  Open("SplashScreen");
  EXPECT_FALSE(GameManager::IsSFXControllerAvailable());
  EXPECT_TRUE(SaveData::Instance);  // the splash loaded the save file
  ASSERT_TRUE(StepUntilActive("MainMenu", 4.0f));
  EXPECT_GE(loadTimes.at(0), 3.0f);
}

TEST_F(SplashTest, ABrokenWaitCountsAsNoWait) {
  for (const float wait : {-1.0f, std::numeric_limits<float>::quiet_NaN()}) {
    Open("SplashScreen");
    splash.controller->StopAllCoroutines();
    splash.controller->WaitTime = wait;
    splash.controller->InitializeController();
    ASSERT_TRUE(StepUntilActive("MainMenu", 1.0f)) << wait;
  }
}

}  // namespace
}  // namespace flow_testing

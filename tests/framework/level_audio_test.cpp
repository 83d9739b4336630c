// The level with the game's own audio controller: the music loop, the count-down beeps of the last
// 15 seconds, the end sounds and the button clicks.

#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/resources.h"
#include "menus/sfx_controller.h"
#include "tests/framework/level_fixture.h"

namespace level_testing {
namespace {

// Puts the audio controller in place before a test calls Build, so the level finds it from its
// first frame. The audio pointer does not own the component, which goes when its object is
// destroyed.
class LevelAudioTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // Must come before Instantiate, which finds the prefab by its registered name.
    RegisterSFXControllerPrefab();
    engine::GameObject* go = engine::Resources::Instantiate(kSFXControllerPrefab);
    ASSERT_NE(go, nullptr);
    audio = go->GetComponent<FGL_SFXController>();
    ASSERT_EQ(FGL_SFXController::Instance(), audio);
  }

  [[nodiscard]] engine::AudioSource& Music() const { return *audio->BGAudioSource; }
  [[nodiscard]] engine::AudioSource& OneShots() const { return *audio->SFXAudioSource; }
  // The one-shot that started during the last frame, or "".
  [[nodiscard]] std::string JustStarted() const {
    const engine::AudioSource& sfx = OneShots();
    // A clip is at time 0 only in the frame that started it, so polling once per frame counts each
    // sound once, however long it plays.
    return sfx.isPlaying() && sfx.clip && sfx.time() == 0.0f ? sfx.clip->name() : "";
  }

  FGL_SFXController* audio = nullptr;
};

TEST_F(LevelAudioTest, LastFifteenSecondsBeepOnceASecondThenTheFailureSound) {
  Build();
  Step();  // the scene's first frame starts its music
  ASSERT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().clip->name(), "MenusMusic");

  // Starting at 18 leaves three silent seconds before the beeps, so a beep on every second would
  // give more than 15. The loop runs for 20 seconds, two past the end, to leave room for the
  // failure sound.
  GC().LevelTime = 18;
  GC().StartTimer();
  int beeps = 0;
  std::string last;
  for (int frame = 0; frame < 60 * 20; ++frame) {
    Step();
    const std::string started = JustStarted();
    if (started == "CountDown") ++beeps;
    // Silent frames are skipped, so last holds the final sound that started and not the silence
    // after it.
    if (!started.empty()) last = started;
  }
  EXPECT_EQ(beeps, 15);  // 00:15 down to 00:01
  EXPECT_EQ(last, "LevelFailed");
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(LevelAudioTest, WinStopsTheMusicAndPlaysTheLevelCompleteSound) {
  Build();
  Step();
  CompleteAll();
  EXPECT_FALSE(Music().isPlaying());
  EXPECT_FALSE(audio->Initialized);
  Step();
  EXPECT_EQ(OneShots().clip->name(), "LevelComplete");
  EXPECT_TRUE(OneShots().isPlaying());
}

TEST_F(LevelAudioTest, PauseHoldsTheMusicAndEveryButtonClicks) {
  Build();
  Step();
  ASSERT_TRUE(Music().isPlaying());
  StepSeconds(1.0f);
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  // Checked without a step in between: the press itself pauses the music and starts the click.
  EXPECT_TRUE(Music().isPaused());
  EXPECT_EQ(OneShots().clip->name(), "ButtonPress");
  const float at = Music().time();
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Music().time(), at);
  ASSERT_TRUE(scene.Press("PauseScreen/ResumeGame"));
  EXPECT_FALSE(Music().isPaused());
  StepSeconds(0.5f);
  EXPECT_GT(Music().time(), at);

  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/OpenSettings"));
  EXPECT_TRUE(Music().isPaused());
  // Stops the click left over from the earlier presses, so a sound playing after the next press
  // can only come from CloseSettings.
  OneShots().Stop();
  ASSERT_TRUE(scene.Press("SettingsScreen/CloseSettings"));
  // Closing the settings resumes the music directly, with no press of ResumeGame.
  EXPECT_FALSE(Music().isPaused());
  EXPECT_TRUE(OneShots().isPlaying());
}

TEST_F(LevelAudioTest, ControllerGoneMidLevelLeavesTheLevelSilentAndUnchanged) {
  Build();
  Step();
  engine::Destroy(audio->gameObject());
  Step();
  ASSERT_TRUE(scene.Press("HUDBar/PauseGame"));
  ASSERT_TRUE(scene.Press("PauseScreen/ResumeGame"));
  GC().LevelTime = 3;
  GC().StartTimer();
  // Three seconds of timer and the loss delay, with one second to spare, so the failed screen has
  // to appear without an audio controller to call.
  StepSeconds(GC().GameLooseDelay + 4.0f);
  EXPECT_TRUE(Shown(GC().Interface.LevelFailed));
}

}  // namespace
}  // namespace level_testing

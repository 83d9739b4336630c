// The audio controller: one-shots, the menus loop that survives scene changes, a music switch on
// real time, the mixer's saved volumes, and the game's own controller prefab.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "tests/menus/menus_fixture.h"

namespace {

using menus_testing::MenusTest;

// Checks the audio controller by calling its methods and reading the music source, the last
// one-shot and the mixer's parameters. SetUp() loads the save and makes one controller, and the
// tests then step frames to let its start-up, playback and fades advance. The Initialized flag
// ties the music tests together: it is set while the menus loop runs and cleared by a stop or a
// switch to gameplay music, which decides whether the next request for the menus loop is ignored
// or starts afresh.
class SFXTest : public MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    LoadSave();
    // No Step() follows, so the controller's Start is still pending and a test can change the
    // saved volumes before they are read.
    c = MakeController();
  }
  engine::AudioSource& Music() { return *c->BGAudioSource; }
  FGL_SFXController* c = nullptr;
};

TEST_F(SFXTest, EachSoundTypePlaysItsClipAndANewOneCutsThePrevious) {
  struct Case {
    SoundType type;
    const char* clip;
  };
  const Case cases[] = {
      {SoundType::GameSplash, "SplashScreen"}, {SoundType::LevelComplete, "LevelComplete"},
      {SoundType::LevelFailed, "LevelFailed"}, {SoundType::ButtonPressed, "ButtonPress"},
      {SoundType::CountDown, "CountDown"},     {SoundType::VirtualItemPurchased, "VirtualItemPurchase"},
  };
  for (const Case& k : cases) {
    c->PlaySingleSFX(k.type);
    EXPECT_EQ(OneShot(c), k.clip);
  }
  // The request is ignored: the last one-shot stays the same and the music source does not start.
  c->PlaySingleSFX(SoundType::MenusMusic);  // music types are not one-shots
  EXPECT_EQ(OneShot(c), "VirtualItemPurchase");
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SFXTest, MovingBetweenMenusKeepsTheMenusLoopWithoutARestart) {
  engine::SceneManager::Register("LevelSelection", [] { engine::GameObject::Create("Menu"); });
  c->PlayMusicLoop(SoundType::MenusMusic);
  ASSERT_TRUE(Music().isPlaying());
  EXPECT_EQ(Music().clip->name(), "MenusMusic");
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);
  EXPECT_TRUE(c->Initialized);
  StepSeconds(3.0f);
  engine::SceneManager::LoadScene("LevelSelection");
  Step(2);
  ASSERT_EQ(FGL_SFXController::Instance(), c);
  // A marker value: a restart would put the volume back to 0.8, so finding 0.5 afterwards shows
  // the second call left the loop alone.
  Music().volume = 0.5f;
  c->PlayMusicLoop(SoundType::MenusMusic);  // the next menu's start
  // Three seconds were played before the scene change; a restart would read close to 0.
  EXPECT_GT(Music().time(), 2.9f);
  EXPECT_FLOAT_EQ(Music().volume, 0.5f);
  EXPECT_TRUE(Music().loop);
}

TEST_F(SFXTest, AfterStopTheMenusLoopStartsAgainFromTheBeginningAtItsVolume) {
  c->PlayMusicLoop(SoundType::MenusMusic);
  StepSeconds(2.0f);
  // Clearing Initialized is what makes the next call a real start. In the test above the flag was
  // still set, and the same call changed nothing.
  c->StopMusicLoop();  // level won or lost
  EXPECT_FALSE(c->Initialized);
  EXPECT_FALSE(Music().isPlaying());
  // Moved away from 0.8 so that the restored volume can be told from one never touched.
  Music().volume = 0.2f;
  c->PlayMusicLoop(SoundType::MenusMusic);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_FLOAT_EQ(Music().time(), 0.0f);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);

  // The gameplay loop always starts from its beginning and leaves the volume alone.
  StepSeconds(1.0f);
  c->PlayMusicLoop(SoundType::GamePlayMusic);
  EXPECT_EQ(Music().clip->name(), "GamePlayMusic");
  EXPECT_FLOAT_EQ(Music().time(), 0.0f);
  EXPECT_FLOAT_EQ(Music().volume, 0.8f);
  c->PauseMusicLoop();
  // This second passes while paused and must not count: after the resume the position is about
  // 0.5, not 1.5.
  StepSeconds(1.0f);
  EXPECT_TRUE(Music().isPaused());
  c->ResumMusicLoop();
  StepSeconds(0.5f);
  EXPECT_NEAR(Music().time(), 0.5f, 0.05f);
}

TEST_F(SFXTest, AMusicSwitchRunsOnRealTimeAtTimeScaleZero) {
  c->PlayMusicLoop(SoundType::MenusMusic);
  // Scaled time stands still from here on, so a fade driven by it would never finish.
  engine::Time::timeScale = 0.0f;
  Step();
  c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  EXPECT_FALSE(c->Initialized);

  // Out phase: from full volume down to GamePlayVolume within about SoundFadeDuration.
  std::vector<float> out;
  // Samples are taken only while the old clip is set, so the list holds the out phase alone. The
  // limit of 200 frames keeps a stuck fade from hanging the test.
  for (int i = 0; i < 200; ++i) {
    Step();
    if (Music().clip->name() != "MenusMusic") break;
    out.push_back(Music().volume);
  }
  ASSERT_EQ(Music().clip->name(), "GamePlayMusic");
  // A handful of samples shows a gradual fade; with one or two, the falling-volume check would
  // prove little.
  ASSERT_GE(out.size(), 5u);
  EXPECT_LE(out.front(), 1.0f);
  // The loop was playing at 0.8, so a first sample above 0.9 shows that the fade starts from 1.0
  // and not from the current volume.
  EXPECT_GT(out.front(), 0.9f);
  for (std::size_t i = 1; i < out.size(); ++i) EXPECT_LE(out[i], out[i - 1]);
  EXPECT_FLOAT_EQ(out.back(), 0.6f);

  // In phase: the new clip from its beginning, from silence up to GamePlayVolume.
  Step();
  // The out phase ended at 0.6, so a value under 0.2 shows the new clip starting again from near
  // silence.
  EXPECT_LT(Music().volume, 0.2f);
  EXPECT_TRUE(Music().isPlaying());
  EXPECT_LT(Music().time(), 0.1f);
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);
  EXPECT_EQ(Music().clip->name(), "GamePlayMusic");
  // Still cleared after the switch, so the next menu to ask for its loop gets a fresh start.
  EXPECT_FALSE(c->Initialized);
}

TEST_F(SFXTest, ASwitchWithNoDurationHappensAtOnceAndAnUnknownTypeFallsSilent) {
  c->SoundFadeDuration = 0.0f;
  c->PlayMusicLoop(SoundType::MenusMusic);
  c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  Step(4);
  EXPECT_EQ(Music().clip->name(), "GamePlayMusic");
  EXPECT_FLOAT_EQ(Music().volume, 0.6f);

  // A button press has no music clip, so the switch ends with the source stopped and not with the
  // old loop still playing.
  c->CrossFadeMusicLoop(SoundType::ButtonPressed);
  Step(4);
  EXPECT_FALSE(Music().isPlaying());
}

TEST_F(SFXTest, SavedVolumesReachTheMixerWhenTheSceneStarts) {
  SaveData::Instance->MusicVolume = 0.25f;
  SaveData::Instance->SFXVolume = 0.5f;
  Step();  // Start: the initialisation runs once the save is loaded
  EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), 0.25f);
  EXPECT_FLOAT_EQ(Mixer(c, "SFXVolume"), 0.5f);
  c->SetMusicVolume(0.9f);
  c->SetSFXVolume(0.1f);
  EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), 0.9f);
  EXPECT_FLOAT_EQ(Mixer(c, "SFXVolume"), 0.1f);
  // The values go in as linear gains: half the slider is half the loudness.
  c->PlayMusicLoop(SoundType::MenusMusic);
  c->SetMusicVolume(0.5f);
  // The source's own volume and the mixer's gain multiply: 0.8 * 0.5 gives 0.4.
  EXPECT_FLOAT_EQ(Music().EffectiveGain(), 0.8f * 0.5f);

  // NaN compares false with every number, so an ordinary range check can let it through. Here it
  // is replaced by full gain and logged. The load is called by hand because Start has already run.
  SaveData::Instance->MusicVolume = std::numeric_limits<float>::quiet_NaN();
  c->LoadDefaultVolumes();
  EXPECT_FLOAT_EQ(Mixer(c, "MusicVolume"), 1.0f);
  EXPECT_TRUE(LogHas("music volume is not a number"));
}

TEST_F(SFXTest, ALaterControllerGoesAwayAndTheFirstStays) {
  // The controller from SetUp() holds the instance, so this one is the duplicate, and one frame is
  // enough for it to go.
  MakeController("Second");
  Step();
  EXPECT_EQ(FGL_SFXController::Instance(), c);
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  EXPECT_TRUE(LumoraInteractive::Forgeline::GameManager::IsSFXControllerAvailable());
}

// Built on MenusTest and not SFXTest, because a controller made in SetUp() would already hold the
// instance and the prefab's copy would be the one to go away.
TEST_F(MenusTest, TheGamesControllerPrefabHasEveryClipTheMixerAndTwoSources) {
  LumoraInteractive::Forgeline::RegisterSFXControllerPrefab();
  engine::GameObject* go = engine::Resources::Instantiate(LumoraInteractive::Forgeline::kSFXControllerPrefab);
  ASSERT_NE(go, nullptr);
  auto* c = go->GetComponent<FGL_SFXController>();
  ASSERT_EQ(FGL_SFXController::Instance(), c);
  const std::vector<engine::AudioClipPtr> clips{c->SplashScreen,  c->MenusMusic,         c->GamePlayMusic,
                                                c->LevelComplete, c->LevelFailed,        c->CountDown,
                                                c->ButtonPress,   c->VirtualItemPurchase};
  for (const auto& clip : clips) {
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->format(), engine::AudioClipFormat::Wav) << clip->name();
    EXPECT_GT(clip->length(), 0.05f) << clip->name();
  }
  // The two loops are held to a longer minimum than the 0.05 seconds asked of the other clips.
  EXPECT_GT(c->MenusMusic->length(), 8.0f);
  EXPECT_GT(c->GamePlayMusic->length(), 8.0f);
  ASSERT_TRUE(c->SoundMixer);
  EXPECT_TRUE(c->BGAudioSource->loop);
  EXPECT_FALSE(c->SFXAudioSource->loop);
  // Separate groups let the music and effects volumes change independently.
  EXPECT_EQ(c->BGAudioSource->outputAudioMixerGroup->name(), "Music");
  EXPECT_EQ(c->SFXAudioSource->outputAudioMixerGroup->name(), "SFX");
  EXPECT_TRUE(c->SoundMixer->SetFloat("MusicVolume", 0.3f));
  EXPECT_TRUE(c->SoundMixer->SetFloat("SFXVolume", 0.3f));
}

}  // namespace

namespace {

TEST_F(SFXTest, ASwitchEndsQuietlyWhenItsSourceOrControllerGoes) {
  c->PlayMusicLoop(SoundType::MenusMusic);
  c->CrossFadeMusicLoop(SoundType::GamePlayMusic);
  Step(3);
  // The source goes first, in the middle of a fade. Its object must not be the controller's own,
  // since c is used again below.
  engine::Destroy(c->BGAudioSource->gameObject());
  Step(120);  // the routine runs on with no source to fade
  engine::Destroy(c->gameObject());
  Step(3);
  EXPECT_FALSE(LumoraInteractive::Forgeline::GameManager::IsSFXControllerAvailable());
}

}  // namespace

// The level's own screens in the gameplay scene played from the keyboard: Escape is each screen's way
// back, the pause screen's settings come back to the pause screen, and a shown screen dims the
// controls under it and keeps their clicks.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "tests/game/game_scene_fixture.h"

namespace {

using game_testing::GameSceneTest;

class GameplayHudTest : public GameSceneTest {
 protected:
  [[nodiscard]] static bool Shown(const char* name) {
    const engine::GameObject* go = engine::GameObject::Find(name);
    return go != nullptr && go->activeInHierarchy();
  }
  static std::string Escape() { return "key Escape down\nframes 1\nkey Escape up\nframes 1\n"; }
};

TEST_F(GameplayHudTest, EscapeClosesTheBriefingPausesResumesAndTheSettingsGoBackToThePause) {
  Open(2);
  ASSERT_TRUE(Shown("LevelBrief"));
  EXPECT_TRUE(Shown("Scrim"));
  EXPECT_EQ(Run("click ActionControlsPanel/PunchBtn\n"), 1) << "the briefing's scrim keeps the controls";
  ASSERT_EQ(Run(Escape() + "expect-state timeScale 1\n"), 0) << err_.str();
  EXPECT_FALSE(Shown("LevelBrief"));
  EXPECT_FALSE(Shown("Scrim"));

  ASSERT_EQ(Run(Escape() + "expect-state gameManager.CurrentGameState GamePaused\n"), 0) << err_.str();
  EXPECT_TRUE(Shown("PauseScreen"));
  // The settings, saved, lead back to the paused level.
  ASSERT_EQ(Run("click OpenSettings\nframes 1\nslide MusicSlider 0.5\nclick SaveSettings\n"
                "frames 2\nexpect-state save.MusicVolume 0.5\n"),
            0)
      << err_.str();
  EXPECT_FALSE(Shown("SettingsScreen"));
  EXPECT_TRUE(Shown("PauseScreen"));
  EXPECT_LT(engine::Time::timeScale, 0.5f) << "still paused behind the pause screen";
  // Opened again, the settings show their panel, not an empty screen; Escape discards them.
  ASSERT_EQ(Run("click OpenSettings\nframes 1\n"), 0) << err_.str();
  EXPECT_TRUE(Shown("SettingsPanel"));
  ASSERT_EQ(Run(Escape()), 0) << err_.str();
  EXPECT_FALSE(Shown("SettingsScreen"));
  EXPECT_TRUE(Shown("PauseScreen"));

  ASSERT_EQ(Run(Escape() + "expect-state timeScale 1\nexpect-state gameManager.CurrentGameState GameResumed\n"), 0)
      << err_.str();
  EXPECT_FALSE(Shown("PauseScreen"));
  EXPECT_EQ(Run("click ActionControlsPanel/PunchBtn\n"), 0) << err_.str();
}

// The controller can hand the level to another hero at any moment; the one at the wheel or in the air
// leaves his car or his flight behind without bringing the level down.
TEST_F(GameplayHudTest, SwitchingHeroAtTheWheelKeepsTheLevelRunning) {
  Open(5);
  ASSERT_EQ(Run("click HideLevelBrief\nframes 2\nkey e down\nframes 2\nkey e up\nframes 2\n"), 0) << err_.str();
  ASSERT_TRUE(Shown("DriverControlsPanel")) << "at the wheel";
  Controller()->SwitchPlayer(2, true);
  ASSERT_EQ(Run("wait 1\nteleport hero objective\nframes 3\nstate\n"), 0) << err_.str();
  EXPECT_FALSE(LastState()["level"]["decided"].get<bool>());
}

TEST_F(GameplayHudTest, SwitchingHeroInFlightKeepsTheLevelRunning) {
  Open(7, 2);
  ASSERT_EQ(Run("click HideLevelBrief\nclick FlyActiveBtn\nhold Space 1\n"), 0) << err_.str();
  Controller()->SwitchPlayer(3, true);
  ASSERT_EQ(Run("wait 1\nteleport hero objective\nframes 3\nexpect-state level.hero \"Hero 3\"\n"), 0) << err_.str();
}

}  // namespace

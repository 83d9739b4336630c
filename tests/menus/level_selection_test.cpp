// The level selection: numbering, locks by progress and by the playable count, the highlight frame,
// the descriptions, and the one hand-over forward or back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"
#include "menus/theme.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

// Opens the level selection with chosen progress and project settings, presses its buttons, and
// checks the screen together with what it leaves in the session for the next scene. The helpers
// read through the fixture's levels on each call, so they follow the screen built last. Tests that
// need an altered screen register their own builder for LevelSelection before opening it, which
// changes the controller before it sets itself up.
class LevelSelectionTest : public FlowTest {
 protected:
  FGL_LevelSelection& Selection() const { return *levels.controller; }
  engine::Button& LevelButton(int level) const { return *levels.ButtonAt("LevelsPanel/" + std::to_string(level)); }
  engine::Text& Label(int level) const {
    return *LevelButton(level).gameObject()->GetComponentInChildren<engine::Text>(true);
  }
  engine::Transform* HighlightParent() const { return Selection().HighlightState->transform()->parent(); }
  // Opens the screen with this progress and these project settings.
  void OpenWith(bool lockLevels, int savedLevel, int playable) {
    // Settings and progress have to be in place before Open, because the screen works out its
    // locks and starting level as it opens.
    FGLSettings::Instance().LockLevels = lockLevels;
    FGLSettings::Instance().PlayableLevels = playable;
    LoadSave().Level = savedLevel;
    Open("LevelSelection");
  }
  FGL_SFXController* audio = nullptr;
};

TEST_F(LevelSelectionTest, ButtonsUnlockUpToTheReachedAndPlayableLevelsAndTheStartIsHighlighted) {
  struct Case {
    bool lock;
    int saved, playable;
    int reachable;  // buttons 1 … reachable are interactable
    int start;
  };
  // With locking on, both the last reachable button and the start are the smaller of saved and
  // playable: saved 15 with playable 10 gives 10. With locking off, saved progress plays no part:
  // saved 9 with playable 4 opens buttons 1 to 4 and starts at 1.
  const Case cases[] = {
      {true, 3, 10, 3, 3},     // the highest level reached is playable
      {true, 15, 10, 10, 10},  // progress beyond this build's levels starts at its last one
      {false, 1, 10, 10, 1},   // not locked: all playable, level 1 first
      {true, 8, 6, 6, 6},      // more buttons than playable levels
      {false, 9, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lock " + std::to_string(c.lock) + " saved " + std::to_string(c.saved) + " playable " +
                 std::to_string(c.playable));
    OpenWith(c.lock, c.saved, c.playable);
    ASSERT_EQ(Selection().LevelButtons.size(), 10u);
    for (int level = 1; level <= 10; ++level) {
      const bool reachable = level <= c.reachable;
      // The list counts from 0 and levels from 1, so level 3 must sit at index 2. Comparing
      // addresses proves that the list order matches the numbering.
      EXPECT_EQ(Selection().LevelButtons[static_cast<std::size_t>(level - 1)].get(), &LevelButton(level));
      EXPECT_EQ(LevelButton(level).IsInteractable(), reachable) << level;
      EXPECT_EQ(Label(level).enabled(), reachable) << level;  // a locked level hides its number
      EXPECT_EQ(Label(level).text, std::to_string(level));
    }
    EXPECT_EQ(Session().CurrentLevel, c.start);
    EXPECT_EQ(HighlightParent(), LevelButton(c.start).transform());
    EXPECT_TRUE(Selection().HighlightState->activeSelf());
    EXPECT_EQ(Selection().InfoText->text, DefaultLevelInfo()[static_cast<std::size_t>(c.start - 1)]);
  }
}

TEST_F(LevelSelectionTest, SelectingMovesTheFrameAndTheDescriptionAndKeepsTheOldButtonUsable) {
  // Created before the screen opens, so that the button press further down has a controller to
  // play its sound.
  audio = MakeController();
  OpenWith(true, 5, 10);
  auto* frame = static_cast<engine::RectTransform*>(Selection().HighlightState->transform());
  EXPECT_EQ(frame->offsetMin(), glm::vec2(-Selection().HighlightOffset));
  EXPECT_EQ(frame->offsetMax(), glm::vec2(Selection().HighlightOffset));
  EXPECT_EQ(analytics->Names(), std::vector<std::string>{"scene LevelSelection"});
  EXPECT_EQ(AdsShown("LevelSelection"), 1u);

  ASSERT_TRUE(levels.Press("LevelsPanel/2"));
  EXPECT_EQ(Session().CurrentLevel, 2);
  EXPECT_EQ(HighlightParent(), LevelButton(2).transform());
  // The frame now hangs under another button. Its offsets are relative to its parent, so they must
  // be the same as before for it to fit there.
  EXPECT_EQ(frame->offsetMin(), glm::vec2(-Selection().HighlightOffset));
  EXPECT_TRUE(LevelButton(5).IsInteractable());
  EXPECT_EQ(Selection().InfoText->text, DefaultLevelInfo()[1]);
  EXPECT_EQ(OneShot(audio), "ButtonPress");

  // A locked level cannot be chosen.
  ASSERT_TRUE(levels.Press("LevelsPanel/7"));
  EXPECT_EQ(Session().CurrentLevel, 2);
}

TEST_F(LevelSelectionTest, TooFewDescriptionsWarnOnEverySelectionAndKeepTheText) {
  LoadSave().Level = 4;
  engine::SceneManager::Register("LevelSelection", [this] {
    levels = BuildLevelSelectionScene();
    // Nine descriptions for ten buttons. The mismatch rules out the whole list: selecting level 3
    // below leaves the text alone, although a third description exists.
    levels.controller->LevelInfo.resize(9);
    levels.controller->InfoText->text = "Pick a level";
  });
  Open("LevelSelection");
  const std::string warning = "Forgeline: LevelInfo text string must be equal to the number of levels defined.";
  EXPECT_EQ(LogCount(warning), 11u);  // each of the ten buttons once, then the starting level
  EXPECT_EQ(Selection().InfoText->text, "Pick a level");
  ASSERT_TRUE(levels.Press("LevelsPanel/3"));
  EXPECT_EQ(LogCount(warning), 12u);
  EXPECT_EQ(Session().CurrentLevel, 3);
  EXPECT_EQ(Selection().InfoText->text, "Pick a level");
}

TEST_F(LevelSelectionTest, WithoutDynamicLabelsNoNumberIsShownAndWithoutInfoThePanelIsHidden) {
  engine::SceneManager::Register("LevelSelection", [this] {
    levels = BuildLevelSelectionScene();
    levels.controller->EnableDynamicLabels = false;
    levels.controller->EnableLevelInfo = false;
  });
  // Locking is off, so hidden labels can only come from the switched-off numbering; the check on
  // button 10 confirms that it is reachable.
  OpenWith(false, 1, 10);
  for (int level = 1; level <= 10; ++level) EXPECT_FALSE(Label(level).enabled()) << level;
  EXPECT_FALSE(Selection().InfoPanel->activeSelf());
  EXPECT_TRUE(LevelButton(10).IsInteractable());
}

TEST_F(LevelSelectionTest, PlayAndBackEachStartOneTransition) {
  struct Case {
    const char* press;
    bool viaLoading;
    const char* opened;
  };
  const Case cases[] = {{"NextButton", false, "PlayerSelection"},
                        {"NextButton", true, "LoadingScreen"},
                        {"BackButton", true, "MainMenu"}};
  for (const Case& c : cases) {
    OpenWith(true, 3, 10);
    // Set after the screen has opened, so the choice of route must be read when the button is
    // pressed.
    Selection().EnableLoadingScreen = c.viaLoading;
    // Level 2 differs from the starting level 3, so the session check at the end proves that the
    // player's choice is carried over.
    ASSERT_TRUE(levels.Press("LevelsPanel/2"));
    ASSERT_TRUE(levels.Press(c.press));
    // No frame passes between these presses, so the first one has to block the others itself. In
    // the last row Back comes first, and the Next after it must not redirect the transition.
    ASSERT_TRUE(levels.Press("NextButton"));
    ASSERT_TRUE(levels.Press("BackButton"));
    ASSERT_TRUE(StepUntilActive(c.opened, 2.0f)) << c.press;
    // Gives a wrongly accepted second press time to load its scene and appear in loads.
    StepSeconds(1.0f);
    EXPECT_EQ(loads, std::vector<std::string>{c.opened}) << c.press;
    EXPECT_EQ(Session().CurrentLevel, 2);
    if (std::string(c.press) == "NextButton") {
      EXPECT_EQ(Session().SessionStartScene, Scenes::LevelSelection);
      if (c.viaLoading) {
        EXPECT_EQ(Session().NextSceneToLoad, Scenes::PlayerSelection);
      }
    }
  }
}

TEST_F(LevelSelectionTest, AScreenMissingItsPanelsLogsAndStillHandsOver) {
  engine::SceneManager::Register("LevelSelection", [this] {
    levels = BuildLevelSelectionScene();
    levels.controller->LevelsPanel = nullptr;
    levels.controller->HighlightState = nullptr;
    levels.controller->InfoPanel = nullptr;
    levels.controller->InfoText = nullptr;
  });
  OpenWith(true, 2, 10);
  EXPECT_TRUE(LogHas("No LevelsPanel has been assigned to the level selection !"));
  EXPECT_TRUE(Selection().LevelButtons.empty());
  // Called directly because no level buttons were collected to press. It must set the level even
  // with no frame, panel or text to update.
  Selection().SelectLevel(2);
  EXPECT_EQ(Session().CurrentLevel, 2);
  ASSERT_TRUE(levels.Press("NextButton"));
  EXPECT_TRUE(StepUntilActive("PlayerSelection", 2.0f));
}

TEST_F(LevelSelectionTest, ATenfoldPanelNumbersAndLocksEveryButton) {
  engine::SceneManager::Register("LevelSelection", [this] {
    levels = BuildLevelSelectionScene();
    engine::Transform* panel = levels.controller->LevelsPanel->transform();
    for (int i = 0; i < 90; ++i) {
      // The new buttons join the ten already there, making 100, and must exist before the
      // controller collects them. They all get the same name and an empty label, so finding button
      // 42 by its number and reading "100" on the last one depends on the controller's numbering.
      Theme::Button("Level", "", panel, {glm::vec2(0.0f), glm::vec2(0.1f)}, levels.controller.get(), {});
    }
  });
  OpenWith(true, 42, 100);
  ASSERT_EQ(Selection().LevelButtons.size(), 100u);
  EXPECT_TRUE(LevelButton(42).IsInteractable());
  EXPECT_FALSE(LevelButton(43).IsInteractable());
  EXPECT_EQ(Label(100).text, "100");
  EXPECT_EQ(HighlightParent(), LevelButton(42).transform());
  EXPECT_EQ(Session().CurrentLevel, 42);
}

}  // namespace
}  // namespace flow_testing

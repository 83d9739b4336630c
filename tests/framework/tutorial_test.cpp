// The tutorial's queue: one instruction at a time, each control highlighted under the panel and put
// back, and one objective reported after the last press.

#include "framework/tutorial.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "tests/framework/session_fixture.h"

namespace {

using LumoraInteractive::Forgeline::GameTutorial;
using session_testing::RecordingController;
using session_testing::SessionTest;

// The fixture sets up a level with one objective left, so a finished tutorial can be seen as
// exactly one report. Make fills `controls` and `instructions` in step: index i of both belongs to
// the same entry. The helpers speak of entries by number from 1, as the object names do.
class TutorialTest : public SessionTest {
 protected:
  // The controller has to exist before InitializeGC, which connects the session object to it. With
  // Objectives at 1, a single report brings the count down to 0.
  void SetUp() override {
    SessionTest::SetUp();
    GameManager& gm = GameManager::Instance();
    controller = AddController();
    gm.InitializeGC();
    gm.Objectives = 1;
  }

  // A HUD with `n` controls in its bar, and a tutorial whose entry i points at control i with the
  // given queue ids; the instructions sit on the tutorial panel, each with its button.
  GameTutorial* Make(const std::vector<int>& ids, float timeScale = 1.0f, bool onPanel = true) {
    engine::World::BuildScope build(engine_->world());
    engine::GameObject* hud = engine::GameObject::CreateWith<engine::RectTransform>("HUD");
    hud->AddComponent<engine::Canvas>();
    bar = engine::ui_builder::Element("HUDBar", hud->transform(), glm::vec2(0.0f, 0.9f), glm::vec2(1.0f))->transform();
    panel = engine::ui_builder::Element("TutorialPanel", hud->transform(), glm::vec2(0.0f), glm::vec2(1.0f));
    auto* tutorial = engine::GameObject::Create("Tutorial")->AddComponent<GameTutorial>();
    tutorial->TutorialPanel = panel;
    tutorial->TimeScale = timeScale;
    for (std::size_t i = 0; i < ids.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      // Each control takes a tenth of the bar's width: entry 1 spans 0.0 to 0.1 and entry 3 spans
      // 0.2 to 0.3. More than ten entries would run past the bar's right edge.
      engine::Button* control = engine::ui_builder::TextButton(
          "Control " + n, bar, glm::vec2(0.1f * static_cast<float>(i), 0.0f),
          glm::vec2(0.1f * static_cast<float>(i + 1), 1.0f), glm::vec4(1.0f), n, 12, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
      // Off the panel, an instruction does not vanish when the panel is hidden, so its button
      // stays within reach during the wait for the next one.
      engine::GameObject* instruction = engine::ui_builder::Element(
          "Instruction " + n, onPanel ? panel->transform() : hud->transform(), glm::vec2(0.3f), glm::vec2(0.7f));
      engine::ui_builder::TextButton("OK", instruction->transform(), glm::vec2(0.4f, 0.0f), glm::vec2(0.6f, 0.2f),
                                     glm::vec4(1.0f), "OK", 12, glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
      controls.push_back(control->transform());
      instructions.push_back(instruction);
      tutorial->Instructions.push_back({ids[i], instruction, control->transform(), nullptr});
    }
    return tutorial;
  }

  // The hierarchy's state is asked for, not the object's own flag: an instruction left active
  // under a hidden panel counts as not shown.
  [[nodiscard]] std::vector<int> ShownEntries() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < instructions.size(); ++i) {
      if (instructions[i]->activeInHierarchy()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  // A control counts as highlighted while the panel is its parent, since the tutorial highlights
  // by moving it there from the bar.
  [[nodiscard]] std::vector<int> HighlightedEntries() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < controls.size(); ++i) {
      if (controls[i]->parent() == panel->transform()) out.push_back(static_cast<int>(i) + 1);
    }
    return out;
  }
  // Click is called on the component itself, with no pointer involved, so a test can also press an
  // instruction that is no longer on screen. Entries count from 1; 0 would index before the start
  // of the list.
  void PressShown(std::size_t entry) {
    instructions[entry - 1]->transform()->Find("OK")->gameObject()->GetComponent<engine::Button>()->Click();
  }
  void ExpectAllBack() const {
    for (const engine::Transform* c : controls) EXPECT_EQ(c->parent(), bar);
  }

  RecordingController* controller = nullptr;
  engine::Transform* bar = nullptr;
  engine::GameObject* panel = nullptr;
  std::vector<engine::Transform*> controls;
  std::vector<engine::GameObject*> instructions;
};

TEST_F(TutorialTest, ThreeInstructionsThenOneObjective) {
  Make({1, 2, 3}, 0.5f);
  Step();  // Start: nothing shows before the delay
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(ShownEntries().empty());

  for (std::size_t entry = 1; entry <= 3; ++entry) {
    SCOPED_TRACE(entry);
    // The two waits bracket the delay of one second: nothing after 0.9 s, the entry after 1.05 s.
    // The press below puts the time scale back to 1, so the next round's wait runs at normal
    // speed.
    StepSeconds(0.9f);
    EXPECT_TRUE(ShownEntries().empty());
    StepSeconds(0.15f);
    EXPECT_EQ(ShownEntries(), std::vector<int>{static_cast<int>(entry)});
    EXPECT_EQ(HighlightedEntries(), std::vector<int>{static_cast<int>(entry)});
    EXPECT_EQ(controls[entry - 1]->GetSiblingIndex(), panel->transform()->childCount() - 1) << "drawn above";
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.5f);
    PressShown(entry);
    PressShown(entry);  // a double tap neither skips an entry nor reports twice
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_FALSE(panel->activeSelf());
    ExpectAllBack();
    EXPECT_EQ(controller->statusChecks.size(), entry == 3 ? 1u : 0u);
  }
  // Three more seconds leave room for a late second report. The list must still hold a single 0,
  // and the count must have gone from 1 to 0, not below.
  StepSeconds(3.0f);
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
}

// Instructions that are not on the panel stay pressable while the next one is on its way.
TEST_F(TutorialTest, PressesWhileTheNextIsComingAreIgnored) {
  Make({1, 2}, 1.0f, /*onPanel=*/false);
  StepSeconds(1.05f);
  PressShown(1);
  // If either of these extra presses counted, the queue would already be past entry 2 when the
  // wait ends.
  PressShown(1);
  PressShown(1);
  StepSeconds(1.05f);
  EXPECT_EQ(ShownEntries(), std::vector<int>{2});
  PressShown(2);
  PressShown(2);
  StepSeconds(1.05f);
  // The last entry is pressed twice at once and again after a full delay, so neither a quick
  // repeat nor a late one may add a second report.
  PressShown(2);
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
}

TEST_F(TutorialTest, EmptyQueueReportsAtStart) {
  Make({});
  Step();
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
}

TEST_F(TutorialTest, EntriesShowByQueueId) {
  // Two entries share id 1, so they show together, and one press puts both controls back. The
  // queue then looks for id 2 and finds none; the entry with id 5 does not move up to fill the
  // gap.
  Make({1, 1, 5});
  StepSeconds(1.05f);
  EXPECT_EQ(ShownEntries(), (std::vector<int>{1, 2}));
  EXPECT_EQ(HighlightedEntries(), (std::vector<int>{1, 2}));
  PressShown(1);
  ExpectAllBack();
  StepSeconds(1.05f);
  EXPECT_TRUE(ShownEntries().empty());  // nothing numbered 2
}

TEST_F(TutorialTest, SpecifyIndexNumbersTheQueue) {
  // Equal ids on purpose: afterwards each id must come from the position in the list, index 0
  // giving 1 and index 2 giving 3.
  GameTutorial* tutorial = Make({7, 7, 7});
  tutorial->SpecifyIndex();
  EXPECT_EQ(tutorial->Instructions[0].QueueID, 1);
  EXPECT_EQ(tutorial->Instructions[2].QueueID, 3);
}

TEST_F(TutorialTest, TutorialDestroyedWhileWaitingStopsQuietly) {
  GameTutorial* tutorial = Make({1, 2});
  Step();
  engine::Destroy(tutorial->gameObject());
  // Two seconds are twice the delay, so a wait that outlived its component would have shown entry
  // 1 by now.
  StepSeconds(2.0f);
  EXPECT_TRUE(ShownEntries().empty());
  EXPECT_TRUE(controller->statusChecks.empty());
}

}  // namespace

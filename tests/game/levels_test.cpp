// The ten levels and the survival level of the game's gameplay scene, each reached and won (or lost)
// by a script through the automation interface, as a player would play them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/save_data.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/levels.h"
#include "gameplay/character_health.h"
#include "gameplay/ui_manager.h"
#include "platform/action_controller/action_camera.h"
#include "platform/controls/control_input.h"
#include "tests/game/game_scene_fixture.h"

namespace {

using game_testing::GameSceneTest;
namespace FG = LumoraInteractive::Forgeline;

class LevelsTest : public GameSceneTest {
 protected:
  [[nodiscard]] static int Coins() { return FG::SaveData::Instance->Coins; }
  [[nodiscard]] static int SavedLevel() { return FG::SaveData::Instance->Level; }

  // Fights every enemy of the current objective with punch combos, standing in front of each in turn.
  void FightCurrentObjective() {
    for (int round = 0; round < 12; ++round) {
      engine::GameObject* group = game::automation::ScriptRunner::Resolve("objective");
      if (group == nullptr) return;
      engine::GameObject* enemy = nullptr;
      for (int i = 0; i < group->transform()->childCount(); ++i) {
        engine::GameObject* child = group->transform()->GetChild(i)->gameObject();
        if (child->IsAlive() && child->CompareTag("Enemy")) {
          enemy = child;
          break;
        }
      }
      if (enemy == nullptr) return;
      engine::GameObject* hero = Hero();
      ASSERT_NE(hero, nullptr);
      const glm::vec3 at = enemy->transform()->position();
      hero->transform()->SetPosition(at + glm::vec3(0.0f, 0.0f, -1.1f));
      hero->transform()->SetEulerAngles(glm::vec3(0.0f, 0.0f, 0.0f));  // facing +Z, at the enemy
      for (int hit = 0; hit < 8 && enemy->IsAlive(); ++hit) {
        ASSERT_EQ(Run("click ActionControlsPanel/PunchBtn\nclick ActionControlsPanel/PunchBtn\nwait 0.35"), 0)
            << err_.str();
      }
      EXPECT_FALSE(enemy->IsAlive()) << enemy->name << " is still standing";
    }
  }
};

TEST_F(LevelsTest, TrainingDayTeachesTheHudThenAWalkInTheParkWinsIt) {
  Open(1);
  ASSERT_EQ(Run("expect-state level.TotalObjectives 2\n"
                "expect-state gameManager.CurrentGameState GamePaused   # the briefing\n"
                "click HideLevelBrief\n"
                "wait 1\n"
                "state\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "TutorialPanel")) << LastState()["panels"].dump();
  // Seven tips, each acknowledged; the highlighted control sits on the overlay meanwhile.
  for (int tip = 1; tip <= 7; ++tip) {
    ASSERT_EQ(Run("click GotIt\nwait 1\n"), 0) << "tip " << tip << ": " << err_.str();
  }
  ASSERT_EQ(Run("expect-state level.CompletedObjectives 1\n"
                "teleport hero objective\nframes 3\n"
                "expect-state level.decided true\n"
                "wait 3\n"
                "state\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "LevelComplete")) << LastState()["panels"].dump();
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Coins(), 50);
}

}  // namespace

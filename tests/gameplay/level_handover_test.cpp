/*
 * Runs the real level controller with this game's HUD and heroes, to check what passes between
 * them: the chosen hero to the HUD, and defeats, reached points and the hero's death back to the
 * level's state. The scene is swapped in during the build, before the controller's own set-up
 * places the hero, so the tests start with the handover done.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/character_health.h"
#include "gameplay/objective_manager.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/prefabs/city_prefab.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "gameplay/ui_manager.h"
#include "tests/framework/level_fixture.h"
#include "tests/gameplay/level_scene.h"

namespace {

using level_testing::GameplayScene;
using level_testing::LevelTest;

// The example gameplay scene with this game's HUD and heroes in it: the level controller places the
// chosen hero and hands it to the HUD at set-up.
class LevelHandoverTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    // The callback runs inside the scene build and replaces the example players; the steps after
    // it let set-up finish.
    Build({}, [this](GameplayScene& scene) { hud = gameplay_testing::AddCityHudAndHeroes(scene); });
    Step(3);
  }
  // Heroes count from 1 and the list from 0, so Hero(1) is players[0].
  [[nodiscard]] engine::GameObject* Hero(int n) const { return scene.players[static_cast<std::size_t>(n - 1)].get(); }
  gameplay_prefabs::Hud hud;
};

TEST_F(LevelHandoverTest, TheChosenHeroIsTheOneTheHudDrives) {
  engine::GameObject* hero = Hero(1);
  EXPECT_EQ(hud.manager->Anim.get(), hero->GetComponent<engine::Animator>());
  EXPECT_EQ(hud.manager->playerRigidbody.get(), hero->GetComponent<engine::Rigidbody>());
  EXPECT_NEAR(hero->transform()->position().x, 100.0f, 0.01f) << "on level 1's spawn point";
  ASSERT_TRUE(hud.Press("NotFlyBtns/FlyActiveBtn"));
  StepSeconds(1.0f);
  EXPECT_GT(hero->transform()->position().y, 2.0f);
  EXPECT_EQ(hero->GetComponent<engine::Rigidbody>()->mass, 80.0f);
}

TEST_F(LevelHandoverTest, DefeatedEnemiesCompleteTheObjective) {
  auto* objective = engine::GameObject::Create("Gang")->AddComponent<ObjectiveManager>();
  objective->totalEnemies = 2;
  for (int i = 0; i < 2; ++i) {
    gameplay_prefabs::EnemyOptions options;
    options.position = glm::vec3(100.0f + 3.0f * static_cast<float>(i), 0.0f, 40.0f);
    options.objective = objective;
    engine::GameObject* enemy = gameplay_prefabs::BuildEnemy(options);
    enemy->GetComponent<CharacterHealth>()->Damage(100);
    // Each enemy is beaten before the next is built. The total goes 2, 1, 0, and the objective
    // completes once, on the second.
    Step();
  }
  EXPECT_EQ(GC().CompletedObjectives, 1);
}

TEST_F(LevelHandoverTest, AReachedObjectivePointReportsAndStartsTheClock) {
  auto* objective = engine::GameObject::Create("Point")->AddComponent<ObjectiveManager>();
  engine::GameObject* raceStarts = engine::GameObject::Create("RaceStarts");
  hud.manager->RaceTriggerManager = raceStarts;
  // Checked beforehand, so a clock found running below was started by EventTrigger.
  EXPECT_FALSE(GC().IsInvoking(&LumoraInteractive::Forgeline::FGL_GameController::GameTimer));
  objective->EventTrigger();
  EXPECT_EQ(GC().CompletedObjectives, 1);
  EXPECT_FALSE(raceStarts->activeSelf());
  EXPECT_TRUE(GC().IsInvoking(&LumoraInteractive::Forgeline::FGL_GameController::GameTimer));
}

TEST_F(LevelHandoverTest, TheHerosDeathLosesTheLevelOnce) {
  engine::GameObject* hero = Hero(1);
  hero->GetComponent<CharacterHealth>()->Damage(120);
  Step();
  EXPECT_TRUE(GC().IsLevelDecided());
  EXPECT_EQ(Session().CurrentGameState, LumoraInteractive::Forgeline::GameState::GameLoose);
  EXPECT_FALSE(scene.players[0]);
  // No such warning in the log means the loss was reported a single time.
  EXPECT_EQ(LogCount("Game loose is being called multiple times !"), 0u);
}

}  // namespace

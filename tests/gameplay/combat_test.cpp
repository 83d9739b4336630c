/*
 * Plays out fights between the hero and enemies by pressing HUD buttons, moving objects and
 * dealing damage directly, then reads back health, animator flags, the objective's count and the
 * status calls recorded by the fixture's controller. Positions are set by hand, so a few steps
 * must run before contact, stance or shooting can answer. The pending punch lives in static
 * UiManager flags, while the enemies of a test share one objective, so the order of calls inside a
 * test decides the expected numbers.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/ui/image.h"
#include "gameplay/combat.h"
#include "gameplay/objective_manager.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using gameplay_prefabs::EnemyKind;
using gameplay_prefabs::EnemyOptions;
using gameplay_testing::GameplayTest;

class CombatTest : public GameplayTest {
 protected:
  // An enemy far off, out of everyone's reach until moved.
  engine::GameObject* Enemy(EnemyKind kind, glm::vec3 at = glm::vec3(0.0f, 0.0f, 60.0f), const char* name = "Enemy") {
    // Yaw 180 turns the enemy towards -Z, where the hero stands at the origin. The shared
    // objective goes in with the options, so SetUp must have created it before an enemy is built.
    EnemyOptions options;
    options.kind = kind;
    options.position = at;
    options.yaw = 180.0f;
    options.name = name;
    options.objective = objective;
    return gameplay_prefabs::BuildEnemy(options);
  }
  static float HealthOf(engine::GameObject* go) { return go->GetComponent<CharacterHealth>()->currentHealth(); }
  static void Place(engine::GameObject* go, glm::vec3 at) { go->transform()->SetPosition(at); }
  void Punch() {
    // The 0.3 s wait keeps two calls in a row from counting as a combo: the first test calls this
    // twice and expects a loss of 10, not 25.
    hud.Press("ActionControlsPanel/PunchBtn");
    StepSeconds(0.3f);
  }
  void DoublePunch() {
    // Presses 0.1 s apart make the combo, which costs an enemy 25 where a single punch costs 10.
    hud.Press("ActionControlsPanel/PunchBtn");
    StepSeconds(0.1f);
    hud.Press("ActionControlsPanel/PunchBtn");
    StepSeconds(0.2f);
  }

  void SetUp() override {
    GameplayTest::SetUp();
    objective = engine::GameObject::Create("Objective")->AddComponent<ObjectiveManager>();
    // With two enemies, one defeat leaves 1 and decides nothing; the second brings 0 and the
    // status check.
    objective->totalEnemies = 2;
  }
  engine::Ref<ObjectiveManager> objective;
};

TEST_F(CombatTest, APendingPunchLandsOnceOnTheFirstEnemyThatComesInReach) {
  engine::GameObject* first = Enemy(EnemyKind::Shooter, glm::vec3(0.0f, 0.0f, 60.0f), "First");
  engine::GameObject* second = Enemy(EnemyKind::Shooter, glm::vec3(5.0f, 0.0f, 60.0f), "Second");
  Punch();
  Punch();  // a second press before anyone is in reach adds nothing
  StepSeconds(0.5f);
  ASSERT_TRUE(UiManager::playerIsHitting);
  EXPECT_EQ(HealthOf(first), 100.0f);

  // One metre ahead of the hero is in reach, so the waiting punch lands, takes 10 and clears the
  // flag.
  Place(first, glm::vec3(0.0f, 0.0f, 1.0f));
  Step(2);
  EXPECT_EQ(HealthOf(first), 90.0f);
  EXPECT_FALSE(UiManager::playerIsHitting);
  // The second enemy arrives after the punch is spent, so half a second in reach must cost it
  // nothing.
  Place(second, glm::vec3(0.4f, 0.0f, 1.0f));
  StepSeconds(0.5f);
  EXPECT_EQ(HealthOf(first), 90.0f) << "still in reach, not struck again";
  EXPECT_EQ(HealthOf(second), 100.0f);

  DoublePunch();
  Step(2);
  // Either enemy may take the combo, so their losses are summed: 10 from the punch plus 25 gives
  // 35. A combo striking both would give 60.
  const float lost = (100.0f - HealthOf(first)) + (100.0f - HealthOf(second));
  EXPECT_EQ(lost, 10.0f + 25.0f) << "the combo struck one of them once";
  EXPECT_FALSE(UiManager::hitIsCombo);
}

TEST_F(CombatTest, TheHerosStanceFollowsEnemiesInReach) {
  engine::GameObject* enemy = Enemy(EnemyKind::Shooter);
  Place(enemy, glm::vec3(0.0f, 0.0f, 1.0f));
  Step(2);
  EXPECT_TRUE(heroAnim()->GetBool("FightMode"));
  Place(enemy, glm::vec3(0.0f, 0.0f, 40.0f));
  Step(2);
  EXPECT_FALSE(heroAnim()->GetBool("FightMode"));
}

TEST_F(CombatTest, AnEnemyKnockedOutIsDestroyedAndCountedOnce) {
  engine::GameObject* enemy = Enemy(EnemyKind::Melee);
  engine::Ref<engine::GameObject> ref = enemy;
  CharacterHealth* health = enemy->GetComponent<CharacterHealth>();
  // 100 falls to 40, then the second blow kills. If the third counted as another defeat, the total
  // would drop to 0 instead of 1.
  health->Damage(60);
  health->Damage(60);
  health->Damage(60);  // the same step: already dead
  EXPECT_FALSE(ref);
  EXPECT_EQ(objective->totalEnemies, 1);
  EXPECT_TRUE(controller->statusChecks.empty()) << "one of two defeated";
  Enemy(EnemyKind::Melee)->GetComponent<CharacterHealth>()->Damage(100);
  EXPECT_EQ(objective->totalEnemies, 0);
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
}

TEST_F(CombatTest, LeavingAndReenteringTheFightZoneRunsOneAttackCycle) {
  // A fixed seed makes random choices repeat from run to run.
  engine::Random::InitState(7);
  engine::GameObject* enemy = Enemy(EnemyKind::Melee, glm::vec3(0.0f, 0.0f, 20.0f));
  EnemyFight* fight = enemy->GetComponentInChildren<EnemyFight>();
  engine::Animator* anim = enemy->GetComponent<engine::Animator>();

  // The hero stands 1.2 m from the enemy, on its -Z side, hence the expected yaw of 180.
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 18.8f));
  StepSeconds(0.5f);
  EXPECT_TRUE(anim->GetBool("FightMood"));
  EXPECT_TRUE(fight->isFighting());
  EXPECT_NEAR(enemy->transform()->eulerAngles().y, 180.0f, 1.0f) << "faces the hero";
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 10.0f));
  StepSeconds(0.3f);
  EXPECT_FALSE(anim->GetBool("FightMood"));
  EXPECT_FALSE(fight->isFighting());
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 18.8f));
  StepSeconds(0.2f);
  // A cycle left over from the first visit would show up here or push the later count above three.
  const int before = fight->actionsDone();
  EXPECT_EQ(before, 0) << "nothing before the first second";
  // This ends 5.7 s after the re-entry, past the action at 5 s and short of one at 7 s.
  StepSeconds(5.5f);  // actions at 1, 3 and 5 seconds after the re-entry
  EXPECT_EQ(fight->actionsDone(), 3);
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 5.0f));
  StepSeconds(0.2f);
  const int left = fight->actionsDone();
  StepSeconds(5.0f);
  EXPECT_EQ(fight->actionsDone(), left) << "no attacks once the hero has gone";
}

TEST_F(CombatTest, EnemyAttacksWearTheHeroDown) {
  engine::Random::InitState(3);
  engine::GameObject* enemy = Enemy(EnemyKind::Melee, glm::vec3(0.0f, 0.0f, 1.2f));
  (void)enemy;
  StepSeconds(40.0f);
  // The hero may die within 40 s. Its reference is then empty and heroHealth() can't be called, so
  // the health is taken as 0.
  const float health = hero ? heroHealth()->currentHealth() : 0.0f;
  EXPECT_LT(health, 100.0f);
  EXPECT_NEAR(hud.healthBar->fillAmount(), std::max(0.0f, health / 100.0f), 1e-5f);
}

TEST_F(CombatTest, AShootersRayDamagesAnotherEnemyInTheWay) {
  // Shooter, bystander and hero stand in line at z 12, 6 and 0, so the ray meets the bystander
  // first.
  engine::GameObject* shooter = Enemy(EnemyKind::Shooter, glm::vec3(0.0f, 0.0f, 12.0f), "Shooter");
  engine::GameObject* inTheWay = Enemy(EnemyKind::Shooter, glm::vec3(0.0f, 0.0f, 6.0f), "InTheWay");
  inTheWay->GetComponentInChildren<EnemyShoot>()->gameObject()->SetActive(false);  // a bystander
  (void)shooter;
  Step(2);  // the hero is inside the shooter's zone from the start
  EXPECT_EQ(HealthOf(inTheWay), 92.0f);
  EXPECT_EQ(heroHealth()->currentHealth(), 100.0f);
  // Long enough for one more shot of 8 and too short for two: 92 becomes 84.
  StepSeconds(1.6f);  // one reload later
  EXPECT_EQ(HealthOf(inTheWay), 84.0f);
}

TEST_F(CombatTest, AShooterStopsWhenTheHeroLeaves) {
  engine::GameObject* shooter = Enemy(EnemyKind::Shooter, glm::vec3(0.0f, 0.0f, 10.0f), "Shooter");
  Step(2);
  EXPECT_EQ(heroHealth()->currentHealth(), 92.0f);
  EXPECT_TRUE(shooter->GetComponent<engine::Animator>()->GetBool("ShootingMode"));
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 40.0f));
  StepSeconds(5.0f);
  EXPECT_EQ(heroHealth()->currentHealth(), 92.0f);
  EXPECT_FALSE(shooter->GetComponent<engine::Animator>()->GetBool("ShootingMode"));
  Place(hero.get(), glm::vec3(0.0f, 0.0f, 0.0f));
  // Two frames are far less than a reload, so the loss of another 8 comes from the return itself.
  Step(2);
  EXPECT_EQ(heroHealth()->currentHealth(), 84.0f) << "coming back draws a shot at once";
}

TEST_F(CombatTest, TheHerosDeathIsReportedOnceAndTheHeroDestroyed) {
  heroHealth()->Damage(30);
  EXPECT_FLOAT_EQ(hud.healthBar->fillAmount(), 0.7f);
  // Damage runs past zero, 70 - 80, yet the bar must stop at 0.
  heroHealth()->Damage(80);
  EXPECT_FALSE(hero);
  EXPECT_TRUE(UiManager::GameIsOver);
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
  EXPECT_FLOAT_EQ(hud.healthBar->fillAmount(), 0.0f);
  Step(3);
}

TEST_F(CombatTest, AHeroAlreadyLostIsNotDestroyedAgain) {
  // The loss is already decided with reason 1, so the death that follows must not add a second
  // report.
  ui()->GameLoose(1);  // the clock ran out
  heroHealth()->Damage(500);
  EXPECT_TRUE(hero) << "not destroyed";
  EXPECT_EQ(controller->statusChecks, std::vector<int>{1});
  Enemy(EnemyKind::Melee)->GetComponent<CharacterHealth>()->Damage(100);
  EXPECT_EQ(objective->totalEnemies, 1) << "an enemy's defeat still counts after the loss";
}

TEST_F(CombatTest, ADeadlyZoneInReachLeavesForTheLoadingScreenOnce) {
  int loads = 0;
  engine::SceneManager::Register("LoadingScreen", [&loads] { ++loads; });
  engine::GameObject* zone = engine::GameObject::Create("Water");
  zone->tag = "Dead";
  // The 4 m box reaches from z -1 to 3 and so covers the hero at the origin. Contact lasts through
  // the steps, but the load must happen once.
  zone->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 1.0f));
  auto* box = zone->AddComponent<engine::BoxCollider>();
  box->SetIsTrigger(true);
  box->SetSize(glm::vec3(4.0f));
  Step(5);
  EXPECT_EQ(loads, 1);
}

}  // namespace

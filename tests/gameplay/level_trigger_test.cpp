/*
 * Checks which arrivals a trigger volume accepts: the hero in a car, the hero himself, or neither,
 * with a prompt shown when he comes the wrong way. A test picks its player through BuildScene,
 * places a volume beside the hero and teleports hero or car in and out of it. Results are read
 * from the controller's completed objectives, the HUD panels, the minimap marker and the level
 * clock. Positions are measured from where the hero is now, so moves must be made in the order
 * written.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "gameplay/car_set_animation_fix.h"
#include "gameplay/fly_btn_enabler.h"
#include "gameplay/home.h"
#include "gameplay/level_trigger.h"
#include "gameplay/objective_manager.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/prefabs/city_prefab.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "gameplay/ui_manager.h"
#include "platform/minimap/minimap.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/vehicle_driver.h"
#include "tests/framework/level_fixture.h"
#include "tests/gameplay/level_scene.h"

namespace {

using level_testing::GameplayScene;
using level_testing::LevelTest;
using LumoraInteractive::Forgeline::FGL_GameController;

// The example gameplay scene with this game's HUD and heroes, the fly button carrying its enabler,
// and the chosen hero on level 1's spawn point.
class LevelTriggerTest : public LevelTest {
 protected:
  void BuildScene(int player) {
    // The choice of player has to be stored before Build, since the controller's set-up places the
    // chosen hero from it.
    Save().PlayerId = player;
    Session().CurrentPlayer = player;
    Session().SessionStartScene = level_testing::Scenes::PlayerSelection;
    Build({}, [this](GameplayScene& built) {
      hud = gameplay_testing::AddCityHudAndHeroes(built);
      hud.Object("NotFlyBtns/FlyActiveBtn")->AddComponent<FlyBtnEnabler>();
    });
    Step(3);
    // The chosen hero is recognised as the player left active in the scene.
    for (const auto& p : scene.players) {
      if (p && p->activeInHierarchy()) hero = p;
    }
    ASSERT_TRUE(hero);
    objective = engine::GameObject::Create("Objective")->AddComponent<ObjectiveManager>();
  }

  // A static objective volume 20 m beside the hero, with its minimap marker.
  LevelTrigger* Trigger(bool vehicleMission, bool flyMission) {
    engine::GameObject* go = engine::GameObject::Create("ObjectivePoint");
    go->transform()->SetPosition(Beside(20.0f));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(glm::vec3(6.0f, 4.0f, 6.0f));
    // Raising the centre by half the height makes the 4 m volume stand on the ground instead of
    // sinking half into it.
    box->SetCenter(glm::vec3(0.0f, 2.0f, 0.0f));
    box->SetIsTrigger(true);
    go->AddComponent<platform::minimap::MapItem>();
    auto* trigger = go->AddComponent<LevelTrigger>();
    trigger->objManager = objective;
    trigger->isVechicalMission = vehicleMission;
    trigger->isflyMission = flyMission;
    return trigger;
  }
  [[nodiscard]] glm::vec3 Beside(float metres) const {
    // Drops the height and counts from the hero's present place: after a teleport to the trigger
    // at +20, Beside(-20) is the starting point again.
    return hero->transform()->position() * glm::vec3(1, 0, 1) + glm::vec3(metres, 0.0f, 0.0f);
  }
  engine::GameObject* HeroInACar() {
    platform::vehicle_kit::CarOptions options;
    // On the opposite side from the volumes, so getting in does not touch one.
    options.position = Beside(-8.0f);
    engine::GameObject* car = platform::vehicle_kit::BuildCar(options);
    Step();
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(hero->GetComponent<platform::vehicle_kit::VehicleDriver>()->EnterVehicle(
        car->GetComponent<platform::vehicle_kit::Car>()));
    Step();
    return car;
  }
  void Teleport(engine::GameObject* what, glm::vec3 at) {
    what->transform()->SetPosition(at);
    // Setting a position reports nothing by itself; the steps let physics notice the overlap and
    // the trigger react.
    Step(2);
  }
  [[nodiscard]] bool Prompt(const char* path) const {
    engine::GameObject* go = hud.Object(path);
    return go != nullptr && go->activeInHierarchy();
  }
  // The clock is a scheduled call to GameTimer, so it runs for as long as that call is pending.
  [[nodiscard]] bool ClockRunning() const { return GC().IsInvoking(&FGL_GameController::GameTimer); }

  gameplay_prefabs::Hud hud;
  engine::Ref<engine::GameObject> hero;
  engine::Ref<ObjectiveManager> objective;
};

TEST_F(LevelTriggerTest, AVehicleMissionOnFootPromptsInTheHerosCarReportsOnce) {
  BuildScene(1);
  LevelTrigger* trigger = Trigger(true, false);
  auto* marker = trigger->GetComponent<platform::minimap::MapItem>();
  Teleport(hero.get(), trigger->transform()->position());
  EXPECT_TRUE(Prompt("GetVehiclePanel"));
  EXPECT_EQ(GC().CompletedObjectives, 0);
  EXPECT_FALSE(marker->removed());
  EXPECT_FALSE(ClockRunning());
  Teleport(hero.get(), Beside(-20.0f));
  // Hidden by hand, so that finding it shown later would mean the arrival by car had prompted
  // again.
  hud.Object("GetVehiclePanel")->SetActive(false);

  engine::GameObject* car = HeroInACar();
  Teleport(car, trigger->transform()->position());
  EXPECT_EQ(GC().CompletedObjectives, 1) << "one objective, however many parts of the car and hero come in";
  EXPECT_TRUE(marker->removed());
  EXPECT_TRUE(ClockRunning());
  EXPECT_FALSE(Prompt("GetVehiclePanel")) << "the hero's own reach zone is no arrival on foot";
  EXPECT_TRUE(trigger->gameObject()->activeSelf()) << "hiding it is the level controller's";
}

TEST_F(LevelTriggerTest, AFlyMissionWantsTheHeroHimself) {
  // Player 2 is the hero that can fly, as FlyButtonTest checks.
  BuildScene(2);
  LevelTrigger* trigger = Trigger(false, true);
  engine::GameObject* car = HeroInACar();
  Teleport(car, trigger->transform()->position());
  EXPECT_TRUE(Prompt("GetSuperHeroPanel"));
  EXPECT_EQ(GC().CompletedObjectives, 0);
  Teleport(car, Beside(-40.0f));  // out of the volume, so the hero does not step out into it
  hero->GetComponent<platform::vehicle_kit::VehicleDriver>()->ExitVehicle();
  Step(2);
  // Moved clear first, so that the next teleport is a fresh arrival on foot.
  Teleport(hero.get(), Beside(-20.0f));
  hud.Object("GetSuperHeroPanel")->SetActive(false);

  Teleport(hero.get(), trigger->transform()->position() + glm::vec3(0, 0.1f, 0));
  EXPECT_EQ(GC().CompletedObjectives, 1);
  EXPECT_FALSE(Prompt("GetSuperHeroPanel"));
}

TEST_F(LevelTriggerTest, AnOrdinaryTriggerIgnoresCarsAndReportsEveryArrival) {
  BuildScene(1);
  LevelTrigger* trigger = Trigger(false, false);
  engine::GameObject* car = HeroInACar();
  Teleport(car, trigger->transform()->position());
  EXPECT_EQ(GC().CompletedObjectives, 0);
  // With neither mission flag set, a car is passed over in silence: no count and no prompt.
  EXPECT_FALSE(Prompt("GetSuperHeroPanel") || Prompt("GetVehiclePanel"));
  Teleport(car, Beside(-40.0f));  // out of the volume, so the hero does not step out into it
  hero->GetComponent<platform::vehicle_kit::VehicleDriver>()->ExitVehicle();
  Step(2);
  // Going out and in twice gives two arrivals and two reports, unlike the vehicle mission, which
  // reports once.
  for (int i = 0; i < 2; ++i) {
    Teleport(hero.get(), Beside(-20.0f));
    Teleport(hero.get(), trigger->transform()->position() + glm::vec3(0, 0.1f, 0));
  }
  EXPECT_EQ(GC().CompletedObjectives, 2);
}

TEST_F(LevelTriggerTest, ThreeEnemiesReportOnTheThirdDefeat) {
  BuildScene(1);
  objective->totalEnemies = 3;
  // The count runs 3, 2, 1, 0, so the first report comes with the third call. A fourth call
  // reports again, hence the 2.
  for (int expected : {0, 0, 1, 2}) {
    objective->Dead();
    EXPECT_EQ(GC().CompletedObjectives, expected);
  }
}

// Takes the player number as its parameter, so the same check runs for the hero that flies and the
// one that doesn't.
class FlyButtonTest : public LevelTriggerTest, public testing::WithParamInterface<int> {};

TEST_P(FlyButtonTest, ShownOnlyForAHeroThatFlies) {
  const int player = GetParam();
  BuildScene(player);
  EXPECT_EQ(Save().CanFly, player == 2);
  EXPECT_EQ(Prompt("NotFlyBtns/FlyActiveBtn"), player == 2);
}

INSTANTIATE_TEST_SUITE_P(Players, FlyButtonTest, testing::Values(1, 2));

TEST_F(LevelTriggerTest, HomeTakesTheHeroStraightToPlayerSelection) {
  BuildScene(1);
  engine::SceneManager::Register("PlayerSelection", [] { engine::GameObject::Create("PlayerSelectionMarker"); });
  engine::GameObject* home = engine::GameObject::Create("Home");
  home->transform()->SetPosition(Beside(15.0f));
  auto* box = home->AddComponent<engine::BoxCollider>();
  box->SetSize(glm::vec3(4.0f));
  box->SetIsTrigger(true);
  home->AddComponent<Home>();
  engine::GameObject* car = HeroInACar();
  Teleport(car, home->transform()->position());
  EXPECT_EQ(engine::GameObject::Find("PlayerSelectionMarker"), nullptr) << "in a car: not the hero";
  Teleport(car, Beside(-40.0f));  // out of the volume, so the hero does not step out into it
  hero->GetComponent<platform::vehicle_kit::VehicleDriver>()->ExitVehicle();
  Step(2);
  Teleport(hero.get(), home->transform()->position() + glm::vec3(0, -1.5f, 0));
  Step(2);
  EXPECT_NE(engine::GameObject::Find("PlayerSelectionMarker"), nullptr);
  // The old controller must be gone too, which shows the new scene replaced the gameplay scene
  // instead of joining it.
  EXPECT_EQ(engine::GameObject::Find("FGL_GameController"), nullptr) << "the gameplay scene is gone";
}

TEST_F(LevelTriggerTest, TheSeatFixPutsTheDriverBackOnTheSeat) {
  BuildScene(1);
  auto* fix = hero->AddComponent<CarSetAnimationFix>();
  const glm::vec3 standing = hero->transform()->position();
  fix->FixSetPos();
  EXPECT_EQ(hero->transform()->position(), standing) << "on foot there is no seat";
  engine::GameObject* car = HeroInACar();
  // Lifts the driver 3 m off the car, so the fix has a visible error to correct.
  hero->transform()->SetPosition(car->transform()->position() + glm::vec3(0, 3, 0));
  fix->FixSetPos();
  EXPECT_LT(glm::length(hero->transform()->position() - car->transform()->Find("Seat")->position()), 1e-4f);
}

}  // namespace

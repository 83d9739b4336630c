/*
 * Takes the hero through getting into a car, driving it and leaving it, by key, by HUD button, by
 * taking off and by the car's destruction. Getting in changes several things together: the tags of
 * the car, the statics Race keeps about it, the HUD panels, the enabled controllers and the hero's
 * body; the tests check that leaving puts them back. A separate fixture loads the city scene and
 * watches its traffic for thirty seconds.
 */
#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/scene_manager.h"
#include "gameplay/prefabs/city_prefab.h"
#include "gameplay/race.h"
#include "platform/action_controller/action_character.h"
#include "platform/third_person/third_person_character.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/vehicle_driver.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using gameplay_testing::GameplayTest;
using platform::vehicle_kit::Car;

// The car stands across the road at z 6. Tests that are not about walking use Place to put the
// hero at z 4.5, close enough to get in.
class VehicleTest : public GameplayTest {
 protected:
  // A parked car 6 m ahead of the hero, across the road.
  void SetUp() override {
    GameplayTest::SetUp();
    platform::vehicle_kit::CarOptions options;
    options.position = glm::vec3(0.0f, 0.0f, 6.0f);
    options.yaw = 90.0f;
    // A tag other than the one a driven car carries, so a test can see it replaced on entry and
    // given back on exit.
    options.tag = "Traffic";
    car = platform::vehicle_kit::BuildCar(options);
    Step(5);
  }
  [[nodiscard]] Car* carComponent() const { return car->GetComponent<Car>(); }
  void Place(glm::vec3 at) {
    hero->transform()->SetPosition(at);
    Step(2);
  }
  engine::Ref<engine::GameObject> car;
};

TEST_F(VehicleTest, TheHeroWalksToACarDrivesItAndGetsOut) {
  // Too far away: the interact key does nothing.
  PressInteract();
  EXPECT_FALSE(vehicles->IsDriving());

  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(3.0f);
  Input().move = glm::vec2(0.0f);
  StepSeconds(0.3f);
  EXPECT_GT(hero->transform()->position().z, 4.0f) << "walked up to the car";
  EXPECT_LT(hero->transform()->position().z, 5.2f) << "and no further: the car is solid";
  PressInteract();

  ASSERT_TRUE(vehicles->IsDriving());
  EXPECT_EQ(vehicles->CurrentVehicle(), carComponent());
  // Root and collider are tagged separately, so both are checked here and again after getting out.
  EXPECT_EQ(car->tag, "PlayerVehicle");
  EXPECT_EQ(car->transform()->Find("Body/Collider")->gameObject()->tag, "PlayerVehicle");
  // Race is told which car and which collider are the hero's.
  EXPECT_EQ(Race::PlayerVehical.get(), car.get());
  EXPECT_EQ(Race::ColiderObj.get(), car->transform()->Find("Body/Collider")->gameObject());
  EXPECT_TRUE(Shown("DriverControlsPanel"));
  EXPECT_FALSE(Shown("ActionControlsPanel"));
  // Driving swaps the controllers: the third-person and vehicle scripts come on while the on-foot
  // action character goes off.
  EXPECT_TRUE(ui()->charScript->enabled() && ui()->charController->enabled() && ui()->vehicleDriver->enabled());
  EXPECT_FALSE(ui()->actionCharacter->enabled());
  EXPECT_EQ(heroAnim()->runtimeAnimatorController()->name(), "_Animator/ThirdPersonAnimatorController");
  EXPECT_TRUE(ui()->DriveCamera->activeSelf());

  // Full throttle along the car's heading (+X), then steer left.
  const glm::vec3 start = car->transform()->position();
  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(3.0f);
  const glm::vec3 after = car->transform()->position();
  // The lower bound of 18 m leaves some slack under the expected 22 m.
  EXPECT_GT(after.x - start.x, 18.0f) << "a city car's pull for three seconds: about 22 m";
  EXPECT_LT(std::abs(after.z - start.z), 1.0f);
  EXPECT_LT(glm::length(hero->transform()->position() - car->transform()->Find("Seat")->position()), 0.05f)
      << "the hero rides in the seat";
  Input().move = glm::vec2(-1.0f, 1.0f);
  StepSeconds(1.0f);
  // The car was parked at a yaw of 90 and a left turn lowers it, so below 80 means it has turned
  // by more than 10 degrees.
  EXPECT_LT(car->transform()->eulerAngles().y, 80.0f) << "turned left";
  // The hand brake stops it.
  Input().move = glm::vec2(0.0f);
  Input().brake = true;
  StepSeconds(2.0f);
  Input().brake = false;
  EXPECT_LT(std::abs(carComponent()->forwardSpeed()), 0.1f);

  ASSERT_TRUE(hud.Press("DriverControlsPanel/Interact"));
  Step(3);
  EXPECT_FALSE(vehicles->IsDriving());
  EXPECT_EQ(car->tag, "Traffic");
  EXPECT_EQ(car->transform()->Find("Body/Collider")->gameObject()->tag, "Traffic");
  EXPECT_TRUE(Shown("ActionControlsPanel"));
  EXPECT_FALSE(Shown("DriverControlsPanel"));
  EXPECT_TRUE(ui()->actionCharacter->enabled());
  EXPECT_FALSE(ui()->vehicleDriver->enabled());
  EXPECT_FALSE(heroBody()->isKinematic);
  const float apart = glm::length(hero->transform()->position() - car->transform()->position());
  // Far enough from the car's centre to be clear of its body, near enough to be standing beside
  // it.
  EXPECT_GT(apart, 1.5f);
  EXPECT_LT(apart, 3.0f);

  // On foot again: the hero walks away from the driver's door under its own power.
  const glm::vec3 standing = hero->transform()->position();
  const glm::vec3 away = standing - car->transform()->position();
  // The stick takes the horizontal direction from car to hero, with z as its second axis, and is
  // scaled to full deflection.
  Input().move = glm::normalize(glm::vec2(away.x, away.z));
  StepSeconds(1.5f);
  Input().move = glm::vec2(0.0f);
  EXPECT_GT(glm::length(hero->transform()->position() - standing), 2.0f);
  EXPECT_LT(hero->transform()->position().y, 0.2f);
}

// This brake is a flag on the vehicle manager, apart from the player's brake input, and it holds
// until it is cleared. The throttle stays open throughout, so the car pulls away as soon as the
// flag drops.
TEST_F(VehicleTest, TheManagersHandBrakeHoldsTheCarAgainstTheThrottle) {
  Place(glm::vec3(0.0f, 0.0f, 4.5f));
  PressInteract();
  ASSERT_TRUE(vehicles->IsDriving());
  vehicles->SetHandBrake(true);
  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(2.0f);
  EXPECT_LT(std::abs(carComponent()->forwardSpeed()), 0.1f);
  vehicles->SetHandBrake(false);
  StepSeconds(1.0f);
  EXPECT_GT(carComponent()->forwardSpeed(), 5.0f);
}

TEST_F(VehicleTest, AFlyingHeroCannotGetIn) {
  hud.Press("NotFlyBtns/FlyActiveBtn");
  StepSeconds(0.2f);
  // Within reach of the car, as in the other tests, so it is the flight and not the distance that
  // keeps the hero out.
  Place(glm::vec3(0.0f, 1.0f, 4.5f));
  PressInteract();
  EXPECT_FALSE(vehicles->IsDriving());
}

TEST_F(VehicleTest, TakingOffFromTheWheelLeavesTheCarFirst) {
  Place(glm::vec3(0.0f, 0.0f, 4.5f));
  PressInteract();
  ASSERT_TRUE(vehicles->IsDriving());
  ASSERT_TRUE(hud.Press("NotFlyBtns/FlyActiveBtn"));
  // No step has passed since the press, so the hero leaves the car as part of taking off, before
  // the flight begins.
  EXPECT_FALSE(vehicles->IsDriving());
  EXPECT_EQ(car->tag, "Traffic");
  StepSeconds(1.0f);
  EXPECT_GT(hero->transform()->position().y, 2.0f) << "flying, not stuck in the seat";
  EXPECT_EQ(heroBody()->mass, 80.0f);
}

TEST_F(VehicleTest, ACarDestroyedUnderTheHeroLeavesTheHeroStanding) {
  Place(glm::vec3(0.0f, 0.0f, 4.5f));
  PressInteract();
  ASSERT_TRUE(vehicles->IsDriving());
  engine::Destroy(car.get());
  Step(3);
  EXPECT_FALSE(vehicles->IsDriving());
  // There is no car left to get out of, yet the body must answer to physics again and the capsule
  // must collide. A body left kinematic would ignore gravity.
  EXPECT_FALSE(heroBody()->isKinematic);
  EXPECT_TRUE(hero->GetComponent<engine::CapsuleCollider>()->enabled());
}

}  // namespace

namespace {

class CityTest : public testing_support::EngineTest {};

TEST_F(CityTest, TheCitysTrafficDrivesItsRingAndKeepsClearOfEachOther) {
  engine::SceneManager::Register("City", [] { gameplay_prefabs::BuildCity(); });
  engine::SceneManager::LoadScene("City");
  Step();
  std::vector<platform::vehicle_kit::TrafficCar*> traffic =
      engine::FindObjectsOfType<platform::vehicle_kit::TrafficCar>();
  ASSERT_EQ(traffic.size(), 8u);
  std::vector<glm::vec3> start;
  start.reserve(traffic.size());
  // Kept in the same order as traffic, so index i means the same car in both lists.
  for (auto* car : traffic) start.push_back(car->transform()->position());
  StepSeconds(30.0f);
  float closest = 1e9f;
  for (std::size_t i = 0; i < traffic.size(); ++i) {
    // This is the straight distance from the starting point, not the distance driven round the
    // ring.
    EXPECT_GT(glm::length(traffic[i]->transform()->position() - start[i]), 20.0f) << "car " << i << " moved on";
    // Starting at i + 1 compares each pair once, 28 pairs for eight cars, and never a car with
    // itself.
    for (std::size_t j = i + 1; j < traffic.size(); ++j) {
      closest =
          std::min(closest, glm::length(traffic[i]->transform()->position() - traffic[j]->transform()->position()));
    }
  }
  EXPECT_GT(closest, 2.0f) << "no pile-up";
  // Eleven Car components against eight TrafficCar ones: the city also holds cars that do not
  // drive themselves.
  EXPECT_EQ(engine::FindObjectsOfType<platform::vehicle_kit::Car>().size(), 11u);
}

}  // namespace

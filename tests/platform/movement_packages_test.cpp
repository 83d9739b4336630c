/*
 * Runs small simulated scenes for walking, cameras, shooting, flight, the minimap, cars and
 * traffic, then checks positions, speeds and counters. A test builds its actors, writes a shared
 * control state as a player's input would, advances frames and reads the components back. That
 * state keeps its values until a test changes them, so a held key is a field left set, and a
 * release is a field cleared or the whole state reset. Many results appear after a frame has run,
 * so the steps between an action and its check are part of the test. The last test goes the other
 * way and feeds raw key, mouse and controller events in to see which control fields they set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/action_controller/action_camera.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_combat.h"
#include "platform/action_controller/action_extras.h"
#include "platform/action_controller/action_input.h"
#include "platform/controls/control_input.h"
#include "platform/controls/damageable.h"
#include "platform/controls/engine_controls.h"
#include "platform/flight/flight.h"
#include "platform/minimap/minimap.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/follow_camera.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_driver.h"
#include "platform/vehicle_kit/vehicle_manager.h"
#include "tests/common/engine_test.h"

namespace {

using namespace platform;

// Sits on the struck object and adds up the amounts it is given, so a test can compare total
// damage with the number of shots and notice a miss or a double hit.
class Target : public engine::Component, public IDamageable {
 public:
  int taken = 0;
  void TakeDamage(int amount) override { taken += amount; }
};

// Gives each test flat ground and a ready-made player. Tests that need other scenery add it on
// top, measured from a ground surface at y = 0.
class MovementTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Five by five tiles of 100 m, centred from -200 to 200, make a floor reaching 250 m each way
    // from the origin. A tile is 1 m thick and centred at y = -0.5, so its top is exactly y = 0
    // and the height checks can be read as height above ground.
    for (int x = -2; x <= 2; ++x) {
      for (int z = -2; z <= 2; ++z) {
        engine::GameObject* tile = engine::GameObject::Create("Ground");
        tile->transform()->SetPosition(
            glm::vec3(static_cast<float>(x) * 100.0f, -0.5f, static_cast<float>(z) * 100.0f));
        tile->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100.0f, 1.0f, 100.0f));
      }
    }
  }

  // Builds the player at the origin. The tag matters because the action camera finds its target by
  // it.
  engine::GameObject* Walker() {
    engine::GameObject* go = engine::GameObject::Create("Walker");
    go->tag = "Player";
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->freezeRotation = true;
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    // A 1.8 m capsule centred 0.9 m up spans y = 0 to 1.8, which puts the object's origin at its
    // feet. A standing walker therefore has y near 0, as the landing checks expect.
    capsule->SetRadius(0.35f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(glm::vec3(0.0f, 0.9f, 0.0f));
    go->AddComponent<engine::Animator>()->SetController("_Animator/ActionShooterMeleev2");
    go->AddComponent<action_controller::ActionCharacter>();
    go->AddComponent<action_controller::ActionInput>();
    go->AddComponent<action_controller::ShooterManager>();
    return go;
  }
  // Returns a reference, so writing through it changes the state the components read.
  static ControlState& Input() { return ControlInput::State(); }
};

TEST_F(MovementTest, TheCharacterWalksRunsTurnsAndJumps) {
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  auto* cam = rig->AddComponent<action_controller::ActionCamera>();
  engine::GameObject* walker = Walker();
  const auto* character = walker->GetComponent<action_controller::ActionCharacter>();
  const float walk = character->walkSpeed, run = character->runSpeed, accel = character->acceleration;
  // A few frames to settle on the ground and let the camera start before the timed walk begins.
  Step(5);
  Input().move = glm::vec2(1.0f, 0.0f);  // right of the camera's heading (+Z): +X
  StepSeconds(1.0f);
  const glm::vec3 walked = walker->transform()->position();
  // Speeding up from rest at a steady rate loses v * v / (2 * a) against moving at full speed
  // throughout. With a speed of 2 and an acceleration of 10, one second covers 2 - 0.2 = 1.8 m.
  EXPECT_NEAR(walked.x, walk - 0.5f * walk * walk / accel, 0.25f);
  EXPECT_NEAR(walker->transform()->eulerAngles().y, 90.0f, 2.0f) << "faces where it goes";
  Input().run = true;
  StepSeconds(1.0f);
  // The same sum for the second leg, which starts at walking speed, so just the step from walk to
  // run is lost. The extra 0.3 m is slack.
  EXPECT_GT(walker->transform()->position().x - walked.x, run - 0.5f * (run - walk) * (run - walk) / accel - 0.3f);
  EXPECT_NEAR(walker->GetComponent<engine::Animator>()->GetFloat("Speed"), run, 0.1f);
  // Clears stick and run together, then gives the walker half a second to come to rest so that the
  // jump starts from a standstill.
  Input() = ControlState{};
  StepSeconds(0.5f);

  Input().jump = true;
  float top = 0.0f;
  // The button stays down for 90 frames, 1.5 s at 60 frames a second, so the walker lands with it
  // still held. A repeat jump under way at the end would fail the ground check below.
  for (int i = 0; i < 90; ++i) {
    Step();
    top = std::max(top, walker->transform()->position().y);
  }
  Input().jump = false;
  EXPECT_NEAR(top, character->jumpHeight, 0.1f) << "one jump per press, to the jump height";
  EXPECT_LT(walker->transform()->position().y, 0.05f);

  // Turning the camera turns the heading the stick is read against.
  cam->SetYaw(90.0f);
  const glm::vec3 before = walker->transform()->position();
  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(1.0f);
  Input().move = glm::vec2(0.0f);
  // With the camera at 90 degrees, pushing the stick forward means +X instead of +Z. The factor
  // 0.8 leaves room for speeding up from rest, and the next check limits sideways drift.
  EXPECT_GT(walker->transform()->position().x - before.x, 0.8f * walk);
  EXPECT_LT(std::abs(walker->transform()->position().z - before.z), 0.2f);
}

TEST_F(MovementTest, TheActionCameraOrbitsItsTargetAtItsDistance) {
  engine::GameObject* walker = Walker();
  engine::GameObject* rig = engine::GameObject::Create("Rig");
  auto* cam = rig->AddComponent<action_controller::ActionCamera>();
  // The target is not assigned by hand; one frame is enough for the camera to find the tagged
  // walker and take its place.
  Step();
  EXPECT_EQ(cam->target.get(), walker->transform()) << "found by the tag";
  // The distance is measured from a point the camera's height above the walker's feet, not from
  // the feet themselves. The walker stands at the origin, so that point is (0, height, 0).
  EXPECT_NEAR(glm::length(rig->transform()->position() - glm::vec3(0.0f, cam->height, 0.0f)), cam->distance, 1e-3f);
  // One huge finite number and one NaN, because a limit on size alone does not stop a NaN:
  // comparisons with it are false, and it spreads through later sums.
  Input().look = glm::vec2(1e30f, std::nanf(""));
  Step();
  EXPECT_TRUE(std::isfinite(rig->transform()->position().x)) << "wild input never poisons the rig";
}

TEST_F(MovementTest, EveryCameraRigStaysInFrontOfAWallBehindItsTargetAndEasesBackOut) {
  engine::GameObject* walker = Walker();
  // A wall 1.5 m behind the walker (the rigs start behind it, towards -Z).
  engine::GameObject* wall = engine::GameObject::Create("Wall");
  // The wall is 1 m thick and centred at z = -2, so its near face is at z = -1.5. It stands from y
  // = 0 to 6.
  wall->transform()->SetPosition(glm::vec3(0.0f, 3.0f, -2.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(20.0f, 6.0f, 1.0f));
  engine::GameObject* rigs[3] = {engine::GameObject::Create("ActionRig"), engine::GameObject::Create("FollowRig"),
                                 engine::GameObject::Create("OrbitRig")};
  auto* action = rigs[0]->AddComponent<action_controller::ActionCamera>();
  rigs[1]->AddComponent<vehicle_kit::FollowCamera>()->target = walker->transform();
  rigs[2]->AddComponent<flight::OrbitCamera>()->player = walker->transform();
  StepSeconds(0.5f);
  for (engine::GameObject* rig : rigs) {
    const glm::vec3 at = rig->transform()->position();
    // The rig must stay at least 0.3 m clear of the face at -1.5, so its z has to be above -1.2.
    // The next check keeps it from jumping past the walker to the other side.
    EXPECT_GT(at.z, -1.5f + 0.3f) << rig->name << ": in front of the wall, with room for the near plane";
    EXPECT_LT(at.z, 0.0f) << rig->name << ": still behind the walker";
  }
  // A car passing behind does not push the camera in: only scenery does.
  engine::Destroy(wall);
  // Turned 90 degrees and placed 3 m behind the walker, the car lies across the space the cameras
  // need, where the wall was.
  vehicle_kit::CarOptions parked;
  parked.position = glm::vec3(0.0f, 0.0f, -3.0f);
  parked.yaw = 90.0f;
  vehicle_kit::BuildCar(parked);
  Step();
  // Measured one frame after the wall is removed. The camera must still be more than 1 m short of
  // its full distance, which shows that it eases out and does not snap.
  const float pulled = glm::length(rigs[0]->transform()->position() - glm::vec3(0.0f, action->height, 0.0f));
  EXPECT_LT(pulled, action->distance - 1.0f) << "the lag eases it out";
  StepSeconds(1.0f);
  // The car is still parked there, so reaching the full distance also shows that its body does not
  // count as an obstacle.
  EXPECT_NEAR(glm::length(rigs[0]->transform()->position() - glm::vec3(0.0f, action->height, 0.0f)), action->distance,
              0.02f);
}

TEST_F(MovementTest, AKerbIsWalkedAndDrivenUpWithoutLosingPace) {
  // A pavement 0.15 m high from z = 3 on.
  engine::GameObject* kerb = engine::GameObject::Create("Pavement");
  // A height of 1.15 centred at -0.425 puts the top at 0.15, and a depth of 100 centred at 53 puts
  // the near edge at z = 3.
  kerb->transform()->SetPosition(glm::vec3(0.0f, -0.425f, 53.0f));
  kerb->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(100.0f, 1.15f, 100.0f));
  for (const bool run : {false, true}) {
    engine::GameObject* walker = Walker();
    Step(5);
    const auto* character = walker->GetComponent<action_controller::ActionCharacter>();
    const float speed = run ? character->runSpeed : character->walkSpeed;
    Input().move = glm::vec2(0.0f, 1.0f);
    Input().run = run;
    float slowest = 1e9f, highest = 0.0f;
    // Enough frames to cover 9 m at full speed, so a speed of 3 m/s gives 180 frames. The walker
    // has to pass z = 8, which leaves 1 m for speeding up from rest.
    const int frames = static_cast<int>(60.0f * 9.0f / speed);
    for (int i = 0; i < frames; ++i) {
      Step();
      const glm::vec3 p = walker->transform()->position();
      const glm::vec3 v = walker->GetComponent<engine::Rigidbody>()->velocity();
      // The first 31 frames are left out because the walker is still gathering speed then, which
      // would look like a stumble. Only horizontal speed counts, so rising up the kerb does not
      // hide a slowdown.
      if (i > 30 && p.z < 8.0f) slowest = std::min(slowest, glm::length(glm::vec2(v.x, v.z)));
      highest = std::max(highest, p.y);
    }
    Input() = ControlState{};
    EXPECT_GT(walker->transform()->position().z, 8.0f);
    EXPECT_NEAR(walker->transform()->position().y, 0.15f, 0.02f) << "up on the pavement";
    EXPECT_GT(slowest, 0.75f * speed) << (run ? "running" : "walking") << ": no stumble at the kerb";
    EXPECT_LT(highest, 0.15f + 0.05f) << "no hop over it";
    // Removed at once, so the second pass does not start with two tagged walkers, one of them
    // standing on the pavement.
    engine::DestroyImmediate(walker);
  }
  vehicle_kit::CarOptions options;
  // At x = 20 the car's path is clear of the walkers but still meets the pavement, which is 100 m
  // wide. It has 23 m of flat ground before the kerb.
  options.position = glm::vec3(20.0f, 0.0f, -20.0f);
  auto* car = vehicle_kit::BuildCar(options)->GetComponent<vehicle_kit::Car>();
  Step(10);
  car->throttle = 1.0f;
  StepSeconds(3.0f);
  const float before = car->forwardSpeed();
  StepSeconds(1.0f);
  EXPECT_GT(car->transform()->position().z, 10.0f);
  EXPECT_NEAR(car->transform()->position().y, 0.15f, 0.02f) << "rolled up onto the pavement";
  // Full throttle is held throughout, so speed should still be growing in the fourth second; a car
  // that had struck the kerb hard would have lost some.
  EXPECT_GT(car->forwardSpeed(), before) << "without a knock";
  // An up vector with y above 0.999 means a tilt of less than about 2.6 degrees.
  EXPECT_GT(car->transform()->up().y, 0.999f) << "and level";
}

TEST_F(MovementTest, AShotDamagesWhatItStrikesWhileAimingOnly) {
  engine::GameObject* walker = Walker();
  engine::GameObject* target = engine::GameObject::Create("Target");
  target->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  target->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.0f, 4.0f, 1.0f));
  auto* hit = target->AddComponent<Target>();
  Step(3);
  // Fire stays down through both phases, so the one thing that changes between no damage and
  // damage is the aim.
  Input().fire = true;
  StepSeconds(0.5f);
  EXPECT_EQ(hit->taken, 0) << "not aiming";
  walker->GetComponent<action_controller::ActionInput>()->AimHandler();
  StepSeconds(1.0f);
  Input().fire = false;
  const int shots = walker->GetComponent<action_controller::ShooterManager>()->shotsFired();
  EXPECT_GE(shots, 4);
  EXPECT_LE(shots, 5) << "no faster than the fire interval";
  // Damage has to match the shot counter at 20 a hit, so 4 shots must give 80. A shot that missed,
  // or one that counted twice, would break the equality.
  EXPECT_EQ(hit->taken, shots * 20);
}

TEST_F(MovementTest, RagdollGoesLimp) {
  engine::GameObject* walker = Walker();
  auto* ragdoll = walker->AddComponent<action_controller::Ragdoll>();
  // No frame is stepped afterwards: the switches must take effect within the call. Walking, input
  // and animation go off so they cannot hold the body up, and rotation is released so that it can
  // topple.
  ragdoll->ActivateRagdoll();
  EXPECT_FALSE(walker->GetComponent<action_controller::ActionCharacter>()->enabled());
  EXPECT_FALSE(walker->GetComponent<action_controller::ActionInput>()->enabled());
  EXPECT_FALSE(walker->GetComponent<engine::Rigidbody>()->freezeRotation);
  EXPECT_FALSE(walker->GetComponent<engine::Animator>()->enabled());
}

TEST_F(MovementTest, MapItemsNearTheTargetAndTheirRemoval) {
  auto* map = engine::GameObject::Create("Map")->AddComponent<minimap::MiniMap>();
  EXPECT_TRUE(map->VisibleItems().empty()) << "no target";
  engine::GameObject* walker = Walker();
  map->SetTarget(walker);
  engine::GameObject* near = engine::GameObject::Create("Near");
  // Offsets of 30 and 40 give a distance of exactly 50, since 900 + 1600 = 2500, so the checks
  // below can compare floats for equality. The mark's offset holds x and z, not height.
  near->transform()->SetPosition(glm::vec3(30.0f, 0.0f, 40.0f));
  near->AddComponent<minimap::MapItem>();
  engine::GameObject* far = engine::GameObject::Create("Far");
  far->transform()->SetPosition(glm::vec3(300.0f, 0.0f, 0.0f));
  far->AddComponent<minimap::MapItem>();
  std::vector<minimap::MapMark> marks = map->VisibleItems();
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].distance, 50.0f);
  EXPECT_EQ(marks[0].offset, glm::vec2(30.0f, 40.0f));
  // The result tells whether the object had an item to remove: true for the marked object, false
  // for the walker, which never had one.
  EXPECT_TRUE(minimap::MapItem::RemoveItemOf(near));
  EXPECT_FALSE(minimap::MapItem::RemoveItemOf(walker));
  // The near item is gone at once, without a frame in between, and the far one is still out of
  // range at 300 m.
  EXPECT_TRUE(map->VisibleItems().empty());
}

TEST_F(MovementTest, HeadTrackingTurnsTowardsTheNearestEnemyWithinLimits) {
  engine::GameObject* walker = Walker();
  auto* head = walker->AddComponent<action_controller::HeadTrack>();
  engine::GameObject* enemy = engine::GameObject::Create("Enemy");
  enemy->tag = "Enemy";
  enemy->transform()->SetPosition(glm::vec3(5.0f, 0.0f, 5.0f));
  Step();
  EXPECT_EQ(head->lookTarget().get(), enemy);
  // Equal x and z offsets put the enemy at 45 degrees to the right of a walker facing +Z.
  EXPECT_NEAR(head->headYaw(), 45.0f, 0.5f);
  enemy->transform()->SetPosition(glm::vec3(0.0f, 0.0f, -5.0f));
  Step();
  // Straight behind is 180 degrees either way round, so the sign may be plus or minus; the size
  // must be exactly the limit.
  EXPECT_EQ(std::abs(head->headYaw()), head->maxYaw) << "behind: as far round as the neck goes";
  // At 50 m the enemy is out of range. One frame must both drop the target and bring the head back
  // to exactly 0, with no leftover turn.
  enemy->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 50.0f));
  Step();
  EXPECT_FALSE(head->lookTarget());
  EXPECT_EQ(head->headYaw(), 0.0f);
}

TEST_F(MovementTest, WalkingIntoAWeaponPicksItUpAndArmsTheShooter) {
  engine::GameObject* walker = Walker();
  // Switched off first, so that finding it enabled at the end proves the pickup did it.
  walker->GetComponent<action_controller::ShooterManager>()->SetEnabled(false);
  auto* collect = walker->AddComponent<action_controller::CollectControl>();
  engine::GameObject* gun = engine::GameObject::Create("Pistol");
  gun->tag = "Weapon";
  gun->transform()->SetPosition(glm::vec3(0.0f, 0.5f, 0.0f));
  auto* box = gun->AddComponent<engine::BoxCollider>();
  // As a trigger the box reports the overlap without pushing the walker away. The pistol lies
  // inside the walker's capsule, so no walking is needed.
  box->SetIsTrigger(true);
  Step(3);
  // The walker stays on the spot for three frames, yet the weapon counts once, and the object is
  // switched off so it cannot be taken again.
  EXPECT_EQ(collect->collected(), 1);
  EXPECT_FALSE(gun->activeSelf());
  EXPECT_TRUE(walker->GetComponent<action_controller::ShooterManager>()->enabled());
}

TEST_F(MovementTest, AnActionPointRunsItsActionOnTheInteractKeyInsideIt) {
  engine::GameObject* walker = Walker();
  auto* generic = walker->AddComponent<action_controller::GenericAction>();
  engine::GameObject* lever = engine::GameObject::Create("Lever");
  lever->transform()->SetPosition(glm::vec3(0.0f, 1.0f, 0.0f));
  auto* zone = lever->AddComponent<engine::BoxCollider>();
  zone->SetIsTrigger(true);
  // A 3 m cube centred at y = 1 reaches 1.5 m each way along the ground, so the walker at the
  // origin begins inside it.
  zone->SetSize(glm::vec3(3.0f));
  auto* point = lever->AddComponent<action_controller::GenericActionPoint>();
  int used = 0;
  point->onDoAction.Subscribe([&used](engine::GameObject*) { ++used; }, point);
  Step(2);
  EXPECT_EQ(generic->currentPoint(), point);
  Input().interact = true;
  Step(5);  // held: one use
  Input().interact = false;
  Step();
  EXPECT_EQ(used, 1);
  // The zone moves away instead of the walker. Leaving it this way must clear the current point
  // too, or the key would still work a lever 30 m off.
  lever->transform()->SetPosition(glm::vec3(0.0f, 1.0f, 30.0f));
  Step(2);
  EXPECT_EQ(generic->currentPoint(), nullptr);
}

TEST_F(MovementTest, TheFollowCameraSitsBehindTheCarBeingDriven) {
  engine::GameObject::Create("Vehicles")->AddComponent<vehicle_kit::VehicleManager>();
  engine::GameObject* walker = Walker();
  auto* driver = walker->AddComponent<vehicle_kit::VehicleDriver>();
  vehicle_kit::CarOptions options;
  options.position = glm::vec3(10.0f, 0.0f, 0.0f);
  options.yaw = 90.0f;
  engine::GameObject* car = vehicle_kit::BuildCar(options);
  auto* cam = engine::GameObject::Create("Rig")->AddComponent<vehicle_kit::FollowCamera>();
  cam->target = walker->transform();
  Step();
  // Before driving, the camera keeps its distance from a point its height above the walker, so the
  // height belongs to the pivot and is not added to the distance.
  EXPECT_NEAR(
      glm::length(cam->transform()->position() - (walker->transform()->position() + glm::vec3(0, cam->height, 0))),
      cam->distance, 1e-3f);
  ASSERT_TRUE(driver->EnterVehicle(car->GetComponent<vehicle_kit::Car>()));
  StepSeconds(3.0f);
  // The target still names the walker. Measuring from the car shows that the camera goes over to
  // the vehicle by itself while its target is driving.
  const glm::vec3 fromCar = cam->transform()->position() - car->transform()->position();
  EXPECT_LT(fromCar.x, -6.0f) << "behind a car heading +X";
  EXPECT_GT(fromCar.y, 1.5f);
  driver->ExitVehicle();
  EXPECT_FALSE(driver->isDriving());
}

TEST_F(MovementTest, TheOrbitCameraCirclesThePlayerByTheLookInput) {
  engine::GameObject* walker = Walker();
  auto* cam = engine::GameObject::Create("Rig")->AddComponent<flight::OrbitCamera>();
  cam->player = walker->transform();
  Step();
  // The look input adds to the yaw each frame, so it is set for a single frame and then cleared;
  // left at 90, it would keep the camera turning. The two seconds that follow let the position
  // catch up with the new yaw.
  Input().look = glm::vec2(90.0f, 0.0f);
  Step();
  Input().look = glm::vec2(0.0f);
  StepSeconds(2.0f);
  const glm::vec3 offset = cam->transform()->position() - walker->transform()->position();
  EXPECT_NEAR(cam->yaw(), 90.0f, 1e-3f);
  EXPECT_LT(offset.x, -6.0f) << "a quarter turn puts the camera west of a player looking east";
}

TEST_F(MovementTest, TheFlyButtonAsksForFlightOnTheGroundAndDropsInTheAir) {
  engine::GameObject* walker = Walker();
  auto* flight = walker->AddComponent<flight::FlightController>();
  walker->AddComponent<flight::FlyBehaviourBase>();
  auto* move = walker->AddComponent<flight::FlyMovement>();
  int asked = 0, grounded = 0;
  // Plays the part of whoever grants flight: a press on the ground raises the event, and
  // permission is given from inside the handler.
  flight->onFly.Subscribe(
      [&asked] {
        ++asked;
        flight::FlightController::SetAllowFly(true);
      },
      flight);
  move->onGrounded.Subscribe([&grounded] { ++grounded; }, move);
  // The walking component is off, so its movement does not mix with the flight being measured.
  walker->GetComponent<action_controller::ActionCharacter>()->SetEnabled(false);
  Step(2);
  EXPECT_FALSE(flight->isFlying()) << "not allowed yet";
  flight->FlyButtonHandler();
  EXPECT_EQ(asked, 1);
  move->SetEnabled(false);
  move->SetEnabled(true);  // the HUD switches the movement on as it takes off
  StepSeconds(1.0f);
  EXPECT_TRUE(flight->isFlying());
  EXPECT_GT(walker->transform()->position().y, 3.0f);
  // Starting from the ground must not count as a landing.
  EXPECT_EQ(grounded, 0);
  // The same button has a second meaning in the air: it begins a drop and does not ask again, so
  // the request count stays at 1.
  flight->FlyButtonHandler();
  EXPECT_TRUE(flight->isDropping());
  EXPECT_EQ(asked, 1);
  StepSeconds(3.0f);
  // Three seconds leave time to fall and then rest on the ground, so an event raised on each
  // grounded frame would show up as a count above 1.
  EXPECT_EQ(grounded, 1) << "once";
  EXPECT_LT(walker->transform()->position().y, 0.05f);
}

// Adds a closed lane for cars to follow on the same flat ground.
class TrafficTest : public MovementTest {
 protected:
  // A square loop of 60 m sides, driven anticlockwise from the origin.
  vehicle_kit::TrafficLane* Loop() {
    engine::GameObject* go = engine::GameObject::Create("Lane");
    // The order of the list is the order of driving: index 0 is the origin and index 1 is 60 m
    // along +Z. The lane component is added last, when its waypoint children already exist.
    for (const glm::vec3& p : {glm::vec3(0, 0, 0), glm::vec3(0, 0, 60), glm::vec3(60, 0, 60), glm::vec3(60, 0, 0)}) {
      engine::GameObject::Create("Waypoint", go->transform())->transform()->SetPosition(p);
    }
    return go->AddComponent<vehicle_kit::TrafficLane>();
  }
};

TEST_F(TrafficTest, ATrafficCarDrivesItsLaneRound) {
  vehicle_kit::TrafficLane* lane = Loop();
  engine::GameObject* car = vehicle_kit::BuildTrafficCar(lane, 0);
  Step(2);
  auto* driver = car->GetComponent<vehicle_kit::TrafficCar>();
  // A car placed at waypoint 0 heads for waypoint 1.
  EXPECT_EQ(driver->nextWaypoint, 1);
  int laps = 0;
  int last = driver->nextWaypoint;
  float farthest = 0.0f;
  for (int i = 0; i < 60 * 40; ++i) {
    Step();
    if (driver->nextWaypoint != last) {
      // A lap is counted when the next waypoint becomes 1 again, which happens after passing
      // waypoint 0. The start is not counted, because the last value begins at 1.
      if (driver->nextWaypoint == 1) ++laps;
      last = driver->nextWaypoint;
    }
    const glm::vec3 p = car->transform()->position();
    // Never far off the square's sides.
    const float off = std::min({std::abs(p.x), std::abs(p.x - 60.0f), std::abs(p.z), std::abs(p.z - 60.0f)});
    farthest = std::max(farthest, off);
  }
  // One lap at full speed takes 240 / 11, about 22 s, which leaves some 18 s for slowing at
  // corners.
  EXPECT_GE(laps, 1) << "240 m of road at 11 m/s in 40 s";
  EXPECT_LT(farthest, 8.0f);
}

TEST_F(TrafficTest, ATrafficCarStopsForWhatBlocksTheLaneAndGoesOnWhenItMoves) {
  vehicle_kit::TrafficLane* lane = Loop();
  engine::GameObject* car = vehicle_kit::BuildTrafficCar(lane, 0);
  engine::GameObject* wall = engine::GameObject::Create("Parked");
  wall->transform()->SetPosition(glm::vec3(0.0f, 1.0f, 30.0f));
  wall->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(3.0f, 2.0f, 1.0f));
  StepSeconds(8.0f);
  const glm::vec3 stopped = car->transform()->position();
  // The obstacle's near face is at z = 29.5 and the limit is 26.9, so the car's origin must stop
  // at least 2.6 m short of it. The lower bound of 10 rules out a car that never set off.
  EXPECT_LT(stopped.z, 29.0f - 2.1f) << "no contact";
  EXPECT_GT(stopped.z, 10.0f);
  EXPECT_TRUE(car->GetComponent<vehicle_kit::TrafficCar>()->isBlocked());
  EXPECT_LT(car->GetComponent<vehicle_kit::Car>()->forwardSpeed(), 0.2f);
  engine::Destroy(wall);
  StepSeconds(3.0f);
  EXPECT_GT(car->transform()->position().z, stopped.z + 10.0f);
}

TEST_F(TrafficTest, CarsLeftFarBehindComeBackAroundThePlayer) {
  // The lane is added before it has children, so the waypoints are entered in its list by hand:
  // ten of them, from z = 0 to 360.
  vehicle_kit::TrafficLane* lane = engine::GameObject::Create("Long")->AddComponent<vehicle_kit::TrafficLane>();
  for (int i = 0; i < 10; ++i) {
    engine::GameObject* w = engine::GameObject::Create("W", lane->transform());
    w->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 40.0f * static_cast<float>(i)));
    lane->waypoints.emplace_back(w->transform());
  }
  engine::GameObject* car = vehicle_kit::BuildTrafficCar(lane, 0);
  engine::GameObject* player = engine::GameObject::Create("Player");
  // The car starts at z = 0, 330 m from the player, and one frame of the controller must bring it
  // back within the respawn range.
  player->transform()->SetPosition(glm::vec3(0.0f, 0.0f, 330.0f));
  auto* controller = engine::GameObject::Create("Traffic")->AddComponent<vehicle_kit::TrafficController>();
  controller->player = player->transform();
  Step();
  EXPECT_EQ(controller->recycled(), 1);
  const float d = glm::length(car->transform()->position() - player->transform()->position());
  EXPECT_GE(d, controller->respawnMinDistance);
  EXPECT_LE(d, controller->respawnMaxDistance);
  Step(10);
  // Ten more frames must not move it again; if the place chosen were itself too far away, the car
  // would keep being recycled.
  EXPECT_EQ(controller->recycled(), 1) << "a car near the player stays where it is";
}

TEST_F(TrafficTest, ACarWithoutALaneWaitsWithItsBrakeOn) {
  // A null lane is allowed. With nowhere to go the car must hold itself still, so its brake and
  // position are both checked.
  engine::GameObject* car = vehicle_kit::BuildTrafficCar(nullptr, 0);
  StepSeconds(1.0f);
  EXPECT_TRUE(car->GetComponent<vehicle_kit::Car>()->handBrake);
  EXPECT_LT(glm::length(car->transform()->position()), 0.05f);
}

TEST_F(TrafficTest, NonFiniteControlsLeaveTheCarWhereItIs) {
  engine::GameObject* car = vehicle_kit::BuildCar();
  auto* c = car->GetComponent<vehicle_kit::Car>();
  StepSeconds(0.5f);
  // Both controls are unusable in different ways, NaN and infinity. If either reached the physics
  // sums it could spread into the position and stay there.
  c->throttle = std::nanf("");
  c->steer = std::numeric_limits<float>::infinity();
  StepSeconds(1.0f);
  EXPECT_TRUE(std::isfinite(car->transform()->position().x));
  // A NaN in y or z fails here as well, since the length would be NaN and a comparison with NaN is
  // false.
  EXPECT_LT(glm::length(car->transform()->position()), 0.05f);
}

}  // namespace

namespace {

// Needs no ground or walker, because it checks just the step from raw input to control state.
class EngineControlsTest : public testing_support::EngineTest {};

TEST_F(EngineControlsTest, KeysMouseAndControllerFillTheControlState) {
  platform::UseEngineControls();
  engine::Input& input = engine::Input::Get();
  input.InjectKeyDown("w");
  input.InjectKeyDown("d");
  input.InjectKeyDown("Left Shift");
  input.InjectKeyDown("e");
  input.InjectMouseButton(1, true, glm::vec2(10.0f));
  Step();
  Step();  // whatever order the services woke in, the state is there by the second frame
  // A reference, so the later checks see the new values without fetching the state again.
  platform::ControlState& state = platform::ControlInput::State();
  // Two keys together give (1, 1), which is 1.41 long. Scaled to length 1, each part is about
  // 0.71, hence the checks above 0.5.
  EXPECT_NEAR(glm::length(state.move), 1.0f, 1e-4f) << "a diagonal is no faster";
  EXPECT_GT(state.move.x, 0.5f);
  EXPECT_GT(state.move.y, 0.5f);
  EXPECT_TRUE(state.run && state.interact && state.aim);
  EXPECT_FALSE(state.jump || state.fire || state.punch);
  // W and D are released so that the movement checked below can come from the stick alone.
  input.InjectKeyUp("w");
  input.InjectKeyUp("d");
  input.InjectKeyUp("e");
  // The controller is announced before its stick and button events are sent.
  engine::InputEvent added;
  added.type = engine::InputEventType::ControllerAdded;
  input.Inject(added);
  engine::InputEvent stick;
  stick.type = engine::InputEventType::ControllerAxis;
  stick.name = "lefty";
  stick.value = -1.0f;  // pushed forward
  input.Inject(stick);
  engine::InputEvent a;
  a.type = engine::InputEventType::ControllerButtonDown;
  a.name = "a";
  input.Inject(a);
  Step();
  Step();
  EXPECT_GT(state.move.y, 0.9f);
  // One button sets two fields: jump for a character and brake for a car. Pushing the stick
  // forward gives a negative axis value but a positive y, so the sign is turned round on the way.
  EXPECT_TRUE(state.jump && state.brake);
  EXPECT_FALSE(state.interact);
}

}  // namespace

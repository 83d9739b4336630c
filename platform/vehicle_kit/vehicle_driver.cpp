/*
 * Puts the hero into a car's seat, passes the player's input to the car and undoes it all on
 * leaving. EnterVehicle records what it changes (tags, colliders switched off) and Release
 * restores from those records, so the two must be kept in step. While driving, Update writes the
 * controls and the seat is followed in both the physics and the late update. Leaving by
 * ExitVehicle raises the event; being disabled or losing the car goes through Release without it.
 */
#include "platform/vehicle_kit/vehicle_driver.h"

#include <array>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/controls/control_input.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace platform::vehicle_kit {
namespace {

constexpr const char* kPlayerVehicleTag = "PlayerVehicle";

// Whether a person can stand at `spot`, reached from `from` without passing through anything.
bool FreeSpot(const glm::vec3& from, const glm::vec3& spot) {
  const glm::vec3 way = spot - from;
  // Looks 0.4 m past the spot, to leave room for the body's width.
  return !engine::Physics::Raycast(from, way, glm::length(way) + 0.4f).has_value();
}

}  // namespace

bool VehicleDriver::isDriving() const { return static_cast<bool>(car_); }
Car* VehicleDriver::vehicle() const { return car_.get(); }

bool VehicleDriver::EnterVehicle(Car* car) {
  // The refusals all come before the first change, so a false return leaves hero and car as they
  // were.
  if (car == nullptr || car_ || !car->IsAlive()) return false;
  for (VehicleDriver* other : engine::FindObjectsOfType<VehicleDriver>()) {
    if (other->vehicle() == car) return false;  // somebody already drives it
  }
  car_ = car;
  seatPoint = car->seat ? car->seat : engine::Ref<engine::Transform>(car->transform());
  // Disabling it clears its controls and stops it writing over the player's. Release does not
  // switch it back on, so the car stays parked afterwards.
  if (auto* traffic = car->GetComponent<TrafficCar>()) traffic->SetEnabled(false);

  switchedOff_.clear();
  for (engine::Collider* c : gameObject()->GetComponents<engine::Collider>()) {
    // Only colliders that were on are recorded, so Release does not enable one that was already
    // off.
    if (!c->isTrigger() && c->enabled()) {
      c->SetEnabled(false);
      switchedOff_.emplace_back(c);
    }
  }
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->SetVelocity(glm::vec3(0.0f));
    body->isKinematic = true;
  }
  if (auto* anim = GetComponent<engine::Animator>()) anim->SetFloat("Speed", 0.0f);

  retagged_.clear();
  engine::GameObject* colliderObject = nullptr;
  retagged_.push_back({car->gameObject(), car->gameObject()->tag});
  car->gameObject()->tag = kPlayerVehicleTag;
  for (engine::Collider* c : car->GetComponentsInChildren<engine::Collider>(true)) {
    engine::GameObject* go = c->gameObject();
    // The root is already recorded with its old tag. A second record would hold the new tag and,
    // restored later, would win.
    if (go == car->gameObject()) continue;
    // Listeners get the first solid collider below the root, or null if there is none.
    if (colliderObject == nullptr && !c->isTrigger()) colliderObject = go;
    retagged_.push_back({go, go->tag});
    go->tag = kPlayerVehicleTag;
  }
  car->throttle = car->steer = 0.0f;
  // Release leaves the hand brake on, so a car driven before would otherwise start with it set.
  car->handBrake = false;
  if (VehicleManager* manager = VehicleManager::Instance()) manager->SetDriver(this);
  // The hero is seated before the event, so listeners see the finished state.
  FollowSeat();
  onEnteredVehicle.Invoke(car->gameObject(), colliderObject);
  return true;
}

void VehicleDriver::ExitVehicle() {
  if (!car_) return;
  // Comes before the event, so listeners already find isDriving() false and the hero on foot.
  Release(true);
  onExitedVehicle.Invoke();
}

// Takes back what EnterVehicle did to the hero and the tags. `placeBeside` is false when the car
// is gone; then only the hero and any surviving tagged objects are restored.
void VehicleDriver::Release(bool placeBeside) {
  Car* car = car_.get();
  if (car != nullptr && placeBeside) {
    const engine::Transform& ct = *car->transform();
    const glm::vec3 centre = ct.position() + glm::vec3(0.0f, 0.8f, 0.0f);
    const glm::vec3 right = ct.right();
    const std::array<glm::vec3, 3> spots = {centre - right * 2.0f, centre + right * 2.0f,
                                            ct.position() + glm::vec3(0.0f, 2.0f, 0.0f)};
    glm::vec3 chosen = spots.back();
    // Tries the left side, then the right. The last entry, the roof, is left out of the loop
    // because it is the fallback and is taken unchecked.
    for (std::size_t i = 0; i + 1 < spots.size(); ++i) {
      if (FreeSpot(centre, spots[i])) {
        chosen = spots[i];
        break;
      }
    }
    // Beside a level car this puts the hero 0.8 - 0.7 = 0.1 m above the car's root; on the roof it
    // is 1.3 m, above the box's top at 1.15 m.
    transform()->SetPosition(chosen - glm::vec3(0.0f, 0.7f, 0.0f));
    // Only the car's yaw is taken, so the hero stands upright.
    transform()->SetRotation(engine::Euler(glm::vec3(0.0f, ct.eulerAngles().y, 0.0f)));
    car->throttle = car->steer = 0.0f;
    car->handBrake = true;
  }
  for (const Retagged& r : retagged_) {
    if (engine::GameObject* go = r.object.get()) go->tag = r.tag;
  }
  retagged_.clear();
  for (const auto& c : switchedOff_) {
    if (engine::Component* collider = c.get()) collider->SetEnabled(true);
  }
  switchedOff_.clear();
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->isKinematic = false;
    body->SetVelocity(glm::vec3(0.0f));
  }
  car_.reset();
  seatPoint.reset();
}

void VehicleDriver::Update() {
  Car* car = car_.get();
  if (car == nullptr) {
    // car_ reads as null both on foot and after the car's destruction; records still waiting to be
    // restored tell the two apart.
    if (!retagged_.empty() || !switchedOff_.empty()) Release(false);  // the car was destroyed under us
    return;
  }
  const ControlState& input = ControlInput::State();
  const VehicleManager* manager = VehicleManager::Instance();
  // Passed on unclamped: Car limits throttle and steer to -1..1 itself.
  car->throttle = input.move.y;
  car->steer = input.move.x;
  car->handBrake = input.brake || (manager != nullptr && manager->HandBrake());
}

void VehicleDriver::FixedUpdate() { FollowSeat(); }
// Runs again after the frame's updates, so the hero does not trail the seat when the car has moved
// since the physics step.
void VehicleDriver::LateUpdate() { FollowSeat(); }

void VehicleDriver::FollowSeat() {
  const engine::Transform* seat = seatPoint.get();
  if (!car_ || seat == nullptr) return;
  transform()->SetPosition(seat->position());
  transform()->SetRotation(seat->rotation());
}

void VehicleDriver::OnDisable() {
  // When the hero's object itself is being destroyed there is nobody to place beside the car, and
  // OnDestroy does the tidying.
  if (car_ && gameObject()->IsAlive()) Release(true);
}

// After a normal Release the records and car_ are empty, so this does nothing. Otherwise it
// restores the tags and parks the car, leaving the dying hero's own components alone.
void VehicleDriver::OnDestroy() {
  // A hero destroyed at the wheel leaves the car to the city, with its own tags back.
  for (const Retagged& r : retagged_) {
    if (engine::GameObject* go = r.object.get()) go->tag = r.tag;
  }
  retagged_.clear();
  if (Car* car = car_.get()) {
    car->throttle = car->steer = 0.0f;
    car->handBrake = true;
  }
}

}  // namespace platform::vehicle_kit

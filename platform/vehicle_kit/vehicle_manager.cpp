/*
 * Lets the interact key put the hero into the nearest car within reach or take it out again.
 * Update turns the key state into single presses and calls Interact, which first tries to leave a
 * car and only then looks for a driver, checks its footing and picks a target with NearestCar. The
 * driver kept through SetDriver is what IsDriving, CurrentVehicle and the exit branch go by, so it
 * has to be set as the hero gets in and out.
 */
#include "platform/vehicle_kit/vehicle_manager.h"

#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/vehicle_driver.h"

namespace platform::vehicle_kit {

VehicleManager* VehicleManager::Instance() {
  // Asked by cameras and drivers every frame: kept, and looked for again only once it is gone.
  static engine::Ref<VehicleManager> found;
  VehicleManager* manager = found.get();
  if (manager == nullptr || !manager->gameObject()->activeInHierarchy()) {
    manager = engine::FindObjectOfType<VehicleManager>();
    found = manager;
  }
  return manager;
}

bool VehicleManager::IsDriving() const { return CurrentVehicle() != nullptr; }

Car* VehicleManager::CurrentVehicle() const {
  const VehicleDriver* driver = driver_.get();
  return driver != nullptr ? driver->vehicle() : nullptr;
}

void VehicleManager::SetDriver(VehicleDriver* driver) { driver_ = driver; }

Car* VehicleManager::NearestCar(const VehicleDriver& driver) const {
  const glm::vec3 at = driver.transform()->position();
  Car* best = nullptr;
  // Starting from the reach makes range and nearest one test: with 3.5, a car at 4.0 is passed
  // over, and one at 3.0 is taken and becomes the new limit.
  float bestDistance = enterRange;
  for (Car* car : engine::FindObjectsOfType<Car>()) {
    const engine::Transform* seat = car->seat ? car->seat.get() : car->transform();
    const float d = glm::length(seat->position() - at);
    if (d <= bestDistance) {
      bestDistance = d;
      best = car;
    }
  }
  return best;
}

void VehicleManager::Interact() {
  // Leaving comes first and returns, so one press cannot leave a car and enter one as well.
  if (VehicleDriver* driving = driver_.get(); driving != nullptr && driving->isDriving()) {
    driving->ExitVehicle();
    return;
  }
  VehicleDriver* driver = engine::FindObjectOfType<VehicleDriver>();
  if (driver == nullptr) return;
  // Only a hero standing on the ground under its own weight gets in: not one in the air or flying.
  const engine::Rigidbody* body = driver->GetComponent<engine::Rigidbody>();
  // A hero without a Rigidbody passes here and is judged by the ground test alone.
  if (body != nullptr && (!body->useGravity || body->isKinematic)) return;
  if (!motor::Grounded(*driver->transform())) return;
  if (Car* car = NearestCar(*driver)) driver->EnterVehicle(car);
}

void VehicleManager::Update() {
  if (interact_.Pressed(ControlInput::State().interact)) Interact();
}

}  // namespace platform::vehicle_kit

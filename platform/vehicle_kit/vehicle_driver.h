#pragma once
// The hero's drive component: gets the hero into a car and out again, and drives the car while
// enabled. The scene's VehicleManager calls EnterVehicle / ExitVehicle on the interact key (this
// component may be switched off while the hero is on foot; getting in still works).
//
// Getting in: the hero's solid colliders switch off and its body turns kinematic and rides on the
// car's seat point; the car and its colliders are tagged "PlayerVehicle" (their old tags come back
// on leaving); a traffic driver in the car gives it up; onEnteredVehicle(car, collider object) is
// raised. Getting out: the hero stands beside the driver's door (or the other door, or on the roof,
// whichever is free), the car's hand brake goes on, then onExitedVehicle is raised.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace platform::vehicle_kit {

class Car;

class VehicleDriver : public engine::Component {
 public:
  engine::Event<engine::GameObject*, engine::GameObject*> onEnteredVehicle;  // the car, its collider object
  engine::Event<> onExitedVehicle;
  engine::Ref<engine::Transform> seatPoint;  // the seat of the car being driven; empty on foot

  bool EnterVehicle(Car* car);
  void ExitVehicle();
  [[nodiscard]] bool isDriving() const;
  [[nodiscard]] Car* vehicle() const;

  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  // Switched off at the wheel (the hero takes off, or is hidden): the hero steps out beside the car
  // without a report, since whoever switched it off is already changing the hero's mode.
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void FollowSeat();
  void Release(bool placeBeside);

  struct Retagged {
    engine::Ref<engine::GameObject> object;
    std::string tag;
  };
  engine::Ref<Car> car_;
  std::vector<Retagged> retagged_;
  std::vector<engine::Ref<engine::Component>> switchedOff_;  // the hero's solid colliders
};

}  // namespace platform::vehicle_kit

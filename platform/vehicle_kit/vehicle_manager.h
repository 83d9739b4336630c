#pragma once
// The scene-wide vehicle manager: whether the hero is driving, the hand brake that races hold during
// their countdown, and the interact key that gets the hero into the nearest car within reach (on
// foot and standing) or out of the one being driven.

#include "engine/component.h"
#include "engine/object.h"
#include "platform/controls/control_input.h"

namespace platform::vehicle_kit {

class Car;
class VehicleDriver;

class VehicleManager : public engine::Component {
 public:
  float enterRange = 3.5f;  // m from the hero to the car's seat

  // The scene's manager, or null.
  [[nodiscard]] static VehicleManager* Instance();

  [[nodiscard]] bool IsDriving() const;
  [[nodiscard]] Car* CurrentVehicle() const;
  void SetHandBrake(bool on) { handBrake_ = on; }
  [[nodiscard]] bool HandBrake() const { return handBrake_; }

  // The car nearest to the driver's hero within reach, or null.
  [[nodiscard]] Car* NearestCar(const VehicleDriver& driver) const;
  // What the interact key does: get in, or get out.
  void Interact();

  void Update() override;

  // Kept by the drive component as the hero gets in and out, so asking costs nothing.
  void SetDriver(VehicleDriver* driver);

 private:
  bool handBrake_ = false;
  engine::Ref<VehicleDriver> driver_;
  PressEdge interact_;
};

}  // namespace platform::vehicle_kit

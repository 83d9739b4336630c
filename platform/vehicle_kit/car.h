#pragma once
// A car with arcade handling on a dynamic body: throttle and brake along its heading, steering that
// grows with speed, tyres that kill most sideways slide, a hand brake that stops it hard. Whoever
// drives it (the hero's drive component, a traffic driver) writes the three controls every frame.
//
// Layout: the root carries the Rigidbody and this component and sits at ground level; the solid box
// is on a child two levels down ("Body/Collider"), the seat point is a child named "Seat".

#include "engine/component.h"
#include "engine/object.h"

namespace platform::vehicle_kit {

class Car : public engine::Component {
 public:
  float maxSpeed = 30.0f;           // m/s forward (about 108 km/h)
  float reverseSpeed = 8.0f;        // m/s
  float acceleration = 9.0f;        // m/s²
  float brakeDeceleration = 22.0f;  // m/s² with throttle against the motion
  float coastDeceleration = 3.0f;   // m/s² with no throttle
  float handBrakeDeceleration = 28.0f;
  float turnRate = 75.0f;    // degrees per second at full lock and speed
  float grip = 9.0f;         // 1/s: how fast sideways slide dies
  float groundProbe = 0.4f;  // m below the wheels still counted as the road

  engine::Ref<engine::Transform> seat;  // where the driver sits

  // Controls, written by the driver each frame.
  float throttle = 0.0f;  // -1 (brake, then reverse) .. 1
  float steer = 0.0f;     // -1 (left) .. 1 (right)
  bool handBrake = false;

  [[nodiscard]] float forwardSpeed() const { return forwardSpeed_; }  // m/s, negative in reverse
  [[nodiscard]] bool isGrounded() const { return grounded_; }

  void Awake() override;
  void FixedUpdate() override;

 private:
  float forwardSpeed_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace platform::vehicle_kit

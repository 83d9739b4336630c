#pragma once
// A car with arcade handling on a dynamic body: throttle and brake along its heading, steering that
// grows with speed, tyres that kill most sideways slide, a hand brake that stops it hard. Whoever
// drives it (the hero's drive component, a traffic driver) writes the three controls every frame.
//
// The pull fades as the speed rises (a city car: 50 km/h in about three seconds, 90 km/h at the top).
// The steering wheel turns at `steerSpeed`, so a tapped key gives a nudge, not a swerve. How sharply
// it turns is set by the tighter of the wheels' lock (`minTurnRadius`) and the tyres' grip
// (`lateralGrip`), so the car turns tight at walking pace and wide at speed.
//
// It rides on four wheel probes, not on its box: the body floats `groundClearance` above the road,
// held at the height of the highest wheel's ground, so it rolls up a kerb instead of hitting it and
// never tips over (its rotation is frozen).
//
#include "engine/component.h"
#include "engine/object.h"

namespace platform::vehicle_kit {

class Car : public engine::Component {
 public:
  float maxSpeed = 25.0f;           // m/s forward (90 km/h)
  float reverseSpeed = 7.0f;        // m/s
  float acceleration = 5.5f;        // m/s² from standstill
  float topSpeedPull = 0.4f;        // share of the acceleration left at top speed
  float brakeDeceleration = 11.0f;  // m/s² with throttle against the motion
  float coastDeceleration = 2.0f;   // m/s² with no throttle
  float handBrakeDeceleration = 13.0f;
  float minTurnRadius = 5.5f;    // m at full lock, slowly
  float lateralGrip = 14.0f;     // m/s²: the most sideways pull of a turn at speed
  float steerSpeed = 4.0f;       // 1/s: full lock from straight in a quarter second
  float grip = 9.0f;             // 1/s: how fast sideways slide dies
  float groundProbe = 0.4f;      // m below the wheels still counted as the road
  float groundClearance = 0.2f;  // m between the road and the bottom of the body's box
  float suspension = 12.0f;      // 1/s: how fast the body settles to the ride height

  engine::Ref<engine::Transform> seat;  // where the driver sits

  // Controls, written by the driver each frame.
  float throttle = 0.0f;  // -1 (brake, then reverse) .. 1
  float steer = 0.0f;     // -1 (left) .. 1 (right)
  bool handBrake = false;

  [[nodiscard]] float forwardSpeed() const { return forwardSpeed_; }  // m/s, negative in reverse
  [[nodiscard]] bool isGrounded() const { return grounded_; }
  [[nodiscard]] float steering() const { return steering_; }  // the wheel's position, -1..1

  void Awake() override;
  void FixedUpdate() override;

 private:
  float forwardSpeed_ = 0.0f;
  float steering_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace platform::vehicle_kit

#pragma once
// The fly package.
//
// FlightController: the flight component. `AllowFly` is the package's global allow-fly switch:
// nothing flies while it is off. FlyButtonHandler is the fly buttons' handler: on the ground it asks
// for flight (onFly, which the HUD turns into the flying mode); in the air it stops flying, so the
// hero drops and lands.
// FlyBehaviourBase: the behaviour base: the body, the ground test and the heading the behaviours
// steer by (the orbit camera's, else the hero's own).
// FlyMovement: free flight along the stick under the camera's heading, climbing and sinking on their
// keys, boosting while running. It lifts off when switched on; after the lift-off, touching the
// ground while not climbing raises onGrounded (the HUD lands the hero: NotFly).
// OrbitCamera: the camera of flight, orbiting `player` by the look input.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"

namespace platform::flight {

class OrbitCamera;

class FlightController : public engine::Component {
 public:
  engine::Event<> onFly;

  [[nodiscard]] static bool AllowFly();
  static void SetAllowFly(bool allow);

  void FlyButtonHandler();
  // Flying under its own power: switched on, allowed, and not dropping.
  [[nodiscard]] bool isFlying() const;
  [[nodiscard]] bool isDropping() const { return dropping_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  bool dropping_ = false;
};

class FlyBehaviourBase : public engine::Component {
 public:
  engine::Ref<OrbitCamera> cameraRig;  // found in the scene when empty

  [[nodiscard]] float Heading();
  [[nodiscard]] bool IsGrounded(float reach = 0.15f) const;
};

class FlyMovement : public engine::Component {
 public:
  engine::Event<> onGrounded;
  float flySpeed = 18.0f;      // m/s: faster than the traffic, slow enough to pick a rooftop
  float boostSpeed = 30.0f;    // m/s while running
  float climbSpeed = 10.0f;    // m/s, and as fast down
  float acceleration = 24.0f;  // m/s²: cruising speed in three quarters of a second
  float turnSpeed = 360.0f;    // degrees per second
  float liftOffTime = 0.6f;    // s of climbing after switching on

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

 private:
  float liftOff_ = 0.0f;
  bool landed_ = false;
};

class OrbitCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> player;
  float distance = 7.0f;    // m
  float height = 1.2f;      // m above the feet: the point looked at
  float followLag = 10.0f;  // 1/s

  [[nodiscard]] float yaw() const { return yaw_; }
  void LateUpdate() override;

 private:
  float yaw_ = 0.0f;
  float pitch_ = 10.0f;
  bool placed_ = false;
};

}  // namespace platform::flight

#pragma once
// The standard third-person character and its user control, used while the hero drives and while
// flight is being set up. The character walks and turns like any simple third-person figure and
// does nothing while its body is kinematic (seated in a car). The user control feeds it the frame's
// stick relative to a camera's heading (the world axes without one).

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/controls/control_input.h"

namespace platform::third_person {

class ThirdPersonCharacter : public engine::Component {
 public:
  // As the on-foot action character moves, so the hero feels the same whichever package walks it.
  float moveSpeed = 2.0f;    // m/s
  float runSpeed = 6.0f;     // m/s
  float turnSpeed = 720.0f;  // degrees per second
  float jumpPower = 4.85f;   // m/s upwards: a 1.2 m jump

  void Move(const glm::vec3& direction, bool run, bool jump);

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  glm::vec3 move_{0.0f};
  bool run_ = false;
  bool jump_ = false;
};

class ThirdPersonUserControl : public engine::Component {
 public:
  engine::Ref<engine::Transform> cam;

  void Update() override;

 private:
  PressEdge jump_;
};

}  // namespace platform::third_person

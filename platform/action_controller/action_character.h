#pragma once
// The on-foot character of the action controller: walks and runs along the direction its input
// gives, turns to face where it goes (or the camera's heading while aiming), and jumps from the
// ground. Needs a dynamic Rigidbody with frozen rotation on the same object; the transform sits at
// the feet. Feeds the animator's "Speed" and "IsGrounded".

#include <glm/glm.hpp>

#include "engine/component.h"

namespace platform::action_controller {

class ActionCharacter : public engine::Component {
 public:
  float walkSpeed = 3.2f;      // m/s
  float runSpeed = 6.8f;       // m/s
  float acceleration = 28.0f;  // m/s² on the ground
  float airControl = 0.25f;    // share of the acceleration in the air
  float jumpHeight = 1.3f;     // m
  float turnSpeed = 720.0f;    // degrees per second

  // What the input wants this frame: a world direction on the ground plane (length up to 1).
  void SetMoveInput(const glm::vec3& direction, bool run);
  // Face this heading whatever the movement (strafing while aiming); cleared each frame.
  void FaceHeading(float yawDegrees);
  // Jumps at the next physics step when standing.
  void Jump() { jumpQueued_ = true; }
  [[nodiscard]] bool isGrounded() const { return grounded_; }

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  glm::vec3 move_{0.0f};
  bool run_ = false;
  bool jumpQueued_ = false;
  bool faceQueued_ = false;
  float faceYaw_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace platform::action_controller

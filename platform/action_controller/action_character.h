#pragma once
// The on-foot character of the action controller: walks and runs along the direction its input
// gives, turns to face where it goes (or the camera's heading while aiming), and jumps from the
// ground. Needs a dynamic Rigidbody with frozen rotation on the same object; the transform sits at
// the feet. Feeds the animator's "Speed" and "IsGrounded".
//
// Steps (a kerb, a stair) up to `stepHeight` are walked up rather than bumped into: as the body's
// rounded bottom meets one it rises onto it at the pace it walks, no higher than the step.

#include <glm/glm.hpp>

#include "engine/component.h"

namespace platform::action_controller {

class ActionCharacter : public engine::Component {
 public:
  float walkSpeed = 2.0f;      // m/s
  float runSpeed = 6.0f;       // m/s
  float acceleration = 30.0f;  // m/s² on the ground: top running speed in a fifth of a second
  float airControl = 0.25f;    // share of the acceleration in the air
  float jumpHeight = 1.2f;     // m
  float turnSpeed = 720.0f;    // degrees per second
  float stepHeight = 0.3f;     // m: the highest step walked up
  float radius = 0.35f;        // m: the body's, for meeting steps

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
  // When a step it can stand on lies just ahead along `direction`, lifts `velocity` to carry the
  // body onto it and returns true.
  bool StepUp(const glm::vec3& direction, float speed, glm::vec3& velocity) const;

  glm::vec3 move_{0.0f};
  bool run_ = false;
  bool jumpQueued_ = false;
  bool faceQueued_ = false;
  float faceYaw_ = 0.0f;
  bool grounded_ = false;
};

}  // namespace platform::action_controller

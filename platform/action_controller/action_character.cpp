#include "platform/action_controller/action_character.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::action_controller {

void ActionCharacter::SetMoveInput(const glm::vec3& direction, bool run) {
  move_ = glm::length(direction) > 1.0f ? glm::normalize(direction) : direction;
  if (!std::isfinite(move_.x) || !std::isfinite(move_.z)) move_ = glm::vec3(0.0f);
  move_.y = 0.0f;
  run_ = run;
}

void ActionCharacter::FaceHeading(float yawDegrees) {
  faceQueued_ = std::isfinite(yawDegrees);
  faceYaw_ = yawDegrees;
}

void ActionCharacter::FixedUpdate() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr || body->isKinematic) return;
  const float dt = engine::Time::fixedDeltaTime;
  grounded_ = motor::Grounded(*transform());

  glm::vec3 velocity = body->velocity();
  const glm::vec3 wanted = move_ * (run_ ? runSpeed : walkSpeed);
  const float accel = acceleration * (grounded_ ? 1.0f : airControl);
  const glm::vec3 flat = motor::Approach(glm::vec3(velocity.x, 0.0f, velocity.z), wanted, accel * dt);
  velocity.x = flat.x;
  velocity.z = flat.z;
  if (jumpQueued_ && grounded_) velocity.y = std::sqrt(2.0f * std::abs(engine::Physics::gravity.y) * jumpHeight);
  jumpQueued_ = false;
  body->SetVelocity(velocity);

  if (faceQueued_) {
    motor::TurnBody(*body, faceYaw_, turnSpeed, dt);
  } else if (glm::length(move_) > 0.05f) {
    motor::TurnBody(*body, motor::YawOf(move_), turnSpeed, dt);
  }
  faceQueued_ = false;

  if (engine::Animator* anim = GetComponent<engine::Animator>()) {
    anim->SetFloat("Speed", glm::length(flat));
    anim->SetBool("IsGrounded", grounded_);
  }
}

void ActionCharacter::OnDisable() {
  move_ = glm::vec3(0.0f);
  run_ = jumpQueued_ = faceQueued_ = false;
}

}  // namespace platform::action_controller

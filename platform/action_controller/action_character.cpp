#include "platform/action_controller/action_character.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
  const bool jumping = jumpQueued_ && grounded_;
  if (jumping) {
    // Half a step of gravity more, as the fixed step takes it off before the body first rises: the
    // apex is then the jump height.
    const float g = std::abs(engine::Physics::gravity.y);
    velocity.y = std::sqrt(2.0f * g * std::max(jumpHeight, 0.0f)) + 0.5f * g * dt;
  }
  jumpQueued_ = false;
  // Over a step the body keeps the pace it wants, instead of what the bump left it.
  if (grounded_ && !jumping && glm::length(wanted) > 0.1f &&
      StepUp(glm::normalize(wanted), glm::length(wanted), velocity)) {
    velocity.x = wanted.x;
    velocity.z = wanted.z;
  }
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

bool ActionCharacter::StepUp(const glm::vec3& direction, float speed, glm::vec3& velocity) const {
  // From the ankle, inside the body's own collider (which the rays ignore).
  constexpr float kAnkle = 0.03f;
  constexpr float kLand = 0.12f;   // m past the step's edge where the feet come down
  constexpr float kSpare = 0.02f;  // m cleared above the step
  const float dt = engine::Time::fixedDeltaTime;
  const glm::vec3 feet = transform()->position();
  const float g = std::abs(engine::Physics::gravity.y);
  // How far ahead a step must be seen to rise onto it without meeting its edge: the run covered
  // while rising at the speed that would just carry the body over the highest step.
  const float highest = std::sqrt(2.0f * g * (stepHeight + kSpare));
  const float lead = speed * (stepHeight + kSpare) / std::max(highest, 0.1f);
  const std::optional<engine::RaycastHit> face =
      engine::Physics::Raycast(feet + glm::vec3(0.0f, kAnkle, 0.0f), direction, radius + lead + speed * dt);
  if (!face || std::abs(face->normal.y) > 0.3f) return false;  // nothing ahead, or a slope the body rides up
  const glm::vec3 above = feet + direction * (face->distance + kLand) + glm::vec3(0.0f, stepHeight + 0.05f, 0.0f);
  const std::optional<engine::RaycastHit> top =
      engine::Physics::Raycast(above, glm::vec3(0.0f, -1.0f, 0.0f), stepHeight + 0.05f);
  if (!top) return false;
  const float rise = top->point.y - feet.y;
  if (rise < 0.01f || rise > stepHeight) return false;
  // Room for the body up there: nothing at head height in the way.
  if (engine::Physics::Raycast(feet + glm::vec3(0.0f, rise + 1.5f, 0.0f), direction, face->distance + kLand)) {
    return false;
  }
  // The rounded bottom meets the edge this far out; rise over that run, and no higher than the step.
  const float r = std::max(radius, 0.05f);
  const float low = std::min(rise, r);
  const float contact = std::sqrt(std::max(r * r - (r - low) * (r - low), 1e-4f));
  const float most = std::sqrt(2.0f * g * (rise + kSpare));  // the rise that peaks on the step
  const float run = face->distance - contact;                // left before the edge is met
  if (run > speed * (rise + kSpare) / most + speed * dt) return false;
  const float lift = run > 1e-3f ? std::min((rise + kSpare) * speed / run, most) : most;
  velocity.y = std::max(velocity.y, lift);
  return true;
}

void ActionCharacter::OnDisable() {
  move_ = glm::vec3(0.0f);
  run_ = jumpQueued_ = faceQueued_ = false;
}

}  // namespace platform::action_controller

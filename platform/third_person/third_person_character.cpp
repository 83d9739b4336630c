/*
 * Turns a requested direction into the walking velocity and heading of a dynamic body. The user
 * control's Update hands its request to Move, which only stores it; FixedUpdate spends it on the
 * next physics step, so frames and steps may run at different rates.
 */
#include "platform/third_person/third_person_character.h"

#include <cmath>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::third_person {

void ThirdPersonCharacter::Move(const glm::vec3& direction, bool run, bool jump) {
  move_ = glm::vec3(direction.x, 0.0f, direction.z);
  // A NaN or infinite component would otherwise reach the body's velocity.
  if (!std::isfinite(move_.x) || !std::isfinite(move_.z)) move_ = glm::vec3(0.0f);
  if (glm::length(move_) > 1.0f) move_ = glm::normalize(move_);
  run_ = run;
  // Latched with "or", so a press seen in one frame survives later calls without one until a
  // physics step takes it.
  jump_ = jump_ || jump;
}

void ThirdPersonCharacter::FixedUpdate() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr || body->isKinematic) return;
  const bool grounded = motor::Grounded(*transform());
  glm::vec3 velocity = body->velocity();
  const glm::vec3 flat = move_ * (run_ ? runSpeed : moveSpeed);
  // In the air x and z stay as they are, so a jump keeps its take-off speed.
  if (grounded) {
    velocity.x = flat.x;
    velocity.z = flat.z;
    if (jump_) velocity.y = jumpPower;
  }
  // Dropped in the air too, so a press in mid-jump does not fire on landing.
  jump_ = false;
  body->SetVelocity(velocity);
  if (glm::length(move_) > 0.05f) motor::TurnBody(*body, motor::YawOf(move_), turnSpeed, engine::Time::fixedDeltaTime);
  if (engine::Animator* anim = GetComponent<engine::Animator>()) {
    anim->SetFloat("Speed", glm::length(flat));
    anim->SetBool("IsGrounded", grounded);
  }
}

void ThirdPersonCharacter::OnDisable() {
  move_ = glm::vec3(0.0f);
  run_ = jump_ = false;
}

void ThirdPersonUserControl::Update() {
  ThirdPersonCharacter* character = GetComponent<ThirdPersonCharacter>();
  if (character == nullptr) return;
  const ControlState& input = ControlInput::State();
  float heading = 0.0f;
  if (const engine::Transform* c = cam.get()) heading = motor::YawOf(c->forward());
  character->Move(motor::FromHeading(input.move, heading), input.run, jump_.Pressed(input.jump));
}

}  // namespace platform::third_person

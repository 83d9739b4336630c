#include "platform/vehicle_kit/car.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::vehicle_kit {
namespace {

float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// The forward speed after one step of the controls.
float NextSpeed(const Car& car, float v, float throttle, bool handBrake, float dt) {
  if (handBrake) return motor::Approach(glm::vec3(v, 0, 0), glm::vec3(0.0f), car.handBrakeDeceleration * dt).x;
  if (throttle > 0.0f) {
    if (v < -0.1f) return std::min(0.0f, v + car.brakeDeceleration * throttle * dt);
    return std::min(v + car.acceleration * throttle * dt, std::max(v, car.maxSpeed * throttle));
  }
  if (throttle < 0.0f) {
    if (v > 0.1f) return std::max(0.0f, v + car.brakeDeceleration * throttle * dt);
    return std::max(v + car.acceleration * throttle * dt, std::min(v, car.reverseSpeed * throttle));
  }
  return motor::Approach(glm::vec3(v, 0, 0), glm::vec3(0.0f), car.coastDeceleration * dt).x;
}

}  // namespace

void Car::Awake() {
  if (!seat) {
    if (engine::Transform* s = transform()->Find("Seat")) seat = s;
  }
}

void Car::FixedUpdate() {
  engine::Rigidbody* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr || body->isKinematic) return;
  const float dt = engine::Time::fixedDeltaTime;
  const engine::Transform& t = *transform();
  constexpr float kLift = 0.3f;
  grounded_ = engine::Physics::Raycast(t.position() + glm::vec3(0.0f, kLift, 0.0f), glm::vec3(0.0f, -1.0f, 0.0f),
                                       kLift + groundProbe)
                  .has_value();
  const glm::vec3 velocity = body->velocity();
  const glm::vec3 forward = glm::normalize(glm::vec3(t.forward().x, 0.0f, t.forward().z));
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  forwardSpeed_ = glm::dot(velocity, forward);
  if (!grounded_) return;  // in the air the body just flies on

  const float v = NextSpeed(*this, forwardSpeed_, Clamp1(throttle), handBrake, dt);
  const float side = glm::dot(velocity, right) * std::exp(-grip * dt);
  body->SetVelocity(forward * v + right * side + glm::vec3(0.0f, velocity.y, 0.0f));
  forwardSpeed_ = v;

  // Steering bites from walking pace up and softens a little at top speed.
  const float bite =
      std::clamp(std::abs(v) / 6.0f, 0.0f, 1.0f) * (1.0f - 0.35f * std::clamp(std::abs(v) / maxSpeed, 0.0f, 1.0f));
  const float turn = Clamp1(steer) * turnRate * bite * (v < 0.0f ? -1.0f : 1.0f) * dt;
  if (turn != 0.0f) {
    body->MoveRotation(engine::Euler(glm::vec3(0.0f, motor::YawOf(forward) + turn, 0.0f)));
  }
}

}  // namespace platform::vehicle_kit

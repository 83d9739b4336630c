/*
 * On each physics step, reads the three controls, probes for ground under the wheels and rewrites
 * the body's velocity from a part along the heading and a part across it, then turns the body. The
 * speed is measured from the body first, so what a collision took away carries into the next step.
 * In the air only the measured speed and the grounded flag are updated.
 */
#include "platform/vehicle_kit/car.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::vehicle_kit {
namespace {

// std::clamp lets NaN through, hence the separate test; such a control counts as released.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }

// The forward speed after one step of the controls.
float NextSpeed(const Car& car, float v, float throttle, bool handBrake, float dt) {
  if (handBrake) return motor::Approach(glm::vec3(v, 0, 0), glm::vec3(0.0f), car.handBrakeDeceleration * dt).x;
  if (throttle > 0.0f) {
    // Braking ends at zero for this step; pulling away forward starts on a later one.
    if (v < -0.1f) return std::min(0.0f, v + car.brakeDeceleration * throttle * dt);
    const float pace = std::clamp(v / std::max(car.maxSpeed, 0.1f), 0.0f, 1.0f);
    // With the defaults at 12.5 m/s the pace is 0.5, so the pull is 5.5 * (1 - 0.6 * 0.5) = 3.85
    // m/s².
    const float pull = car.acceleration * (1.0f - (1.0f - car.topSpeedPull) * pace);
    // The cap is never below the present speed: half throttle at 20 m/s holds 20 instead of
    // snapping down to 12.5.
    return std::min(v + pull * throttle * dt, std::max(v, car.maxSpeed * throttle));
  }
  if (throttle < 0.0f) {
    if (v > 0.1f) return std::max(0.0f, v + car.brakeDeceleration * throttle * dt);
    // The mirror image for reverse: throttle -0.5 limits the car to -3.5 m/s, but a car already
    // going back faster is not pulled up to that.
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
  // The wheels' ground: the highest road, kerb or pavement under any of them.
  constexpr float kLift = 0.5f;
  static constexpr std::array<glm::vec3, 4> kWheels = {glm::vec3(-0.75f, 0.0f, 1.35f), glm::vec3(0.75f, 0.0f, 1.35f),
                                                       glm::vec3(-0.75f, 0.0f, -1.35f), glm::vec3(0.75f, 0.0f, -1.35f)};
  std::optional<float> ground;
  for (const glm::vec3& wheel : kWheels) {
    const glm::vec3 from = t.TransformPoint(wheel) + glm::vec3(0.0f, kLift, 0.0f);
    // The ray starts 0.5 m above the wheel and is 0.9 m long by default, so ground from 0.5 m
    // above to 0.4 m below the wheel point counts.
    if (const auto hit = engine::Physics::Raycast(from, glm::vec3(0.0f, -1.0f, 0.0f), kLift + groundProbe)) {
      ground = std::max(ground.value_or(hit->point.y), hit->point.y);
    }
  }
  grounded_ = ground.has_value();
  const glm::vec3 velocity = body->velocity();
  const glm::vec3 forward = glm::normalize(glm::vec3(t.forward().x, 0.0f, t.forward().z));
  const glm::vec3 right(forward.z, 0.0f, -forward.x);
  forwardSpeed_ = glm::dot(velocity, forward);
  if (!grounded_) return;  // in the air the body just flies on

  const float v = NextSpeed(*this, forwardSpeed_, Clamp1(throttle), handBrake, dt);
  // Exponential decay gives the same result whatever the step length; a 0.02 s step keeps
  // exp(-0.18), about 84%, of the slide.
  const float side = glm::dot(velocity, right) * std::exp(-grip * dt);
  // Springs: settle onto the ride height, cancelling this step's gravity; above it, fall freely.
  float vy = velocity.y;
  const float gap = t.position().y - *ground;
  // A root 0.1 m under the ground gets 0.1 * 12 = 1.2 m/s upwards, plus gravity's share.
  if (gap < 0.05f) vy = -gap * suspension + std::abs(engine::Physics::gravity.y) * dt;
  body->SetVelocity(forward * v + right * side + glm::vec3(0.0f, vy, 0.0f));
  forwardSpeed_ = v;

  steering_ = motor::Approach(glm::vec3(steering_, 0, 0), glm::vec3(Clamp1(steer), 0, 0), steerSpeed * dt).x;
  const float speed = std::abs(v);
  // Also keeps the division by speed below away from zero.
  if (speed < 0.05f || steering_ == 0.0f) return;
  // With the defaults the two limits meet near 8.8 m/s: slower, the lock decides; faster, the grip
  // does. At 20 m/s that is 14 / 20 = 0.7 rad/s, about 40 degrees per second.
  const float rate = std::min(speed / std::max(minTurnRadius, 0.5f), lateralGrip / speed);  // rad/s
  const float turn = glm::degrees(rate) * steering_ * (v < 0.0f ? -1.0f : 1.0f) * dt;
  body->MoveRotation(engine::Euler(glm::vec3(0.0f, motor::YawOf(forward) + turn, 0.0f)));
}

}  // namespace platform::vehicle_kit

/*
 * Supplies stateless helpers for moving characters: a downward ray tests for ground, and headings
 * and directions convert both ways with yaw 0 along +Z. TurnBody chains them, reading the body's
 * facing through YawOf, limiting the step in TurnYaw and handing the result to the physics body.
 */
#include "platform/controls/character_motor.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace platform::motor {

bool Grounded(const engine::Transform& feet, float reach) {
  // Starting a little above the feet, inside the character's own collider, which the ray ignores.
  constexpr float kLift = 0.2f;
  const glm::vec3 origin = feet.position() + glm::vec3(0.0f, kLift, 0.0f);
  // `kLift` is added back to the length, so the default ray of 0.5 m ends 0.3 m below the feet.
  return engine::Physics::Raycast(origin, glm::vec3(0.0f, -1.0f, 0.0f), kLift + reach).has_value();
}

glm::vec3 FromHeading(glm::vec2 input, float yawDegrees) {
  const float yaw = glm::radians(yawDegrees);
  const glm::vec3 forward(std::sin(yaw), 0.0f, std::cos(yaw));
  const glm::vec3 right(std::cos(yaw), 0.0f, -std::sin(yaw));
  glm::vec3 dir = forward * input.y + right * input.x;
  const float length = glm::length(dir);
  if (!(length > 1e-4f)) return glm::vec3(0.0f);
  // Only longer input is cut to 1, so a half-tilted stick still gives a vector of half length.
  return length > 1.0f ? dir / length : dir;
}

float YawOf(const glm::vec3& direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

glm::vec3 Approach(const glm::vec3& current, const glm::vec3& target, float maxDelta) {
  const glm::vec3 delta = target - current;
  const float length = glm::length(delta);
  if (!(length > maxDelta) || !(length > 0.0f)) return target;
  return current + delta * (maxDelta / length);
}

float TurnYaw(float from, float to, float maxDegrees) {
  // Wraps the difference into half a turn either way: from 350 to 10 gives 200 - 180 = 20, not
  // -340.
  float diff = std::fmod(to - from + 540.0f, 360.0f) - 180.0f;
  if (!std::isfinite(diff)) return from;
  if (diff > maxDegrees) diff = maxDegrees;
  if (diff < -maxDegrees) diff = -maxDegrees;
  return from + diff;
}

void TurnBody(engine::Rigidbody& body, float yawDegrees, float degreesPerSecond, float dt) {
  const float current = YawOf(body.transform()->forward());
  const float next = TurnYaw(current, yawDegrees, degreesPerSecond * dt);
  body.MoveRotation(engine::Euler(glm::vec3(0.0f, next, 0.0f)));
}

}  // namespace platform::motor

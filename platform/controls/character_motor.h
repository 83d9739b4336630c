#pragma once
// The few motions every character package shares: the ground test under the feet, directions taken
// from a heading, and a dynamic body steered towards a wanted velocity. A character's transform sits
// at its feet; its body is dynamic with frozen rotation, so only the code here turns it.

#include <glm/glm.hpp>

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace platform::motor {

constexpr float kGroundProbe = 0.3f;  // how far below the feet still counts as standing

// Whether solid ground lies within `reach` below the feet.
[[nodiscard]] bool Grounded(const engine::Transform& feet, float reach = kGroundProbe);
// A direction on the ground plane from stick input (x right, y forward) under a heading in degrees.
[[nodiscard]] glm::vec3 FromHeading(glm::vec2 input, float yawDegrees);
// The heading in degrees of a direction on the ground plane (0 along +Z, 90 along +X).
[[nodiscard]] float YawOf(const glm::vec3& direction);
// Moves `current` towards `target` by at most `maxDelta`.
[[nodiscard]] glm::vec3 Approach(const glm::vec3& current, const glm::vec3& target, float maxDelta);
// The yaw `from` turned towards `to` by at most `maxDegrees`, the short way round.
[[nodiscard]] float TurnYaw(float from, float to, float maxDegrees);
// Turns the body about the vertical towards `yawDegrees` by at most `degreesPerSecond × dt`.
void TurnBody(engine::Rigidbody& body, float yawDegrees, float degreesPerSecond, float dt);

}  // namespace platform::motor

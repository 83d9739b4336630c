#include "platform/controls/camera_rig.h"

#include <cmath>

#include "engine/transform.h"

namespace platform::rig {

void Orbit(engine::Transform& rig, const glm::vec3& focus, float yaw, float pitch, float distance, float lag,
           float dt) {
  const float y = glm::radians(yaw);
  const float p = glm::radians(pitch);
  const glm::vec3 back(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
  const glm::vec3 wanted = focus + back * distance;
  glm::vec3 at = wanted;
  if (lag > 0.0f && dt > 0.0f) {
    const float share = 1.0f - std::exp(-lag * dt);
    at = rig.position() + (wanted - rig.position()) * share;
  }
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) at = wanted;
  rig.SetPosition(at);
  if (glm::length(focus - at) > 1e-3f) rig.LookAt(focus);
}

}  // namespace platform::rig

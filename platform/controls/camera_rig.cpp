/*
 * Turns yaw, pitch and distance into a wanted point, moves the rig part of the way there, then
 * pulls that point in front of static scenery before writing position and aim. Orbit runs the
 * sequence, ClearDistance tests five parallel rays and StaticHit follows one ray past bodies.
 * Nothing is stored here: the lag starts from the rig's own current position.
 */
#include "platform/controls/camera_rig.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/transform.h"

namespace platform::rig {
namespace {

// The nearest static collider along the ray within `length`, looking past bodies.
std::optional<float> StaticHit(glm::vec3 origin, const glm::vec3& direction, float length) {
  // `travelled` keeps the result measured from the first origin, so a body met at 2 m makes the
  // next ray start at 2.05 m. After four bodies the ray counts as clear.
  float travelled = 0.0f;
  for (int i = 0; i < 4 && travelled < length; ++i) {
    const std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(origin, direction, length - travelled);
    if (!hit) return std::nullopt;
    if (hit->collider == nullptr || hit->collider->attachedRigidbody() == nullptr) return travelled + hit->distance;
    // A body: go on from just beyond where the ray met it.
    const float step = hit->distance + 0.05f;
    travelled += step;
    origin += direction * step;
  }
  return std::nullopt;
}

}  // namespace

float ClearDistance(const glm::vec3& focus, const glm::vec3& at) {
  const glm::vec3 way = at - focus;
  const float length = glm::length(way);
  if (!(length > 1e-3f) || !std::isfinite(length)) return length;
  const glm::vec3 dir = way / length;
  glm::vec3 side = glm::cross(dir, glm::vec3(0.0f, 1.0f, 0.0f));
  // Looking straight up or down the cross product vanishes, so the X axis stands in as the side.
  side = glm::length(side) > 1e-3f ? glm::normalize(side) : glm::vec3(1.0f, 0.0f, 0.0f);
  const glm::vec3 up = glm::cross(side, dir);
  // A wall just behind the camera counts too: with length 5 and a hit at 5.2, the camera comes in
  // to 4.85.
  const float reach = length + kWallClearance;
  const std::array<glm::vec3, 5> offsets = {glm::vec3(0.0f), side * kWallClearance, -side * kWallClearance,
                                            up * kWallClearance, -up * kWallClearance};
  float clear = length;
  for (const glm::vec3& o : offsets) {
    if (const std::optional<float> hit = StaticHit(focus + o, dir, reach)) {
      clear = std::min(clear, *hit - kWallClearance);
    }
  }
  return std::clamp(clear, std::min(kClosest, length), length);
}

void Orbit(engine::Transform& rig, const glm::vec3& focus, float yaw, float pitch, float distance, float lag, float dt,
           bool avoidWalls) {
  const float y = glm::radians(yaw);
  const float p = glm::radians(pitch);
  const glm::vec3 back(-std::sin(y) * std::cos(p), std::sin(p), -std::cos(y) * std::cos(p));
  const glm::vec3 wanted = focus + back * distance;
  glm::vec3 at = wanted;
  if (lag > 0.0f && dt > 0.0f) {
    // The exponential makes progress independent of frame rate: lag 10 covers 63% in one step of
    // 0.1 s or in two of 0.05 s.
    const float share = 1.0f - std::exp(-lag * dt);
    at = rig.position() + (wanted - rig.position()) * share;
  }
  // A non-finite rig position would otherwise feed back into the lag every frame.
  if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) at = wanted;
  if (avoidWalls && std::isfinite(focus.x) && std::isfinite(focus.y) && std::isfinite(focus.z)) {
    // In at once, out again with the lag: the lagged point starts from where the rig was pulled to.
    const glm::vec3 way = at - focus;
    const float length = glm::length(way);
    if (length > 1e-3f) {
      const float clear = ClearDistance(focus, at);
      if (clear < length) at = focus + way * (clear / length);
    }
  }
  rig.SetPosition(at);
  if (glm::length(focus - at) > 1e-3f) rig.LookAt(focus);
}

}  // namespace platform::rig

/*
 * Moves an object along a list of points at a steady speed, turning it about the vertical axis
 * toward its travel. Each fixed step converts speed into a distance budget and spends it from
 * point to point, starting at the index kept from the step before. Position and rotation are
 * worked out in local values and written once at the end, through the body when it is kinematic
 * and otherwise on the transform.
 */
#include "platform/waypoints/waypoints.h"

#include <cmath>

#include "engine/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::waypoints {

void WaypointPath::Awake() {
  // Points that were set beforehand win; children are collected only for an empty list.
  if (!points.empty()) return;
  for (int i = 0; i < transform()->childCount(); ++i) points.emplace_back(transform()->GetChild(i));
}

engine::Transform* WaypointPath::At(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return points[static_cast<std::size_t>(index)].get();
}

// Passing the same path again restarts it, and this is also what wakes a finished mover.
void WaypointMover::SetPath(WaypointPath* path) {
  path_ = path;
  next_ = 0;
  finished_ = false;
}

void WaypointMover::FixedUpdate() {
  const WaypointPath* path = path_.get();
  if (path == nullptr || finished_) return;
  const float dt = engine::Time::fixedDeltaTime;
  engine::Transform& t = *transform();
  glm::vec3 at = t.position();
  // A negative, infinite or NaN speed gives no budget, so the mover holds its place instead of
  // spoiling its position.
  float budget = std::isfinite(speed) && speed > 0.0f ? speed * dt : 0.0f;
  glm::vec3 heading(0.0f);
  // Passes as many points as this step's travel reaches, so a fast mover never circles a point.
  for (int guard = 0; guard <= path->count() && budget > 0.0f; ++guard) {
    if (next_ >= path->count()) {
      if (!loop || path->count() == 0) {
        finished_ = true;
        break;
      }
      // Wrapping does not reset the guard, so a loop whose points all coincide ends after count()
      // + 1 turns instead of spinning forever.
      next_ = 0;
    }
    const engine::Transform* target = path->At(next_);
    if (target == nullptr) {  // a point destroyed under the path is skipped
      ++next_;
      continue;
    }
    const glm::vec3 way = target->position() - at;
    const float d = glm::length(way);
    if (d > 1e-5f) heading = way / d;
    // With a budget of 0.28, a point 0.1 away is landed on and 0.18 is left for the next one.
    if (d <= budget || d <= reachRadius) {
      at = target->position();
      budget -= d;
      ++next_;
      continue;
    }
    at += way / d * budget;
    budget = 0.0f;
  }

  glm::quat rotation = t.rotation();
  // Height is dropped so that a climb does not tilt the object; a purely vertical move keeps the
  // old rotation.
  const glm::vec3 flat(heading.x, 0.0f, heading.z);
  if (glm::length(flat) > 1e-4f) {
    const float yaw = motor::TurnYaw(t.eulerAngles().y, motor::YawOf(flat), turnSpeed * dt);
    rotation = engine::Euler(glm::vec3(0.0f, yaw, 0.0f));
  }
  if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>(); body != nullptr && body->isKinematic) {
    body->MovePosition(at);
    body->MoveRotation(rotation);
  } else {
    t.SetPosition(at);
    t.SetRotation(rotation);
  }
}

}  // namespace platform::waypoints

#pragma once
// Exact tests on collider shapes placed in the world: overlaps for the trigger pass, and where a ray
// enters a shape, for ray casts. Touching counts as overlapping. Pairs without a closed-form overlap
// test here (box against capsule) return empty and go to Bullet's general test.

#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"

namespace engine::physics_detail {

// A shape's frame: the world position of its centre and its rotation.
struct ShapePose {
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

std::optional<bool> Overlap(const ColliderShape& a, const ShapePose& pa, const ColliderShape& b, const ShapePose& pb);

struct RayEntry {
  float distance = 0.0f;   // along the ray's unit direction
  glm::vec3 normal{0.0f};  // the surface's outward normal where the ray enters
};

// Where a ray from `origin` along the unit vector `direction` first enters the shape, within
// `maxDistance`. Empty when it misses, and when it starts inside the shape (a ray ignores the
// collider it starts in).
std::optional<RayEntry> RayEnter(const ColliderShape& s, const ShapePose& p, const glm::vec3& origin,
                                 const glm::vec3& direction, float maxDistance);

}  // namespace engine::physics_detail

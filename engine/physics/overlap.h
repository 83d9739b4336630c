#pragma once
// Exact overlap tests between collider shapes placed in the world, for the trigger pass. Touching
// counts as overlapping. Pairs without a closed-form test here (box against capsule) return empty and
// go to Bullet's general test.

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

}  // namespace engine::physics_detail

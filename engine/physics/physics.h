#pragma once
// Scene queries and world settings of the physics simulation.

#include <limits>
#include <optional>

#include <glm/glm.hpp>

#include "engine/physics/layer_mask.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // the surface normal at the point, facing the ray
  float distance = 0.0f;   // from the origin, along the normalised direction

  [[nodiscard]] Rigidbody* rigidbody() const;
  [[nodiscard]] Transform* transform() const;
};

struct Physics {
  // Acceleration of every body that uses gravity; read at each fixed step.
  static inline glm::vec3 gravity{0.0f, -9.81f, 0.0f};

  // Every layer except "Ignore Raycast": what a cast hits unless told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest non-trigger collider on a layer in `layerMask` along the ray, within maxDistance.
  // A collider the ray starts inside is not hit; objects destroyed or inactive never are. Sees
  // transforms moved by code since the last fixed step. A ray without a direction (zero, not a
  // number, infinite) or from a point that is not finite hits nothing; reach is capped at 100 km.
  static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);

  // Brings physics up to date with transforms moved by code (queries and fixed steps do it themselves).
  static void SyncTransforms();
};

}  // namespace engine

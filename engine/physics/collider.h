#pragma once
// Colliders: the shapes physics sees. A collider on an object with a Rigidbody, or on a child of
// one, moves with that body; any other collider is static scenery that moves only when code moves
// its transform. Shapes follow the transform's lossy scale (a sphere takes the largest axis, a
// capsule's radius the largest of the two axes across it).
//
// A trigger blocks nothing: it reports OnTriggerEnter/Stay/Exit to the components of both objects
// (and of the other side's Rigidbody object) after each fixed step, for pairs in which at least one
// side belongs to a Rigidbody; ray casts pass through it.
//
// A collider takes part while it is enabled on an active object. Its settings and its transform may be
// changed at any time; the change reaches physics before the next fixed step or ray cast. The settings
// are behind setters so that physics hears of each change and re-syncs only that collider. A class
// derived from a collider that overrides OnEnable, OnDisable or OnDestroy must call the base version.

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class Rigidbody;
class PhysicsService;
namespace physics_detail {
struct ColliderRecord;
}

enum class ColliderKind : int { Box = 0, Sphere = 1, Capsule = 2 };

// A collider's shape in world units: dimensions after scaling, and the centre's offset from the
// transform's position along the transform's own (rotated, unscaled) axes.
struct ColliderShape {
  ColliderKind kind = ColliderKind::Box;
  glm::vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;          // sphere, capsule
  float cylinderHeight = 0.0f;  // capsule: the distance between the centres of its two caps
  int axis = 1;                 // capsule: 0 = X, 1 = Y, 2 = Z
  glm::vec3 center{0.0f};
  friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
 public:
  ~Collider() override;

  [[nodiscard]] bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  // Local, in the transform's unscaled units before scaling.
  [[nodiscard]] const glm::vec3& center() const { return center_; }
  void SetCenter(const glm::vec3& center);

  // The Rigidbody this collider moves with: the nearest enabled one on this object or above it.
  [[nodiscard]] Rigidbody* attachedRigidbody() const;
  // The shape with the transform's current lossy scale applied.
  [[nodiscard]] ColliderShape WorldShape() const;
  [[nodiscard]] virtual ColliderShape ScaledShape(const glm::vec3& lossyScale) const = 0;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // A setting changed: physics re-reads this collider before the next query or step.
  void SettingsChanged();

 private:
  friend class PhysicsService;
  physics_detail::ColliderRecord* record_ = nullptr;  // set while physics knows the collider
  bool isTrigger_ = false;
  glm::vec3 center_{0.0f};
};

class BoxCollider : public Collider {
 public:
  [[nodiscard]] const glm::vec3& size() const { return size_; }
  void SetSize(const glm::vec3& size);
  [[nodiscard]] ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

 private:
  glm::vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void SetRadius(float radius);
  [[nodiscard]] ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule along one of the transform's axes; `height` is the whole length, caps included.
class CapsuleCollider : public Collider {
 public:
  [[nodiscard]] float radius() const { return radius_; }
  void SetRadius(float radius);
  [[nodiscard]] float height() const { return height_; }
  void SetHeight(float height);
  [[nodiscard]] int direction() const { return direction_; }  // 0 = X, 1 = Y, 2 = Z
  void SetDirection(int direction);
  [[nodiscard]] ColliderShape ScaledShape(const glm::vec3& lossyScale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine

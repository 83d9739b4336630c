/*
 * Connects colliders to the physics service and computes their scaled shapes. Enabling adds a
 * collider to the service and disabling removes it; in between, each setter stores its value and
 * touches the collider's record. WorldShape passes the transform's lossy scale to the ScaledShape
 * of the concrete type.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace engine {
namespace {

glm::vec3 Abs(const glm::vec3& v) { return glm::abs(v); }

}  // namespace

Collider::~Collider() {
  // Normally gone through OnDisable already; this covers a collider freed some other way.
  if (record_ != nullptr && Engine::Exists()) {
    if (auto* service = Engine::Current().FindService<PhysicsService>()) service->Remove(*this);
  }
}

// Walks from this object up through its parents; a dead, disabled or inactive body is passed over,
// so one higher up may be found instead.
Rigidbody* Collider::attachedRigidbody() const {
  for (const Transform* t = transform(); t != nullptr; t = t->parent()) {
    for (const auto& c : t->gameObject()->components()) {
      if (!c->IsAlive()) continue;
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb != nullptr && rb->isActiveAndEnabled()) return rb;
    }
  }
  return nullptr;
}

ColliderShape Collider::WorldShape() const { return ScaledShape(transform()->lossyScale()); }

void Collider::OnEnable() { Engine::Current().Service<PhysicsService>().Add(*this); }

void Collider::OnDisable() {
  if (record_ == nullptr) return;
  if (auto* service = Engine::Current().FindService<PhysicsService>()) service->Remove(*this);
}

// The qualified name skips virtual dispatch, so a derived class's OnDisable is not run from here.
void Collider::OnDestroy() { Collider::OnDisable(); }

void Collider::SettingsChanged() {
  // Without a record there is nothing to mark; the new value is simply stored.
  if (record_ != nullptr) record_->Touch();
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  SettingsChanged();
}

void Collider::SetCenter(const glm::vec3& center) {
  center_ = center;
  SettingsChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  SettingsChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = radius;
  SettingsChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = radius;
  SettingsChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = height;
  SettingsChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction;
  SettingsChanged();
}

ColliderShape BoxCollider::ScaledShape(const glm::vec3& lossyScale) const {
  ColliderShape s;
  s.kind = ColliderKind::Box;
  // Abs keeps extents positive under a mirrored scale: size (2, 1, 4) at scale (1, -3, 0.5) gives
  // (1, 1.5, 1). The centre keeps its sign, so it mirrors.
  s.halfExtents = Abs(size_ * lossyScale) * 0.5f;
  s.center = center() * lossyScale;
  return s;
}

ColliderShape SphereCollider::ScaledShape(const glm::vec3& lossyScale) const {
  const glm::vec3 a = Abs(lossyScale);
  ColliderShape s;
  s.kind = ColliderKind::Sphere;
  s.radius = std::fabs(radius_) * std::max({a.x, a.y, a.z});
  s.center = center() * lossyScale;
  return s;
}

ColliderShape CapsuleCollider::ScaledShape(const glm::vec3& lossyScale) const {
  const glm::vec3 a = Abs(lossyScale);
  // Keeps a[axis] in bounds whatever direction was set: 7 counts as 2, the Z axis.
  const int axis = std::clamp(direction_, 0, 2);
  float across = 0.0f;
  for (int i = 0; i < 3; ++i) {
    if (i != axis) across = std::max(across, a[i]);
  }
  ColliderShape s;
  s.kind = ColliderKind::Capsule;
  s.axis = axis;
  s.radius = std::fabs(radius_) * across;
  // The height includes both caps, so two radii come off: height 2 and radius 0.5 leave 1. With
  // the scale across at 3 the radius is 1.5, 2 - 3 is negative, and the clamp to 0 leaves a
  // sphere.
  s.cylinderHeight = std::max(std::fabs(height_) * a[axis] - 2.0f * s.radius, 0.0f);
  s.center = center() * lossyScale;
  return s;
}

}  // namespace engine

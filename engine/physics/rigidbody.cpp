/*
 * Forwards motion calls to the Bullet body behind record_, which is null while physics does not
 * know the body. Without a record, velocities wait in the component's own fields and moves go
 * straight to the transform. With one, velocities and forces act on the Bullet body at once, while
 * MovePosition and MoveRotation only leave a target in the record. Disabling, destroying and the
 * destructor all unregister through PhysicsService, and do nothing when record_ is null.
 */
#include "engine/physics/rigidbody.h"

#include "engine/engine.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_service.h"
#include "engine/transform.h"

namespace engine {

using physics_detail::ToBt;
using physics_detail::ToGlm;

Rigidbody::~Rigidbody() {
  // The engine may already be gone here, so Exists() must be checked before Current().
  if (record_ != nullptr && Engine::Exists()) {
    if (auto* service = Engine::Current().FindService<PhysicsService>()) service->Remove(*this);
  }
}

void Rigidbody::OnEnable() { Engine::Current().Service<PhysicsService>().Add(*this); }

void Rigidbody::OnDisable() {
  if (record_ == nullptr) return;
  if (auto* service = Engine::Current().FindService<PhysicsService>()) service->Remove(*this);
}

// The qualified call skips virtual dispatch, so an override of OnDisable in a subclass does not
// run.
void Rigidbody::OnDestroy() { Rigidbody::OnDisable(); }

glm::vec3 Rigidbody::velocity() const {
  return record_ != nullptr ? ToGlm(record_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(const glm::vec3& v) {
  if (record_ == nullptr) {
    velocity_ = v;
    return;
  }
  // The value is dropped, not kept for later: velocity_ stays as it was.
  if (record_->kinematic) return;
  record_->body->setLinearVelocity(ToBt(v));
}

glm::vec3 Rigidbody::angularVelocity() const {
  return record_ != nullptr ? ToGlm(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (record_ == nullptr) {
    angularVelocity_ = w;
    return;
  }
  if (record_->kinematic) return;
  record_->body->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(const glm::vec3& force, ForceMode mode) {
  // The record holds the mode physics last took and isKinematic the one now asked for; either
  // being kinematic drops the force.
  if (record_ == nullptr || record_->kinematic || isKinematic) return;
  btRigidBody& body = *record_->body;
  switch (mode) {
    case ForceMode::Force:
      body.applyCentralForce(ToBt(force));
      break;
    case ForceMode::Acceleration:
      // Bullet divides by mass, which cancels this factor: mass 4 and acceleration 3 give force
      // 12, and 12 / 4 = 3.
      body.applyCentralForce(ToBt(force * record_->mass));
      break;
    case ForceMode::Impulse:
      body.applyCentralImpulse(ToBt(force));
      break;
    case ForceMode::VelocityChange:
      body.setLinearVelocity(body.getLinearVelocity() + ToBt(force));
      break;
  }
}

void Rigidbody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (record_ == nullptr || record_->kinematic || isKinematic) return;
  btRigidBody& body = *record_->body;
  const btVector3 t = ToBt(torque);
  switch (mode) {
    case ForceMode::Force:
      body.applyTorque(t);
      break;
    case ForceMode::Impulse:
      body.applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      body.setAngularVelocity(body.getAngularVelocity() + t);
      break;
    case ForceMode::Acceleration: {
      // Whatever the inertia: bring the inertia in along the body's principal axes.
      const btMatrix3x3& basis = body.getWorldTransform().getBasis();
      const btVector3 local = basis.transpose() * t;
      const btVector3 inv = body.getInvInertiaDiagLocal();
      // Dividing by the inverse inertia cancels Bullet's multiplication by it: local 3 with
      // inverse 0.5 gives 6, and 6 * 0.5 = 3. An axis with inverse 0 cannot turn and gets 0,
      // avoiding a division by zero.
      const btVector3 scaled(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                             inv.z() > 0 ? local.z() / inv.z() : 0);
      body.applyTorque(basis * scaled);
      break;
    }
  }
}

void Rigidbody::MovePosition(const glm::vec3& p) {
  if (record_ == nullptr) {
    transform()->SetPosition(p);
    return;
  }
  record_->movePosition = p;
}

void Rigidbody::MoveRotation(const glm::quat& q) {
  if (record_ == nullptr) {
    transform()->SetRotation(q);
    return;
  }
  // A second call before the target is consumed replaces the first.
  record_->moveRotation = glm::normalize(q);
}

glm::vec3 Rigidbody::position() const {
  // Until the record is posed, the transform answers instead.
  if (record_ == nullptr || !record_->posed) return transform()->position();
  return ToGlm(physics_detail::TransformPose(*record_).getOrigin());
}

glm::quat Rigidbody::rotation() const {
  if (record_ == nullptr || !record_->posed) return transform()->rotation();
  return ToGlm(physics_detail::TransformPose(*record_).getRotation());
}

}  // namespace engine

/*
 * Forwards physics calls to the service of whichever engine is current at the call, and works out
 * the objects behind a hit on demand from its collider pointer, which must therefore still be
 * valid.
 */
#include "engine/physics/physics.h"

#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace engine {

Rigidbody* RaycastHit::rigidbody() const { return collider != nullptr ? collider->attachedRigidbody() : nullptr; }

Transform* RaycastHit::transform() const {
  // A hit on a child collider reports the transform of its body, not the child's own.
  if (Rigidbody* rb = rigidbody()) return rb->transform();
  return collider != nullptr ? collider->transform() : nullptr;
}

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                           int layerMask) {
  return Engine::Current().Service<PhysicsService>().Raycast(origin, direction, maxDistance, layerMask);
}

void Physics::SyncTransforms() { Engine::Current().Service<PhysicsService>().SyncTransforms(); }

}  // namespace engine

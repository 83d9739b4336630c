#pragma once
// The physics simulation of one engine, over Bullet. Created on first use (the first enabled collider
// or rigidbody, or the first query); its FixedStep runs once per fixed step, after FixedUpdate:
//   1. transforms moved by code reach physics (static colliders, kinematic bodies, teleported
//      dynamic bodies), as do changed settings of colliders and fields of rigidbodies. Bodies are
//      read at every step; a collider is synced only when its settings or its transform (or one
//      above it) changed, so neither a step nor a ray costs by the size of the scenery. Rays and
//      trigger pairs find the scenery (colliders without a body) in grids of cells, which do not
//      deepen as the scene grows, and the colliders of bodies in a broadphase tree;
//   2. the world steps by Time::fixedDeltaTime, in one sub-step;
//   3. dynamic bodies write their poses back to their transforms;
//   4. trigger pairs are computed from the current poses and their callbacks sent. They are looked
//      for from the colliders of bodies only, as a pair needs a body on one side.
//
// A collider or body whose object has been destroyed leaves physics at once, before its OnDisable
// runs at the end of the frame: it is never hit by a ray again, blocks nothing, and its trigger pairs
// end without OnTriggerExit to anyone (as when it is deactivated or disabled).

#include <cstddef>
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsService final : public EngineService {
 public:
  PhysicsService();
  ~PhysicsService() override;
  PhysicsService(const PhysicsService&) = delete;
  PhysicsService& operator=(const PhysicsService&) = delete;

  void FixedStep() override;

  // The phases of FixedStep, separately.
  void SyncTransforms();
  void Simulate(float dt);
  void UpdateTriggers();

  [[nodiscard]] std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, int layerMask);

  [[nodiscard]] std::size_t colliderCount() const;
  [[nodiscard]] std::size_t bodyCount() const;
  [[nodiscard]] std::size_t triggerPairCount() const;

  // Registration, called by the components as they are enabled and disabled.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine

#pragma once
// What the physics service keeps per collider and per rigidbody (inside the physics folder only).
//
// Every collider has a collision object of its own, which is what ray casts and trigger pairs look
// at: a collider of a body is in the service's query world, one without a body (the scenery, which
// can run to thousands) in one of its static grids instead, solids and triggers apart. A static solid
// collider also has a stand-in in the simulation that blocks bodies. A rigidbody has one Bullet body whose compound
// shape holds its solid colliders; the colliders' own objects follow the body and, like triggers, are unknown to the
// simulation.

#include <memory>
#include <optional>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_grid.h"

namespace engine {
class Transform;
}

namespace engine::physics_detail {

// Broadphase groups.
constexpr int kStaticGroup = 1 << 6;    // solid collider without a body: blocks bodies
constexpr int kBodyGroup = 1 << 7;      // a rigidbody's compound
constexpr int kFollowerGroup = 1 << 8;  // solid collider of a body, in the query world only
constexpr int kTriggerGroup = 1 << 9;   // any trigger, in the query world only

// Told apart through btCollisionObject::getUserIndex.
constexpr int kColliderTag = 0x5C01;
constexpr int kBodyTag = 0x5C02;

struct BodyRecord;

struct ColliderRecord {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;  // the collider's, which never changes
  std::size_t index = 0;                 // in the service's list
  std::uint64_t id = 0;                  // the collider's instance id, which no other collider ever has
  std::shared_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;   // in the query world, or only posed for a static grid
  std::unique_ptr<btCollisionObject> blocker;  // a static solid's stand-in in the simulation
  ColliderShape desc;
  bool built = false;
  bool trigger = false;
  bool inWorld = false;        // in the query world or a static grid
  StaticGrid* grid = nullptr;  // the static grid it is in, if any
  StaticGrid::Id gridItem = StaticGrid::kNone;
  bool resolve = true;  // find the attached body again
  bool readd = false;   // the object's group or shape changed: re-enter the world
  BodyRecord* body = nullptr;
  std::vector<const Transform*> ancestors;  // the parent chain when the body was last found
  btTransform localToBody = btTransform::getIdentity();
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  bool posed = false;
  // Changed since the last sync: waiting in the service's queue. Only queued colliders are synced,
  // so a query costs by what changed, not by the size of the scene.
  bool queued = false;
  std::vector<ColliderRecord*>* queue = nullptr;

  void Touch() {
    if (queued) return;
    queued = true;
    queue->push_back(this);
  }
};

struct BodyRecord {
  Rigidbody* rb = nullptr;
  std::size_t index = 0;
  // A body with one solid collider uses that collider's shape itself, centred on the collider, so
  // Bullet's continuous detection (which only sweeps convex shapes about the body's origin) works;
  // with several it uses a compound about the transform's origin.
  std::unique_ptr<btCompoundShape> compound;
  std::vector<std::shared_ptr<btCollisionShape>> childShapes;  // kept alive while the body uses them
  btTransform offset = btTransform::getIdentity();             // the Bullet body's frame in the transform's frame
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> colliders;
  bool inWorld = false;
  bool dead = false;  // its object was destroyed; out of the world until the component goes
  bool rebuild = true;
  bool posed = false;
  glm::vec3 lastPos{0.0f};
  glm::quat lastRot{1.0f, 0.0f, 0.0f, 0.0f};
  std::optional<glm::vec3> movePosition;
  std::optional<glm::quat> moveRotation;
  // The fields as last applied.
  float mass = 0.0f;
  bool kinematic = false;
  bool freezeRotation = false;
  CollisionDetectionMode detection = CollisionDetectionMode::Discrete;
};

// The pose of the Rigidbody's transform, from the Bullet body's.
inline btTransform TransformPose(const BodyRecord& b) { return b.body->getWorldTransform() * b.offset.inverse(); }

inline btVector3 ToBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
inline glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
inline glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

}  // namespace engine::physics_detail

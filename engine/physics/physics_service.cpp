#include "engine/physics/physics_service.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/game_object.h"
#include "engine/physics/overlap.h"
#include "engine/physics/physics_records.h"
#include "engine/process_wide.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

using namespace physics_detail;

namespace {

// A ray longer than this loses too much precision in Bullet's hit fraction to be useful.
constexpr float kMaxRayLength = 1.0e5f;
constexpr float kMinExtent = 1.0e-4f;
constexpr btScalar kBoxMargin = 0.04f;
constexpr btScalar kBroadphaseLookahead = 2.0f;  // in half sizes of the object's box
constexpr std::size_t kScrambledArrivals = 64;

btTransform Pose(const glm::vec3& p, const glm::quat& q) { return btTransform(ToBt(q), ToBt(p)); }

std::shared_ptr<btCollisionShape> BuildShape(const ColliderShape& d) {
  switch (d.kind) {
    case ColliderKind::Box: {
      const btVector3 half(std::max(d.halfExtents.x, kMinExtent), std::max(d.halfExtents.y, kMinExtent),
                           std::max(d.halfExtents.z, kMinExtent));
      auto box = std::make_shared<btBoxShape>(half);
      // Bullet keeps the margin inside the box; a thin wall needs a thinner one or it rounds away.
      box->setMargin(std::min(kBoxMargin, half[half.minAxis()] * btScalar(0.2)));
      return box;
    }
    case ColliderKind::Sphere:
      return std::make_shared<btSphereShape>(std::max(d.radius, kMinExtent));
    case ColliderKind::Capsule: {
      const btScalar r = std::max(d.radius, kMinExtent);
      const btScalar h = d.cylinderHeight;
      if (d.axis == 0) return std::make_shared<btCapsuleShapeX>(r, h);
      if (d.axis == 2) return std::make_shared<btCapsuleShapeZ>(r, h);
      return std::make_shared<btCapsuleShape>(r, h);
    }
  }
  return std::make_shared<btSphereShape>(kMinExtent);
}

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
         glm::scale(glm::mat4(1.0f), t.localScale());
}

// The colliders on one transform, told when it (or anything above it) moves, scales or is re-parented.
struct TransformWatch final : Transform::Observer {
  Transform* transform = nullptr;  // cleared when the transform is freed first
  std::vector<ColliderRecord*> colliders;

  void OnTransformChanged(Transform& /*t*/) override {
    for (ColliderRecord* r : colliders) r->Touch();
  }
  void OnTransformDestroyed(Transform& /*t*/) override { transform = nullptr; }
};

// A collider of a destroyed object blocks nothing from the moment it is destroyed, although it
// leaves the world only when its OnDisable runs at the end of the frame.
bool Gone(const btBroadphaseProxy* proxy) {
  const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (obj->getUserIndex() != kColliderTag) return false;
  return !static_cast<const ColliderRecord*>(obj->getUserPointer())->collider->IsAlive();
}

void NearUnlessGone(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  if (Gone(pair.m_pProxy0) || Gone(pair.m_pProxy1)) {
    if (pair.m_algorithm != nullptr) {
      btManifoldArray manifolds;
      pair.m_algorithm->getAllContactManifolds(manifolds);
      for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

struct Pair {
  std::uint64_t lo = 0, hi = 0;  // instance ids, lo < hi
  Ref<Collider> first, second;   // the trigger found the pair, the other side
  [[nodiscard]] bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi; }
  [[nodiscard]] bool Before(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
};

enum class TriggerEvent : int { Enter = 0, Stay = 1, Exit = 2 };

struct PendingEvent {
  TriggerEvent kind;
  Ref<Collider> a, b;
};

struct CandidateCollector : btBroadphaseAabbCallback {
  std::vector<ColliderRecord*>* out = nullptr;
  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kColliderTag) out->push_back(static_cast<ColliderRecord*>(obj->getUserPointer()));
    return true;
  }
};

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  bool overlapping = false;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (cp.getDistance() <= btScalar(0)) overlapping = true;
    return 0;
  }
};

// The nearest solid collider along a ray. Each shape is one of ours, so it is tested in closed form
// where and as physics last placed it: the scenery from the static grid, walked nearest cell first,
// then the colliders of bodies from the query world's broadphase, only as far as the nearest hit.
struct NearestSolidHit final : StaticGrid::RayVisitor {
  NearestSolidHit(const glm::vec3& origin, const glm::vec3& dir, float reach, int layerMask)
      : origin_(origin), dir_(dir), best_(reach), layerMask_(layerMask) {}

  void Visit(ColliderRecord& record, float& reach) override {
    Consider(record);
    reach = best_;
  }

  void Consider(ColliderRecord& r) {
    if (r.trigger || !r.inWorld) return;
    // The shape first: it is in the record, while the checks below reach into the objects.
    const ShapePose pose{r.lastPos, glm::normalize(r.lastRot)};
    const std::optional<RayEntry> entry = RayEnter(r.desc, pose, origin_, dir_, best_);
    if (!entry || (best != nullptr && entry->distance >= best_)) return;
    if (!r.collider->IsAlive()) return;
    const GameObject* go = r.collider->gameObject();
    if (!go->activeInHierarchy() || !LayerMask::Contains(layerMask_, go->layer)) return;
    best = &r;
    best_ = entry->distance;
    normal = entry->normal;
  }

  ColliderRecord* best = nullptr;
  glm::vec3 normal{0.0f};
  [[nodiscard]] float distance() const { return best_; }

 private:
  glm::vec3 origin_, dir_;
  float best_;
  int layerMask_;
};

struct BroadphaseRay final : btBroadphaseRayCallback {
  BroadphaseRay(NearestSolidHit& nearest, const glm::vec3& dir, float reach) : nearest_(nearest) {
    for (int i = 0; i < 3; ++i) {
      m_rayDirectionInverse[i] = dir[i] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1U : 0U;
    }
    m_lambda_max = reach;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (obj->getUserIndex() == kColliderTag) nearest_.Consider(*static_cast<ColliderRecord*>(obj->getUserPointer()));
    return true;
  }

 private:
  NearestSolidHit& nearest_;
};

// A ray's direction as a unit vector; none when it has none (zero, not a number, infinite).
std::optional<glm::vec3> UnitDirection(const glm::vec3& direction) {
  const float length = glm::length(direction);
  if (length > 1e-12f && std::isfinite(length)) return direction / length;
  // Too short or too long to square: scaled first.
  const float scale = std::max({std::fabs(direction.x), std::fabs(direction.y), std::fabs(direction.z)});
  if (!(scale > 0.0f) || !std::isfinite(scale)) return std::nullopt;
  const glm::vec3 scaled = direction / scale;
  return scaled / glm::length(scaled);
}

Bounds BoundsOf(const ColliderRecord& r) {
  btVector3 lo, hi;
  r.shape->getAabb(r.object->getWorldTransform(), lo, hi);
  return {ToGlm(lo), ToGlm(hi)};
}

template <class T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item) {
  const std::size_t i = item->index;
  if (i + 1 != list.size()) {
    std::swap(list[i], list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

struct PhysicsService::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  // Rays and trigger pairs look only here, at every collider's own object. The simulation never
  // sees these objects, so the triggers and body parts of a scene cost its steps nothing, and no
  // pairs are ever looked for in this world: it is only queried.
  btCollisionDispatcher queryDispatcher{&config};
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld queries{&queryDispatcher, &queryBroadphase, &config};
  // The scenery (colliders without a body) is not in the query world: a tree deepens as the scene
  // grows, and so would every ray. Rays look at the solids only; the trigger pass at both.
  StaticGrid staticSolids;
  StaticGrid staticTriggers;

  std::vector<std::unique_ptr<ColliderRecord>> colliders;
  std::vector<std::unique_ptr<BodyRecord>> bodies;
  std::vector<Pair> pairs;                        // overlapping after the last trigger pass, sorted
  std::vector<ColliderRecord*> changed;           // colliders to sync: their settings or transforms changed
  std::vector<ColliderRecord*> arrivingBlockers;  // entered in the batch being synced
  std::unordered_map<const Transform*, std::unique_ptr<TransformWatch>> watches;
  std::size_t enteredSinceBalance = 0;

  Impl() {
    // Only what moves has its bounds refreshed at each step; code-moved colliders refresh their own.
    world.setForceUpdateAllAabbs(false);
    dispatcher.setNearCallback(NearUnlessGone);
    // Pairs are looked for once a step, tree against tree, rather than for each body as it moves.
    broadphase.m_deferedcollide = true;
    // A moving object's box in the broadphase trees reaches ahead by its own size along its motion,
    // so an object crossing the scene re-enters the tree every few steps instead of at each one.
    broadphase.m_prediction = kBroadphaseLookahead;
    queryBroadphase.m_prediction = kBroadphaseLookahead;
    queries.setForceUpdateAllAabbs(false);
    queryBroadphase.m_deferedcollide = true;  // a moved object looks for no pairs
  }

  ~Impl() {
    for (auto& [t, w] : watches) {
      if (w->transform != nullptr) w->transform->SetObserver(nullptr);
    }
    for (auto& r : colliders) {
      Leave(*r);
      r->collider->record_ = nullptr;
    }
    for (auto& b : bodies) {
      if (b->inWorld) world.removeRigidBody(b->body.get());
      b->rb->record_ = nullptr;
    }
  }

  // --- registration -------------------------------------------------------------------------

  void AddCollider(Collider& c) {
    if (c.record_ != nullptr) return;
    auto r = std::make_unique<ColliderRecord>();
    r->collider = &c;
    r->transform = c.transform();
    r->id = c.GetInstanceID();
    r->index = colliders.size();
    r->object = std::make_unique<btCollisionObject>();
    r->object->setUserIndex(kColliderTag);
    r->object->setUserPointer(r.get());
    // Query objects never simulate; their bounds are refreshed when they move.
    r->object->setActivationState(ISLAND_SLEEPING);
    r->queue = &changed;
    Watch(*r);
    r->Touch();
    c.record_ = r.get();
    colliders.push_back(std::move(r));
  }

  void Watch(ColliderRecord& r) {
    Transform* t = r.collider->transform();
    std::unique_ptr<TransformWatch>& w = watches[t];
    if (!w) w = std::make_unique<TransformWatch>();
    if (w->transform != t) {
      // New, or left from a transform freed before its colliders were removed.
      w->transform = t;
      t->SetObserver(w.get());
    }
    w->colliders.push_back(&r);
  }

  void Unwatch(ColliderRecord& r) {
    const auto it = watches.find(r.transform);
    if (it == watches.end()) return;
    TransformWatch& w = *it->second;
    std::erase(w.colliders, &r);
    if (!w.colliders.empty()) return;
    if (w.transform != nullptr) w.transform->SetObserver(nullptr);
    watches.erase(it);
  }

  // Every collider at or below `t` looks for its body again (one came or went up there).
  void ResolveBelow(Transform& t) {
    if (auto* w = dynamic_cast<TransformWatch*>(t.observer())) {
      for (ColliderRecord* r : w->colliders) {
        r->resolve = true;
        r->Touch();
      }
    }
    for (int i = 0; i < t.childCount(); ++i) ResolveBelow(*t.GetChild(i));
  }

  void RemoveCollider(Collider& c) {
    ColliderRecord* r = c.record_;
    if (r == nullptr) return;
    Leave(*r);
    if (BodyRecord* b = r->body) {
      Unlink(*r);
      if (!b->dead && b->rb->IsAlive()) RebuildBody(*b);  // the body must not keep the shape a moment longer
    }
    const std::uint64_t id = r->id;
    std::erase_if(pairs, [id](const Pair& p) { return p.lo == id || p.hi == id; });
    if (r->queued) std::erase(changed, r);
    Unwatch(*r);
    c.record_ = nullptr;
    SwapRemove(colliders, r);
  }

  void AddBody(Rigidbody& rb) {
    if (rb.record_ != nullptr) return;
    auto b = std::make_unique<BodyRecord>();
    b->rb = &rb;
    b->index = bodies.size();
    b->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, btScalar(1e-4)), nullptr, b->compound.get(),
                                                  btVector3(0, 0, 0));
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserIndex(kBodyTag);
    b->body->setUserPointer(b.get());
    b->body->setLinearVelocity(ToBt(rb.velocity_));
    b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    rb.record_ = b.get();
    bodies.push_back(std::move(b));
    ResolveBelow(*rb.transform());
  }

  void RemoveBody(Rigidbody& rb) {
    BodyRecord* b = rb.record_;
    if (b == nullptr) return;
    rb.velocity_ = ToGlm(b->body->getLinearVelocity());
    rb.angularVelocity_ = ToGlm(b->body->getAngularVelocity());
    Retire(*b);
    rb.record_ = nullptr;
    SwapRemove(bodies, b);
  }

  // --- Bullet membership --------------------------------------------------------------------

  void Enter(ColliderRecord& r) {
    const bool blocks = !r.trigger && r.body == nullptr;
    if (r.body == nullptr) {
      r.grid = r.trigger ? &staticTriggers : &staticSolids;
      r.gridItem = r.grid->Insert(r, BoundsOf(r));
    } else {
      queries.addCollisionObject(r.object.get(), r.trigger ? kTriggerGroup : kFollowerGroup, 0);
    }
    r.inWorld = true;
    ++enteredSinceBalance;
    if (!blocks) return;
    if (!r.blocker) {
      r.blocker = std::make_unique<btCollisionObject>();
      r.blocker->setUserIndex(kColliderTag);
      r.blocker->setUserPointer(&r);
      r.blocker->setActivationState(ISLAND_SLEEPING);
    }
    arrivingBlockers.push_back(&r);
  }

  // Scenery arrives in the order the scene builds it (a grid of it row by row), and Bullet's trees
  // grow one leaf at a time down the branch nearest the newcomer: in that order they grow lopsided,
  // each arrival costs by the size of the tree, and building a large scene costs by its square. A
  // large batch enters the simulation in a scrambled (but fixed) order instead.
  void AddArrivingBlockers() {
    if (arrivingBlockers.size() >= kScrambledArrivals) {
      std::sort(arrivingBlockers.begin(), arrivingBlockers.end(),
                [](const ColliderRecord* a, const ColliderRecord* b) { return Scramble(a->id) < Scramble(b->id); });
    }
    for (ColliderRecord* r : arrivingBlockers) {
      // Left again, or gone into a body or a trigger, since it arrived in this batch.
      if (!r->inWorld || r->trigger || r->body != nullptr || !r->blocker || Blocking(*r)) continue;
      r->blocker->setCollisionShape(r->shape.get());
      r->blocker->setWorldTransform(r->object->getWorldTransform());
      world.addCollisionObject(r->blocker.get(), kStaticGroup, kBodyGroup);
    }
    arrivingBlockers.clear();
  }

  static std::uint64_t Scramble(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
  }

  [[nodiscard]] static bool Blocking(const ColliderRecord& r) {
    return r.blocker && r.blocker->getBroadphaseHandle() != nullptr;
  }

  // Objects enter the broadphase one at a time, in the order the scene builds them (a grid of
  // scenery row by row), and the broadphase moves those that stay put into its tree of still objects
  // one at a time again; such a tree can be lopsided enough that a query visits a good part of it.
  // After a large batch of arrivals, let them settle into that tree (two broadphase passes: one per
  // stage) and rebuild both trees top-down, so queries stay logarithmic in the size of the scene.
  void BalanceAfterArrivals() {
    if (enteredSinceBalance < 64 || enteredSinceBalance * 4 < colliders.size()) return;
    enteredSinceBalance = 0;
    for (int pass = 0; pass < 2; ++pass) broadphase.calculateOverlappingPairs(&dispatcher);
    broadphase.optimize();
    queryBroadphase.optimize();
  }

  void Leave(ColliderRecord& r) {
    if (!r.inWorld) return;
    if (r.grid != nullptr) {
      r.grid->Erase(r.gridItem);
      r.grid = nullptr;
      r.gridItem = StaticGrid::kNone;
    } else {
      queries.removeCollisionObject(r.object.get());
    }
    if (Blocking(r)) world.removeCollisionObject(r.blocker.get());
    r.inWorld = false;
  }

  void Unlink(ColliderRecord& r) {
    BodyRecord* b = r.body;
    if (b == nullptr) return;
    std::erase(b->colliders, &r);
    b->rebuild = true;
    r.body = nullptr;
    r.readd = true;
  }

  // Takes a body out of the world and hands its colliders back to the static scenery (or another body).
  void Retire(BodyRecord& b) {
    if (b.inWorld) world.removeRigidBody(b.body.get());
    b.inWorld = false;
    for (ColliderRecord* r : b.colliders) {
      r->body = nullptr;
      r->readd = true;
      r->resolve = true;
      r->Touch();
    }
    b.colliders.clear();
  }

  void RebuildBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    if (b.inWorld) world.removeRigidBody(&body);
    b.inWorld = false;

    std::vector<ColliderRecord*> solids;
    for (ColliderRecord* r : b.colliders) {
      if (!r->trigger && r->built) solids.push_back(r);
    }
    std::vector<std::shared_ptr<btCollisionShape>> shapes;
    b.compound.reset();
    if (solids.size() == 1) {
      shapes.push_back(solids.front()->shape);
      b.offset = solids.front()->localToBody;
      body.setCollisionShape(shapes.front().get());
    } else {
      b.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(solids.size()));
      for (ColliderRecord* r : solids) {
        b.compound->addChildShape(r->localToBody, r->shape.get());
        shapes.push_back(r->shape);
      }
      b.offset = btTransform::getIdentity();
      body.setCollisionShape(b.compound.get());
    }
    b.childShapes = std::move(shapes);
    if (b.posed) {
      const btTransform pose = Pose(b.lastPos, glm::normalize(b.lastRot)) * b.offset;
      body.setWorldTransform(pose);
      body.setInterpolationWorldTransform(pose);
    }

    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    b.freezeRotation = rb.freezeRotation;
    b.detection = rb.collisionDetectionMode;
    const bool solid = !b.childShapes.empty();
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (b.kinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      body.setLinearVelocity(btVector3(0, 0, 0));
      body.setAngularVelocity(btVector3(0, 0, 0));
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      const btScalar mass = std::max(rb.mass, btScalar(1e-4));
      btVector3 inertia(0, 0, 0);
      if (solid) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
      body.setMassProps(mass, inertia);
    }
    body.setCollisionFlags(flags);
    body.setAngularFactor(b.freezeRotation ? btScalar(0) : btScalar(1));
    body.updateInertiaTensor();
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    // Bullet sweeps convex shapes only, so a body of several colliders steps discretely.
    if (!b.kinematic && b.childShapes.size() == 1 && b.detection != CollisionDetectionMode::Discrete) {
      btVector3 lo, hi;
      body.getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
      const btVector3 half = (hi - lo) * btScalar(0.5);
      const btScalar smallest = half[half.minAxis()];
      // Sweep whenever a step moves the body by more than half its thinnest size.
      body.setCcdMotionThreshold(smallest * btScalar(0.5));
      body.setCcdSweptSphereRadius(smallest * btScalar(0.9));
    } else {
      body.setCcdMotionThreshold(0);
      body.setCcdSweptSphereRadius(0);
    }

    world.addRigidBody(&body, kBodyGroup, kStaticGroup | kBodyGroup);
    body.forceActivationState(DISABLE_DEACTIVATION);
    b.inWorld = true;
    b.rebuild = false;
  }

  // --- transforms to physics ------------------------------------------------------------------

  // Before a step: every body (the cost follows the bodies), then the colliders that changed.
  void Sync() {
    for (auto& b : bodies) SyncBody(*b);
    SyncChangedColliders();
    // The query world is never stepped, so nothing else keeps its tree of moving objects in shape.
    queryBroadphase.m_sets[0].optimizeIncremental(1);
    for (auto& bp : bodies) {
      BodyRecord& b = *bp;
      if (b.dead) continue;
      const Rigidbody& rb = *b.rb;
      if (b.rebuild || rb.isKinematic != b.kinematic || rb.mass != b.mass || rb.freezeRotation != b.freezeRotation ||
          rb.collisionDetectionMode != b.detection) {
        RebuildBody(b);
      }
    }
  }

  // Only what a ray can hit: the colliders whose settings or transforms changed since the last sync.
  void SyncChangedColliders() {
    while (!changed.empty()) {
      std::vector<ColliderRecord*> batch;
      batch.swap(changed);
      // Syncing removes no record (only OnDisable does), so every one in the batch stays valid.
      for (ColliderRecord* r : batch) r->queued = false;
      for (ColliderRecord* r : batch) SyncCollider(*r);
      AddArrivingBlockers();
    }
    BalanceAfterArrivals();
  }

  void SyncBody(BodyRecord& b) {
    Rigidbody& rb = *b.rb;
    if (b.dead) return;
    // A collider destroyed on a live body leaves the body's shape now, not at the end of the frame.
    for (ColliderRecord* r : b.colliders) {
      if (!r->collider->IsAlive()) r->Touch();
    }
    if (!rb.IsAlive()) {
      // Destroyed: gone from physics now, although OnDisable comes only at the end of the frame.
      b.dead = true;
      Retire(b);
      return;
    }
    Transform* t = rb.transform();
    const bool swept = b.movePosition || b.moveRotation;
    if (b.movePosition) t->SetPosition(*std::exchange(b.movePosition, std::nullopt));
    if (b.moveRotation) t->SetRotation(*std::exchange(b.moveRotation, std::nullopt));
    const glm::vec3 pos = t->position();
    const glm::quat rot = t->rotation();
    if (b.posed && pos == b.lastPos && rot == b.lastRot) return;
    const btTransform pose = Pose(pos, glm::normalize(rot)) * b.offset;
    b.body->setWorldTransform(pose);
    // A kinematic body moved by MovePosition/MoveRotation keeps its previous pose as the start of the
    // step, so Bullet sees the motion and the body pushes what it meets. Set through its transform, it
    // teleports: no motion, nothing flung.
    if (!b.posed || !rb.isKinematic || !swept) b.body->setInterpolationWorldTransform(pose);
    b.lastPos = pos;
    b.lastRot = rot;
    b.posed = true;
  }

  static bool AncestorsChanged(const ColliderRecord& r) {
    std::size_t i = 0;
    for (const Transform* t = r.transform->parent(); t != nullptr; t = t->parent(), ++i) {
      if (i >= r.ancestors.size() || r.ancestors[i] != t) return true;
    }
    return i != r.ancestors.size();
  }

  static void StoreAncestors(ColliderRecord& r) {
    r.ancestors.clear();
    for (const Transform* t = r.transform->parent(); t != nullptr; t = t->parent()) r.ancestors.push_back(t);
  }

  // The collider's frame relative to its body's, from local fields only, so it does not jitter as the
  // body moves.
  static btTransform LocalToBody(const ColliderRecord& r) {
    const Transform* bodyT = r.body->rb->transform();
    glm::mat4 m(1.0f);
    glm::quat q(1.0f, 0.0f, 0.0f, 0.0f);
    for (const Transform* t = r.transform; t != nullptr && t != bodyT; t = t->parent()) {
      m = LocalMatrix(*t) * m;
      q = t->localRotation() * q;
    }
    q = glm::normalize(q);
    const glm::vec3 p = glm::vec3(m[3]) * bodyT->lossyScale() + q * r.desc.center;
    return Pose(p, q);
  }

  void SyncCollider(ColliderRecord& r) {
    Collider& c = *r.collider;
    if (!c.IsAlive()) {
      // Destroyed: out of the world now, although OnDisable comes only at the end of the frame.
      Leave(r);
      Unlink(r);
      return;
    }
    const Transform* t = r.transform;
    if (r.resolve || AncestorsChanged(r)) {
      StoreAncestors(r);
      r.resolve = false;
      Rigidbody* rb = c.attachedRigidbody();
      BodyRecord* nb = rb != nullptr ? rb->record_ : nullptr;
      if (nb != nullptr && nb->dead) nb = nullptr;
      if (nb != r.body) {
        Unlink(r);
        if (nb != nullptr) {
          nb->colliders.push_back(&r);
          nb->rebuild = true;
        }
        r.body = nb;
        r.readd = true;
      }
    }
    const ColliderShape desc = c.ScaledShape(t->lossyScale());
    if (!r.built || desc != r.desc) {
      r.shape = BuildShape(desc);
      r.object->setCollisionShape(r.shape.get());
      if (r.blocker) r.blocker->setCollisionShape(r.shape.get());
      r.desc = desc;
      r.built = true;
      r.readd = true;
    }
    if (c.isTrigger() != r.trigger) {
      r.trigger = c.isTrigger();
      r.readd = true;
    }
    if (r.body != nullptr) {
      const btTransform local = LocalToBody(r);
      if (r.readd || !(local == r.localToBody)) {
        r.localToBody = local;
        r.body->rebuild = true;
      }
    }
    PoseCollider(r, t);
    if (r.readd || !r.inWorld) {
      Leave(r);
      Enter(r);
      r.readd = false;
    }
  }

  void PoseCollider(ColliderRecord& r, const Transform* t) {
    const glm::quat rot = t->rotation();
    const glm::vec3 pos = t->position() + rot * r.desc.center;
    if (r.posed && pos == r.lastPos && rot == r.lastRot) return;
    r.object->setWorldTransform(Pose(pos, glm::normalize(rot)));
    r.lastPos = pos;
    r.lastRot = rot;
    r.posed = true;
    if (r.grid != nullptr) {
      r.grid->Move(r.gridItem, BoundsOf(r));
    } else if (r.inWorld) {
      queries.updateSingleAabb(r.object.get());
    }
    if (Blocking(r)) {
      r.blocker->setWorldTransform(r.object->getWorldTransform());
      world.updateSingleAabb(r.blocker.get());
    }
  }

  // --- the step ---------------------------------------------------------------------------------

  void Simulate(float dt) {
    if (!(dt > 0.0f)) return;
    const btVector3 g = ToBt(Physics::gravity);
    for (auto& bp : bodies) {
      BodyRecord& b = *bp;
      if (b.dead || !b.inWorld || b.kinematic) continue;
      const Rigidbody& rb = *b.rb;
      b.body->setGravity(rb.useGravity ? g : btVector3(0, 0, 0));
      b.body->setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    }
    world.stepSimulation(dt, 0, dt);
    for (auto& bp : bodies) {
      BodyRecord& b = *bp;
      if (b.dead || !b.inWorld || b.kinematic || !b.rb->IsAlive()) continue;
      const btTransform pose = TransformPose(b);
      Transform* t = b.rb->transform();
      t->SetPosition(ToGlm(pose.getOrigin()));
      t->SetRotation(glm::normalize(ToGlm(pose.getRotation())));
      b.lastPos = t->position();
      b.lastRot = t->rotation();
      for (ColliderRecord* r : b.colliders) {
        if (r->collider->IsAlive()) PoseCollider(*r, r->transform);
      }
    }
  }

  // Bullet scales velocity by (1 - damping)^dt; drag takes v / (1 + drag·dt) each step.
  static btScalar DampingFor(float drag, float dt) {
    if (!(drag > 0.0f)) return 0;
    const double kept = std::pow(1.0 + static_cast<double>(drag) * dt, -1.0 / dt);
    return static_cast<btScalar>(std::clamp(1.0 - kept, 0.0, 1.0));
  }

  // --- triggers ---------------------------------------------------------------------------------

  bool Overlapping(ColliderRecord& x, ColliderRecord& y) {
    const ShapePose px{x.lastPos, glm::normalize(x.lastRot)};
    const ShapePose py{y.lastPos, glm::normalize(y.lastRot)};
    if (const std::optional<bool> exact = Overlap(x.desc, px, y.desc, py)) return *exact;
    OverlapCallback overlap;
    queries.contactPairTest(x.object.get(), y.object.get(), overlap);
    return overlap.overlapping;
  }

  static bool Present(const Collider* c) {
    return c != nullptr && c->IsAlive() && c->record_ != nullptr && c->record_->inWorld;
  }

  // Pairs are looked for from the colliders of bodies only: a pair counts only when one side has a
  // body, so the static triggers of the scene cost nothing until a body comes near them. A solid of
  // a body looks only for the scenery's triggers; a trigger of a body for everything.
  void UpdateTriggers() {
    std::vector<Pair> current;
    std::vector<ColliderRecord*> candidates;
    CandidateCollector collect;
    collect.out = &candidates;
    for (auto& bp : bodies) {
      if (bp->dead) continue;
      for (ColliderRecord* rp : bp->colliders) {
        ColliderRecord& r = *rp;
        if (!r.inWorld || !r.collider->IsAlive()) continue;
        btVector3 lo, hi;
        r.shape->getAabb(r.object->getWorldTransform(), lo, hi);
        candidates.clear();
        const Bounds box{ToGlm(lo), ToGlm(hi)};
        staticTriggers.Overlapping(box, candidates);
        // Two solids make no pair, so only a trigger looks for the scenery's solids and for the
        // colliders of other bodies (a trigger of a body finds its pairs with solids of bodies).
        if (r.trigger) {
          staticSolids.Overlapping(box, candidates);
          queryBroadphase.aabbTest(lo, hi, collect);
        }
        for (ColliderRecord* o : candidates) {
          if (!r.trigger && !o->trigger) continue;
          if (o->body == r.body || !o->inWorld || !o->collider->IsAlive()) continue;
          if (o->body != nullptr && o->trigger && o->id < r.id) continue;  // that trigger finds this pair itself
          if (o->collider->gameObject() == r.collider->gameObject()) continue;
          if (!Overlapping(r, *o)) continue;
          // The trigger side first (of two triggers, the older), as deliveries have always come.
          const bool rFirst = r.trigger && (!o->trigger || r.id < o->id);
          Pair p;
          p.lo = std::min(r.id, o->id);
          p.hi = std::max(r.id, o->id);
          p.first = rFirst ? r.collider : o->collider;
          p.second = rFirst ? o->collider : r.collider;
          current.push_back(p);
        }
      }
    }
    std::sort(current.begin(), current.end(), [](const Pair& a, const Pair& b) { return a.Before(b); });
    current.erase(std::unique(current.begin(), current.end(), [](const Pair& a, const Pair& b) { return a.SameAs(b); }),
                  current.end());

    std::vector<PendingEvent> exits, enters, stays;
    std::size_t i = 0, j = 0;
    while (i < pairs.size() || j < current.size()) {
      if (j == current.size() || (i < pairs.size() && pairs[i].Before(current[j]))) {
        // Ended. A side that vanished (destroyed, deactivated, disabled) ends it silently.
        const Pair& p = pairs[i++];
        if (Present(p.first.get()) && Present(p.second.get())) exits.push_back({TriggerEvent::Exit, p.first, p.second});
      } else if (i == pairs.size() || current[j].Before(pairs[i])) {
        const Pair& p = current[j++];
        enters.push_back({TriggerEvent::Enter, p.first, p.second});
      } else {
        const Pair& p = current[j++];
        ++i;
        stays.push_back({TriggerEvent::Stay, p.first, p.second});
      }
    }
    pairs = std::move(current);

    // Callbacks may destroy, deactivate or create anything: they work from this list, and every
    // delivery checks again that both sides are still there.
    for (const auto* list : {&exits, &enters, &stays}) {
      for (const PendingEvent& e : *list) {
        Deliver(e.kind, e.a, e.b);
        Deliver(e.kind, e.b, e.a);
      }
    }
  }

  static void Deliver(TriggerEvent kind, const Ref<Collider>& self, const Ref<Collider>& other) {
    Collider* s = self.get();
    if (!Present(s) || !Present(other.get())) return;
    GameObject* own = s->gameObject();
    GameObject* bodyObject = s->record_->body != nullptr ? s->record_->body->rb->gameObject() : nullptr;
    const Ref<GameObject> bodyRef = bodyObject != own ? bodyObject : nullptr;
    SendTo(Ref<GameObject>(own), kind, self, other);
    if (bodyRef) SendTo(bodyRef, kind, self, other);
  }

  static void SendTo(const Ref<GameObject>& target, TriggerEvent kind, const Ref<Collider>& self,
                     const Ref<Collider>& other) {
    GameObject* go = target.get();
    if (go == nullptr) return;
    const std::size_t count = go->components().size();
    for (std::size_t k = 0; k < count; ++k) {
      go = target.get();
      Collider* o = other.get();
      if (go == nullptr || !Present(self.get()) || !Present(o) || k >= go->components().size()) return;
      Component* c = go->components()[k].get();
      if (!c->IsAlive()) continue;
      switch (kind) {
        case TriggerEvent::Enter:
          c->OnTriggerEnter(*o);
          break;
        case TriggerEvent::Stay:
          c->OnTriggerStay(*o);
          break;
        case TriggerEvent::Exit:
          c->OnTriggerExit(*o);
          break;
      }
    }
  }

  // --- queries ----------------------------------------------------------------------------------

  std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                    int layerMask) {
    const std::optional<glm::vec3> unit = UnitDirection(direction);
    if (!unit || !(maxDistance > 0.0f)) return std::nullopt;
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z)) return std::nullopt;
    SyncChangedColliders();
    const glm::vec3 dir = *unit;
    const float reach = std::min(maxDistance, kMaxRayLength);
    NearestSolidHit hits(origin, dir, reach, layerMask);
    staticSolids.CastRay(origin, dir, reach, hits);
    if (queries.getNumCollisionObjects() > 0) {
      BroadphaseRay bodies(hits, dir, hits.distance());
      queryBroadphase.rayTest(ToBt(origin), ToBt(origin + dir * hits.distance()), bodies);
    }
    if (hits.best == nullptr) return std::nullopt;
    RaycastHit hit;
    hit.collider = hits.best->collider;
    hit.distance = hits.distance();
    hit.point = origin + dir * hit.distance;
    hit.normal = hits.normal;
    return hit;
  }
};

PhysicsService::PhysicsService() : impl_(std::make_unique<Impl>()) {
  static const ResetHook reset("engine.Physics", [] { Physics::gravity = glm::vec3(0.0f, -9.81f, 0.0f); });
}

PhysicsService::~PhysicsService() = default;

void PhysicsService::FixedStep() {
  impl_->Sync();
  impl_->Simulate(Time::fixedDeltaTime);
  impl_->UpdateTriggers();
}

void PhysicsService::SyncTransforms() { impl_->Sync(); }
void PhysicsService::Simulate(float dt) { impl_->Simulate(dt); }
void PhysicsService::UpdateTriggers() { impl_->UpdateTriggers(); }

std::optional<RaycastHit> PhysicsService::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                  float maxDistance, int layerMask) {
  return impl_->Raycast(origin, direction, maxDistance, layerMask);
}

std::size_t PhysicsService::colliderCount() const { return impl_->colliders.size(); }
std::size_t PhysicsService::bodyCount() const { return impl_->bodies.size(); }
std::size_t PhysicsService::triggerPairCount() const { return impl_->pairs.size(); }

void PhysicsService::Add(Collider& collider) { impl_->AddCollider(collider); }
void PhysicsService::Remove(Collider& collider) { impl_->RemoveCollider(collider); }
void PhysicsService::Add(Rigidbody& body) { impl_->AddBody(body); }
void PhysicsService::Remove(Rigidbody& body) { impl_->RemoveBody(body); }

}  // namespace engine

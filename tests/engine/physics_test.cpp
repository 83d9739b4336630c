/*
 * Builds small scenes, runs them through fixed steps and checks trigger callbacks, ray casts and
 * the motion of bodies; two tests call the shape functions directly without a scene. Trigger tests
 * attach a TriggerLog that writes into one shared list, and TakeEvents drains it in sorted order,
 * so a check depends on which calls a step made and not on which side was called first. Distances
 * and resting heights are worked out by hand from sizes and positions. Tests that loop over rows
 * keep one engine throughout, so the colliders of a row are destroyed before the next row begins.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/overlap.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

constexpr float kFixed = 0.02f;  // one fixed step per frame

// Filled during a step and drained by TakeEvents. SetUp empties it as well, so events left by one
// test cannot reach the next.
std::vector<std::string> g_events;

// Writes "receiver:Kind:other" for every trigger callback its object gets.
class TriggerLog : public Component {
 public:
  std::string destroyOtherOn;  // a kind name: destroys the other side's object from inside that callback

  void OnTriggerEnter(Collider& other) override { Note("Enter", other); }
  void OnTriggerStay(Collider& other) override { Note("Stay", other); }
  void OnTriggerExit(Collider& other) override { Note("Exit", other); }

 private:
  void Note(const std::string& kind, Collider& other) {
    // Written before the destruction below, so the call is on record even when it removes the
    // other side.
    g_events.push_back(gameObject()->name + ":" + kind + ":" + other.gameObject()->name);
    if (kind == destroyOtherOn) Destroy(other.gameObject());
  }
};

// None leaves the object without a Rigidbody, so a collider added to it is scenery.
enum class BodyKind : int { None = 0, Kinematic = 1, Dynamic = 2 };

class PhysicsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_events.clear();
  }

  // The position is set before a body or collider is added, so the object starts there and does
  // not arrive by a move.
  static GameObject* Place(const char* name, const glm::vec3& at, BodyKind body = BodyKind::None) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetPosition(at);
    if (body != BodyKind::None) {
      auto* rb = go->AddComponent<Rigidbody>();
      rb->isKinematic = body == BodyKind::Kinematic;
      // Off for all bodies made here, so they stay put unless a test turns gravity on or sets a
      // velocity.
      rb->useGravity = false;
    }
    return go;
  }

  static BoxCollider* AddBox(GameObject* go, const glm::vec3& size, bool trigger = false) {
    auto* box = go->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return box;
  }

  static SphereCollider* AddSphere(GameObject* go, float radius, bool trigger = false) {
    auto* sphere = go->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    sphere->SetIsTrigger(trigger);
    return sphere;
  }

  static std::vector<std::string> TakeEvents() {
    std::vector<std::string> out = std::move(g_events);
    // A moved-from vector may hold anything, so it is emptied explicitly before the next step
    // writes to it.
    g_events.clear();
    std::sort(out.begin(), out.end());
    return out;
  }

  // One overlap calls both sides. For "Enter", "zone" and "mover" this gives "mover:Enter:zone"
  // and "zone:Enter:mover", sorted the way TakeEvents sorts.
  static std::vector<std::string> Both(const std::string& kind, const std::string& a, const std::string& b) {
    std::vector<std::string> out{a + ":" + kind + ":" + b, b + ":" + kind + ":" + a};
    std::sort(out.begin(), out.end());
    return out;
  }
};

// --- trigger sequence ---------------------------------------------------------------------------

struct SequenceCase {
  const char* name;
  bool triggerOnMover;   // else the static zone is the trigger
  bool useMovePosition;  // else the test sets the transform
  bool colliderOnChild;  // the mover's collider sits on a child of the body's object
  bool capsule;          // the mover is an upright capsule as wide as the sphere
};

class TriggerSequenceTest : public PhysicsTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(TriggerSequenceTest, EnterStayAndExitComeOnTheStepsOfOverlap) {
  const SequenceCase& c = GetParam();
  GameObject* zone = Place("zone", {0, 0, 0});
  AddBox(zone, {2, 2, 2}, !c.triggerOnMover);
  zone->AddComponent<TriggerLog>();

  GameObject* mover = Place("mover", {-3, 0, 0}, BodyKind::Kinematic);
  mover->AddComponent<TriggerLog>();
  // The object that carries the collider: the mover itself, or a child when the case asks for one.
  GameObject* part = mover;
  if (c.colliderOnChild) {
    part = GameObject::Create("part", mover->transform());
    part->AddComponent<TriggerLog>();
  }
  if (c.capsule) {
    auto* capsule = part->AddComponent<CapsuleCollider>();
    // The same half width as the sphere, so the rows below hold for both shapes.
    capsule->SetRadius(0.5f);
    capsule->SetHeight(2.0f);
    capsule->SetIsTrigger(c.triggerOnMover);
  } else {
    AddSphere(part, 0.5f, c.triggerOnMover);
  }
  auto* rb = mover->GetComponent<Rigidbody>();

  // The mover overlaps the 2 m box while |x| < 1.5.
  struct Row {
    float x;
    const char* kind;  // nullptr: no callback at all
  };
  // The box reaches to 1 and the mover adds 0.5. At x = -2 a gap of 0.5 remains; at -1 they
  // overlap, which gives Enter. At 2 they are apart again, and Exit comes on that first step
  // apart, once.
  const Row rows[] = {{-3, nullptr}, {-2, nullptr}, {-1, "Enter"}, {0, "Stay"}, {1, "Stay"}, {2, "Exit"}, {3, nullptr}};
  for (const Row& row : rows) {
    SCOPED_TRACE("x = " + std::to_string(row.x));
    // Both ways of moving must have the mover at row.x when the step is over, as the last check
    // confirms.
    if (c.useMovePosition) {
      rb->MovePosition({row.x, 0, 0});
    } else {
      mover->transform()->SetPosition({row.x, 0, 0});
    }
    Step(1, kFixed);
    std::vector<std::string> expected;
    if (row.kind != nullptr) {
      expected = Both(row.kind, "zone", part->name);
      // The body's object is called as well as the child that holds the collider. The zone is
      // called just once, with the child as the other side.
      if (c.colliderOnChild) expected.push_back(std::string("mover:") + row.kind + ":zone");
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(TakeEvents(), expected);
    EXPECT_FLOAT_EQ(mover->transform()->position().x, row.x);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, TriggerSequenceTest,
                         testing::Values(SequenceCase{"StaticTriggerBodyMovedByTransform", false, false, false, false},
                                         SequenceCase{"TriggerOnBodyMovedByMovePosition", true, true, false, false},
                                         SequenceCase{"ColliderOnChildOfBody", false, false, true, false},
                                         SequenceCase{"CapsuleThroughBox", false, false, false, true}),
                         [](const testing::TestParamInfo<SequenceCase>& info) { return std::string(info.param.name); });

// --- a side that vanishes while inside ----------------------------------------------------------

struct VanishCase {
  const char* name;
  // Runs between two steps, while the pair overlaps and has reported both Enter and Stay.
  std::function<void(GameObject* zone, GameObject* mover)> vanish;
  std::function<void(GameObject* zone, GameObject* mover)> bringBack;  // empty when it cannot come back
};

class TriggerVanishTest : public PhysicsTest, public testing::WithParamInterface<VanishCase> {};

TEST_P(TriggerVanishTest, NoExitAndNoFurtherStayForAnyone) {
  const VanishCase& c = GetParam();
  GameObject* zone = Place("zone", {0, 0, 0});
  AddBox(zone, {2, 2, 2}, true);
  zone->AddComponent<TriggerLog>();
  GameObject* mover = Place("mover", {0.5f, 0, 0}, BodyKind::Kinematic);
  AddSphere(mover, 0.5f);
  mover->AddComponent<TriggerLog>();

  Step(1, kFixed);
  EXPECT_EQ(TakeEvents(), Both("Enter", "zone", "mover"));
  Step(1, kFixed);
  EXPECT_EQ(TakeEvents(), Both("Stay", "zone", "mover"));

  c.vanish(zone, mover);
  // Three steps instead of one, so that a late Exit or a Stay that lives on would show.
  Step(3, kFixed);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{});

  // Coming back counts as a new meeting: the pair reports Enter, not Stay.
  if (c.bringBack) {
    c.bringBack(zone, mover);
    Step(1, kFixed);
    EXPECT_EQ(TakeEvents(), Both("Enter", "zone", "mover"));
  }
}

// What is destroyed cannot return, so those cases pass an empty bringBack and the last part of the
// test is skipped for them.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerVanishTest,
    testing::Values(VanishCase{"MoverDestroyed", [](GameObject*, GameObject* m) { Destroy(m); }, {}},
                    VanishCase{"ZoneDestroyed", [](GameObject* z, GameObject*) { Destroy(z); }, {}},
                    VanishCase{"MoverColliderDestroyed",
                               [](GameObject*, GameObject* m) { Destroy(m->GetComponent<Collider>()); },
                               {}},
                    VanishCase{"MoverDeactivated", [](GameObject*, GameObject* m) { m->SetActive(false); },
                               [](GameObject*, GameObject* m) { m->SetActive(true); }},
                    VanishCase{"ZoneDeactivated", [](GameObject* z, GameObject*) { z->SetActive(false); },
                               [](GameObject* z, GameObject*) { z->SetActive(true); }},
                    VanishCase{"ZoneColliderDisabled",
                               [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->SetEnabled(false); },
                               [](GameObject* z, GameObject*) { z->GetComponent<Collider>()->SetEnabled(true); }}),
    [](const testing::TestParamInfo<VanishCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ACallbackThatDestroysTheOtherSideStopsItsDelivery) {
  GameObject* zone = Place("zone", {0, 0, 0});
  AddBox(zone, {2, 2, 2}, true);
  // The zone removes the mover from inside its own Enter, while the mover's call for the same pair
  // is still due.
  zone->AddComponent<TriggerLog>()->destroyOtherOn = "Enter";
  GameObject* mover = Place("mover", {0.5f, 0, 0}, BodyKind::Kinematic);
  AddSphere(mover, 0.5f);
  mover->AddComponent<TriggerLog>();
  const Ref<GameObject> moverRef = mover;

  Step(1, kFixed);
  // The mover's own Enter is missing because it was destroyed first. The single entry also shows
  // that the zone is called before the mover here; the other way round, both calls would be in the
  // list.
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{"zone:Enter:mover"});
  EXPECT_FALSE(moverRef);
  Step(2, kFixed);
  EXPECT_EQ(TakeEvents(), std::vector<std::string>{});
}

// A resting body and scenery moved by code: the pair comes and goes with the scenery alone.
TEST_F(PhysicsTest, SceneryMovedByCodeReportsAgainstARestingBody) {
  for (const bool triggerOnBody : {false, true}) {
    SCOPED_TRACE(triggerOnBody ? "solid scenery through the body's trigger" : "trigger scenery over a solid body");
    GameObject* zone = Place("zone", {-3, 0, 0});
    AddBox(zone, {2, 2, 2}, !triggerOnBody);
    zone->AddComponent<TriggerLog>();
    GameObject* body = Place("body", {0, 0, 0}, BodyKind::Kinematic);
    AddSphere(body, 0.5f, triggerOnBody);
    body->AddComponent<TriggerLog>();
    struct Row {
      float x;
      const char* kind;
    };
    // The body rests at 0 with a radius of 0.5 and the zone reaches 1 either way, so they overlap
    // while |x| < 1.5: -1 enters, 0 stays, 2 is out.
    const Row rows[] = {{-3, nullptr}, {-1, "Enter"}, {0, "Stay"}, {2, "Exit"}, {3, nullptr}};
    for (const Row& row : rows) {
      SCOPED_TRACE("zone at x = " + std::to_string(row.x));
      zone->transform()->SetPosition({row.x, 0, 0});
      Step(1, kFixed);
      EXPECT_EQ(TakeEvents(), row.kind != nullptr ? Both(row.kind, "zone", "body") : std::vector<std::string>{});
    }
    // Removed at once, or the zone and body of the next round would meet these and add events of
    // their own.
    DestroyImmediate(zone);
    DestroyImmediate(body);
  }
}

// --- which pairs report -------------------------------------------------------------------------

struct PairCase {
  const char* name;
  BodyKind aBody;
  bool aTrigger;
  BodyKind bBody;
  bool bTrigger;
  // True when at least one side is a trigger and at least one side has a body; it need not be the
  // same side.
  bool reports;
};

class TriggerPairTest : public PhysicsTest, public testing::WithParamInterface<PairCase> {};

TEST_P(TriggerPairTest, ReportsOnlyWithATriggerAndABody) {
  const PairCase& c = GetParam();
  GameObject* a = Place("a", {0, 0, 0}, c.aBody);
  AddBox(a, {2, 2, 2}, c.aTrigger);
  a->AddComponent<TriggerLog>();
  // Well inside the box, which reaches to 1. With gravity off, a dynamic body does not fall out
  // between the two steps.
  GameObject* b = Place("b", {0.5f, 0, 0}, c.bBody);
  AddSphere(b, 0.5f, c.bTrigger);
  b->AddComponent<TriggerLog>();

  Step(1, kFixed);
  EXPECT_EQ(TakeEvents(), c.reports ? Both("Enter", "a", "b") : std::vector<std::string>{});
  // The second step tells a pair that goes on to Stay from one that reports Enter again.
  Step(1, kFixed);
  EXPECT_EQ(TakeEvents(), c.reports ? Both("Stay", "a", "b") : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerPairTest,
    testing::Values(
        PairCase{"StaticTriggerStaticSolid", BodyKind::None, true, BodyKind::None, false, false},
        PairCase{"StaticTriggerStaticTrigger", BodyKind::None, true, BodyKind::None, true, false},
        PairCase{"StaticTriggerKinematicSolid", BodyKind::None, true, BodyKind::Kinematic, false, true},
        PairCase{"StaticTriggerDynamicSolid", BodyKind::None, true, BodyKind::Dynamic, false, true},
        PairCase{"KinematicTriggerStaticSolid", BodyKind::Kinematic, true, BodyKind::None, false, true},
        PairCase{"KinematicTriggerStaticTrigger", BodyKind::Kinematic, true, BodyKind::None, true, true},
        PairCase{"StaticSolidKinematicSolid", BodyKind::None, false, BodyKind::Kinematic, false, false},
        // Both sides have a body, so both look for the pair: it still reports once.
        PairCase{"KinematicTriggerDynamicSolid", BodyKind::Kinematic, true, BodyKind::Dynamic, false, true},
        PairCase{"KinematicSolidKinematicTrigger", BodyKind::Kinematic, false, BodyKind::Kinematic, true, true},
        PairCase{"KinematicTriggerKinematicTrigger", BodyKind::Kinematic, true, BodyKind::Kinematic, true, true},
        PairCase{"KinematicSolidDynamicSolid", BodyKind::Kinematic, false, BodyKind::Dynamic, false, false}),
    [](const testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// --- exact overlap of shapes --------------------------------------------------------------------

ColliderShape BoxShape(const glm::vec3& half) {
  ColliderShape s;
  s.kind = ColliderKind::Box;
  s.halfExtents = half;
  return s;
}

ColliderShape SphereShape(float radius) {
  ColliderShape s;
  s.kind = ColliderKind::Sphere;
  s.radius = radius;
  return s;
}

// cylinderHeight is the straight part without the caps: radius 0.5 and height 2 reach 1.5 from the
// centre. The axis is 0 for X, 1 for Y and 2 for Z.
ColliderShape CapsuleShape(float radius, float cylinderHeight, int axis) {
  ColliderShape s;
  s.kind = ColliderKind::Capsule;
  s.radius = radius;
  s.cylinderHeight = cylinderHeight;
  s.axis = axis;
  return s;
}

TEST(PhysicsOverlap, ClosedFormTestsAgreeWithTheGeometry) {
  using physics_detail::Overlap;
  using physics_detail::ShapePose;
  const ColliderShape cube = BoxShape({0.5f, 0.5f, 0.5f});
  struct Row {
    const char* name;
    ColliderShape a;
    ShapePose pa;
    ColliderShape b;
    ShapePose pb;
    bool overlapping;
  };
  // Most rows sit just either side of contact. The sphere past the cap is 0.8·√2 ≈ 1.13 from the
  // end of the capsule's core, more than the radii's sum of 1. The sphere off the corner is
  // 0.35·√3 ≈ 0.61 from it, more than 0.5. A cube turned 45° reaches 0.5·√2 ≈ 0.707, so it meets a
  // straight one up to 1.207: 1.2 touches, 1.25 does not. Two turned edges meet up to 1.414.
  const Row rows[] = {
      {"spheres apart", SphereShape(1), {}, SphereShape(0.5f), {{1.51f, 0, 0}}, false},
      {"spheres overlapping", SphereShape(1), {}, SphereShape(0.5f), {{1.49f, 0, 0}}, true},
      {"sphere beside the capsule's side", CapsuleShape(0.5f, 2, 1), {}, SphereShape(0.5f), {{0.99f, 0.9f, 0}}, true},
      {"sphere past the capsule's cap", CapsuleShape(0.5f, 2, 1), {}, SphereShape(0.5f), {{0.8f, 1.8f, 0}}, false},
      {"crossed capsules", CapsuleShape(0.5f, 2, 0), {}, CapsuleShape(0.5f, 2, 2), {{0, 0.99f, 0}}, true},
      {"crossed capsules apart", CapsuleShape(0.5f, 2, 0), {}, CapsuleShape(0.5f, 2, 2), {{0, 1.01f, 0}}, false},
      {"sphere off a box face", cube, {}, SphereShape(0.5f), {{0.99f, 0, 0}}, true},
      {"sphere off a box corner", cube, {}, SphereShape(0.5f), {{0.85f, 0.85f, 0.85f}}, false},
      {"sphere off a turned box's corner",
       cube,
       {{0, 0, 0}, Euler({0, 45, 0})},
       SphereShape(0.2f),
       {{0.85f, 0, 0}},
       true},
      {"boxes side by side", cube, {}, cube, {{1.01f, 0, 0}}, false},
      {"boxes overlapping", cube, {}, cube, {{0.99f, 0.3f, 0}}, true},
      {"a turned box's corner reaches", cube, {}, cube, {{1.2f, 0, 0}, Euler({0, 45, 0})}, true},
      {"a turned box's corner falls short", cube, {}, cube, {{1.25f, 0, 0}, Euler({0, 45, 0})}, false},
      // Only the axis across both edges tells these apart.
      {"crossed edges apart", cube, {{0, 0, 0}, Euler({0, 0, 45})}, cube, {{0, 1.5f, 0}, Euler({45, 0, 0})}, false},
      {"crossed edges touching", cube, {{0, 0, 0}, Euler({0, 0, 45})}, cube, {{0, 1.35f, 0}, Euler({45, 0, 0})}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<bool> ab = Overlap(row.a, row.pa, row.b, row.pb);
    // Asked again with the shapes swapped, because the answer must not depend on which one comes
    // first.
    const std::optional<bool> ba = Overlap(row.b, row.pb, row.a, row.pa);
    // An empty answer is not accepted as "apart": each of these combinations has to be decided.
    ASSERT_TRUE(ab.has_value());
    EXPECT_EQ(*ab, row.overlapping);
    EXPECT_EQ(ba, ab);
  }
}

TEST(PhysicsOverlap, RayEntriesAgreeWithTheGeometry) {
  using physics_detail::RayEnter;
  using physics_detail::RayEntry;
  using physics_detail::ShapePose;
  const ColliderShape cube = BoxShape({0.5f, 0.5f, 0.5f});
  const float inf = Physics::kInfinity;
  struct Row {
    const char* name;
    ColliderShape shape;
    ShapePose pose;
    glm::vec3 origin, direction;
    float reach;
    std::optional<float> distance;  // empty: no entry
    glm::vec3 normal;
  };
  // A cube turned 45° about Y shows the ray its face whose normal is (1, 0, -1) / √2 at x = 0.2.
  const glm::vec3 turnedFace = glm::normalize(glm::vec3(1, 0, -1));
  // On that face x - (z - 5) = 0.5·√2. With x = 0.2 this gives z = 5.2 - 0.707, about 4.493, and
  // the ray starts at z = 0.
  const float turnedDistance = 5.2f - 0.5f * std::sqrt(2.0f);
  // A start inside a shape is no entry, just like a miss, a shape behind the start or one beyond
  // the reach. The slanted hits use round numbers: the unit sphere 0.6 to the side is met 0.8
  // before its centre, at 4.2. The capsule's cap is centred at y = 1, so at y = 1.3 it is met
  // √(0.25 - 0.09) = 0.4 early, at 4.6.
  const Row rows[] = {
      {"box face", cube, {{0, 0, 5}}, {0, 0, 0}, {0, 0, 1}, inf, 4.5f, {0, 0, -1}},
      {"box side face from above", cube, {{2, 0, 0}}, {2, 3, 0}, {0, -1, 0}, inf, 2.5f, {0, 1, 0}},
      {"turned box's face",
       cube,
       {{0, 0, 5}, Euler({0, 45, 0})},
       {0.2f, 0, 0},
       {0, 0, 1},
       inf,
       turnedDistance,
       turnedFace},
      {"box too far", cube, {{0, 0, 5}}, {0, 0, 0}, {0, 0, 1}, 4.4f, std::nullopt, {}},
      {"box behind", cube, {{0, 0, -5}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"parallel beside a box", cube, {{0.6f, 0, 5}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"inside a box", cube, {{0, 0, 0.2f}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"sphere", SphereShape(1), {{0, 0, 5}}, {0, 0, 0}, {0, 0, 1}, inf, 4.0f, {0, 0, -1}},
      {"sphere off centre", SphereShape(1), {{0.6f, 0, 5}}, {0, 0, 0}, {0, 0, 1}, inf, 4.2f, {-0.6f, 0, -0.8f}},
      {"sphere missed", SphereShape(1), {{1.01f, 0, 5}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"inside a sphere", SphereShape(1), {{0, 0, 0.5f}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"capsule's side", CapsuleShape(0.5f, 2, 1), {{0, 0, 5}}, {0, 0.8f, 0}, {0, 0, 1}, inf, 4.5f, {0, 0, -1}},
      {"capsule's cap along its axis",
       CapsuleShape(0.5f, 2, 1),
       {{0, 0, 0}},
       {0, 5, 0},
       {0, -1, 0},
       inf,
       3.5f,
       {0, 1, 0}},
      {"capsule's rounded cap",
       CapsuleShape(0.5f, 2, 1),
       {{0, 0, 5}},
       {0, 1.3f, 0},
       {0, 0, 1},
       inf,
       4.6f,
       {0, 0.6f, -0.8f}},
      {"past the capsule's cap", CapsuleShape(0.5f, 2, 1), {{0, 0, 5}}, {0, 1.6f, 0}, {0, 0, 1}, inf, std::nullopt, {}},
      {"inside a capsule", CapsuleShape(0.5f, 2, 2), {{0, 0, 1}}, {0, 0, 0}, {0, 0, 1}, inf, std::nullopt, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<RayEntry> entry = RayEnter(row.shape, row.pose, row.origin, row.direction, row.reach);
    ASSERT_EQ(entry.has_value(), row.distance.has_value());
    // A miss has no distance or normal to compare; the line above has already checked that a miss
    // was expected.
    if (!entry) continue;
    EXPECT_NEAR(entry->distance, *row.distance, 1e-4f);
    // The length of the difference between the two normals, so a tilted or a flipped one fails in
    // a single check.
    EXPECT_NEAR(glm::distance(entry->normal, row.normal), 0.0f, 1e-4f);
  }
}

// --- ray casts ----------------------------------------------------------------------------------

struct RayCase {
  const char* name;
  // Only the near box changes its layer; the far one is on layer 8 in each case.
  int nearLayer;
  int mask;  // 0x7fff'ffff marks "the default mask"
  float reach;
  const char* expected;  // nullptr: no hit
  float distance;
};

// Never passed on as a mask. It selects the call that leaves the argument out, so the default of
// Raycast itself is tested.
constexpr int kDefaultMask = 0x7fffffff;

class RaycastTest : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestSolidColliderInTheMask) {
  const RayCase& c = GetParam();
  AddBox(Place("veil", {0, 0, 2}), {1, 1, 1}, true);  // a trigger in front is passed through
  GameObject* nearBox = Place("near", {0, 0, 5});
  nearBox->layer = c.nearLayer;
  AddBox(nearBox, {1, 1, 1});
  GameObject* farBox = Place("far", {0, 0, 8});
  farBox->layer = 8;
  AddBox(farBox, {1, 1, 1});

  // The direction is 2 long on purpose. The hit distance must come out in units of the world: 4.5
  // for the near box, not the 2.25 that counting in lengths of the direction would give.
  const std::optional<RaycastHit> hit = c.mask == kDefaultMask
                                            ? Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.reach)
                                            : Physics::Raycast({0, 0, 0}, {0, 0, 2}, c.reach, c.mask);
  if (c.expected == nullptr) {
    EXPECT_FALSE(hit.has_value());
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject()->name, c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // The ray starts at the origin and runs along +Z, so the z of the hit point equals its distance.
  EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
  EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
}

// The boxes' front faces are at 5 - 0.5 = 4.5 and 8 - 0.5 = 7.5. A reach of 4.4 ends just short of
// the near face and 4.6 just past it.
INSTANTIATE_TEST_SUITE_P(
    Physics, RaycastTest,
    testing::Values(RayCase{"Everything", 0, LayerMask::kEverything, Physics::kInfinity, "near", 4.5f},
                    RayCase{"OnlyTheirLayer", 0, 1 << 8, Physics::kInfinity, "far", 7.5f},
                    RayCase{"TooShort", 0, LayerMask::kEverything, 4.4f, nullptr, 0},
                    RayCase{"JustLongEnough", 0, LayerMask::GetMask("Default"), 4.6f, "near", 4.5f},
                    RayCase{"EmptyMask", 0, 0, Physics::kInfinity, nullptr, 0},
                    RayCase{"DefaultMaskSkipsIgnoreRaycast", 2, kDefaultMask, Physics::kInfinity, "far", 7.5f},
                    RayCase{"IgnoreRaycastWhenAsked", 2, LayerMask::GetMask("Ignore Raycast"), Physics::kInfinity,
                            "near", 4.5f}),
    [](const testing::TestParamInfo<RayCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RayIgnoresTheColliderItStartsInside) {
  AddBox(Place("wall", {0, 0, 5}), {4, 4, 1});
  struct Row {
    const char* name;
    std::function<void(GameObject*)> shape;
    float startZ;  // inside the shape, near its far end
  };
  const Row rows[] = {
      {"box",
       [](GameObject* go) {
         AddBox(go, {1, 1, 1});
       },
       0.4f},
      {"sphere", [](GameObject* go) { AddSphere(go, 1.0f); }, 0.8f},
      {"capsule along the ray",
       [](GameObject* go) {
         auto* capsule = go->AddComponent<CapsuleCollider>();
         capsule->SetRadius(0.5f);
         capsule->SetHeight(3.0f);
         capsule->SetDirection(2);
       },
       1.2f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* shell = Place("shell", {0, 0, 0});
    row.shape(shell);
    // The shell's own far side must not count either. The next thing on the ray is the wall's face
    // at 4.5, so a start at 0.4 inside the box gives 4.1.
    const auto inside = Physics::Raycast({0, 0, row.startZ}, {0, 0, 1});
    ASSERT_TRUE(inside.has_value());
    EXPECT_EQ(inside->collider->gameObject()->name, "wall");
    EXPECT_NEAR(inside->distance, 4.5f - row.startZ, 1e-3f);
    // From outside, the same shape is the first thing the ray meets.
    const auto outside = Physics::Raycast({0, 0, -3}, {0, 0, 1});
    ASSERT_TRUE(outside.has_value());
    EXPECT_EQ(outside->collider->gameObject()->name, "shell");
    // Gone before the next row, whose outside ray has to meet its own shape first.
    DestroyImmediate(shell);
  }
}

TEST_F(PhysicsTest, RaySeesWhatCodeDidSinceTheLastFixedStep) {
  struct Row {
    const char* name;
    glm::vec3 start;  // local to a parent at (0, 0, 5) when onChild
    BodyKind body;
    std::function<void(GameObject*)> change;
    bool hit;
    bool onChild = false;
  };
  // The ray runs along +Z at x = 0 and the boxes are 1 m wide, so one at x = 3 is missed. At x =
  // 0.8 the near side is at 0.3; at twice the width it is at -0.2 and the ray hits. Turning the
  // parent at (0, 0, 5) by 90° takes the child's (3, 0, 0) to (0, 0, -3), which is (0, 0, 2) in
  // the world.
  const Row rows[] = {
      {"local position set onto the ray",
       {3, 0, 5},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->SetLocalPosition({0, 0, 5});
       },
       true},
      {"parent moved onto the ray",
       {3, 0, 0},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->parent()->SetPosition({-3, 0, 5});
       },
       true,
       true},
      {"parent turned onto the ray",
       {3, 0, 0},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->parent()->SetEulerAngles({0, 90, 0});
       },
       true,
       true},
      {"re-parented onto the ray",
       {3, 0, 0},
       BodyKind::None,
       [](GameObject* g) {
         GameObject* anchor = GameObject::Create("anchor");
         anchor->transform()->SetPosition({-3, 0, 5});
         g->transform()->SetParent(anchor->transform(), false);
       },
       true},
      {"moved onto the ray",
       {3, 0, 5},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->SetPosition({0, 0, 5});
       },
       true},
      {"kinematic body moved onto the ray",
       {3, 0, 5},
       BodyKind::Kinematic,
       [](GameObject* g) {
         g->transform()->SetPosition({0, 0, 5});
       },
       true},
      {"moved off the ray",
       {0, 0, 5},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->SetPosition({3, 0, 5});
       },
       false},
      {"grown onto the ray",
       {0.8f, 0, 5},
       BodyKind::None,
       [](GameObject* g) {
         g->GetComponent<BoxCollider>()->SetSize({2, 1, 1});
       },
       true},
      {"scaled onto the ray",
       {0.8f, 0, 5},
       BodyKind::None,
       [](GameObject* g) {
         g->transform()->SetLocalScale({2, 1, 1});
       },
       true},
      {"destroyed", {0, 0, 5}, BodyKind::None, [](GameObject* g) { Destroy(g); }, false},
      {"deactivated", {0, 0, 5}, BodyKind::None, [](GameObject* g) { g->SetActive(false); }, false},
      {"collider disabled",
       {0, 0, 5},
       BodyKind::Dynamic,
       [](GameObject* g) { g->GetComponent<BoxCollider>()->SetEnabled(false); },
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* box = Place("box", row.start, row.body);
    if (row.onChild) {
      GameObject* parent = Place("parent", {0, 0, 5});
      // false keeps the local position, so the row's start is now read relative to the parent.
      box->transform()->SetParent(parent->transform(), false);
    }
    AddBox(box, {1, 1, 1});
    const Ref<GameObject> boxRef = box;
    // The box goes through a fixed step at its old place first, so the later cast has to notice a
    // change and not just a new object.
    Step(1, kFixed);
    // The change and the cast come in the same frame, before any further fixed step.
    struct Caster : Component {
      std::function<void(GameObject*)> change;
      Ref<GameObject> target;
      std::optional<RaycastHit> hit;
      void Update() override {
        if (!change) return;
        // A cast before the change has just synced everything: the change must still reach the next.
        (void)Physics::Raycast({0, 0, 0}, {0, 0, 1});
        change(target.get());
        // Emptied after use, so the change and the casts are done once however many frames follow.
        change = nullptr;
        hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
      }
    };
    GameObject* holder = GameObject::Create("caster");
    auto* caster = holder->AddComponent<Caster>();
    // Setting the fields after AddComponent is early enough, because they are first read in Update
    // during the next frame.
    caster->change = row.change;
    caster->target = box;
    engine_->Step(0.001f);  // no fixed step in this frame
    EXPECT_EQ(caster->hit.has_value(), row.hit);
    DestroyImmediate(holder);
    // Some rows have destroyed the box themselves, which leaves the Ref empty. Parents and anchors
    // from earlier rows stay in the scene, but they carry no collider and cannot be hit.
    if (boxRef) DestroyImmediate(boxRef.get());
  }
}

// --- bodies -------------------------------------------------------------------------------------

struct SweepCase {
  const char* name;
  CollisionDetectionMode mode;
  bool stopsAtWall;
};

class ContinuousDetectionTest : public PhysicsTest, public testing::WithParamInterface<SweepCase> {};

TEST_P(ContinuousDetectionTest, FastSmallBodyAgainstAThinWall) {
  const SweepCase& c = GetParam();
  // The wall is 0.05 m thick and the body covers 6 m a step. After the first step it would be at z
  // = 6, so a test of its end positions alone never finds it near the wall.
  AddBox(Place("wall", {0, 0, 3}), {4, 4, 0.05f});
  GameObject* bullet = Place("bullet", {0, 0, 0}, BodyKind::Dynamic);
  AddSphere(bullet, 0.05f);  // 0.1 m across
  auto* rb = bullet->GetComponent<Rigidbody>();
  rb->collisionDetectionMode = c.mode;
  rb->SetVelocity({0, 0, 300});  // 6 m per fixed step

  Step(3, kFixed);
  const float z = bullet->transform()->position().z;
  // A sweep stops the body with its centre at about 3 - 0.025 - 0.05 = 2.925. Without one, three
  // steps carry it to about 18.
  if (c.stopsAtWall) {
    EXPECT_LT(z, 3.0f);
    EXPECT_GT(z, 2.5f);
  } else {
    EXPECT_GT(z, 10.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Physics, ContinuousDetectionTest,
                         testing::Values(SweepCase{"Discrete", CollisionDetectionMode::Discrete, false},
                                         SweepCase{"Continuous", CollisionDetectionMode::Continuous, true},
                                         SweepCase{"ContinuousDynamic", CollisionDetectionMode::ContinuousDynamic,
                                                   true}),
                         [](const testing::TestParamInfo<SweepCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, DynamicBodiesMoveUnderGravityAndWriteTheirPoseBack) {
  struct Row {
    const char* name;
    bool useGravity;
    bool floor;
    float y;  // after one second
    float tolerance;
    float vy;
  };
  // Semi-implicit steps of 0.02 s from rest: 50 steps fall 9.81 · 0.02² · (50·51/2) m.
  const float fallen = 9.81f * kFixed * kFixed * (50.0f * 51.0f / 2.0f);
  // fallen is about 5.003 m, a little more than the 4.905 m of exact free fall, because each step
  // updates the speed before the position. With a floor the ball starts 1 m above its resting
  // height, one radius over the floor's top at y = 0, and lands in about half a second.
  const Row rows[] = {
      {"free fall", true, false, 10.0f - fallen, 1e-3f, -9.81f},
      {"no gravity", false, false, 10.0f, 0.0f, 0.0f},
      {"lands on the floor", true, true, 0.5f, 0.02f, 0.0f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* floor = row.floor ? Place("floor", {0, -0.5f, 0}) : nullptr;
    if (floor) AddBox(floor, {20, 1, 20});
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition({0, row.floor ? 1.5f : 10.0f, 0});
    AddSphere(ball, 0.5f);
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->useGravity = row.useGravity;

    Step(50, kFixed);
    EXPECT_NEAR(ball->transform()->position().y, row.y, row.tolerance);
    EXPECT_NEAR(rb->velocity().y, row.vy, 0.05f);
    EXPECT_FLOAT_EQ(ball->transform()->position().x, 0.0f);
    DestroyImmediate(ball);
    if (floor) DestroyImmediate(floor);
  }
}

TEST_F(PhysicsTest, ABodyOfSeveralCollidersRestsOnItsLowestOne) {
  AddBox(Place("floor", {0, -0.5f, 0}), {20, 1, 20});
  GameObject* crate = Place("crate", {0, 3, 0});
  AddBox(crate, {1, 1, 1});
  GameObject* foot = GameObject::Create("foot", crate->transform());
  foot->transform()->SetLocalPosition({0, -1, 0});
  AddBox(foot, {1, 1, 1});
  // Added last, so the body has to take in colliders that already exist, on its own object and on
  // the child. Without rotation the pair cannot tip over.
  crate->AddComponent<Rigidbody>()->freezeRotation = true;

  Step(75, kFixed);
  // The foot is centred 1 m below the crate and reaches another 0.5 down, so the crate rests at
  // 1.5 above a floor whose top is at 0. Falling there from 3 takes about 0.55 s of the 1.5 s
  // simulated.
  EXPECT_NEAR(crate->transform()->position().y, 1.5f, 0.02f);
  // Both parts travel with the body, and a ray finds each where it now is.
  const auto hit = Physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject(), crate);
  EXPECT_NEAR(hit->point.y, 2.0f, 0.02f);
  EXPECT_EQ(hit->transform(), crate->transform());
  // At y = 0.5 the ray meets the middle of the foot. The hit names the child's collider, but the
  // body is the one on the parent.
  const auto side = Physics::Raycast({-5, 0.5f, 0}, {1, 0, 0});
  ASSERT_TRUE(side.has_value());
  EXPECT_EQ(side->collider->gameObject(), foot);
  EXPECT_EQ(side->rigidbody(), crate->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, MovingADynamicBodyByCodePlacesItThere) {
  GameObject* ball = Place("ball", {0, 0, 0}, BodyKind::Dynamic);
  AddSphere(ball, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->SetVelocity({1, 0, 0});
  Step(1, kFixed);
  EXPECT_NEAR(ball->transform()->position().x, 0.02f, 1e-5f);

  // The jump counts as a placement: the next step continues from x = 5 with the old 1 m/s, giving
  // 5.02, and no speed is made out of the distance jumped.
  ball->transform()->SetPosition({5, 2, 0});
  Step(1, kFixed);
  EXPECT_NEAR(ball->transform()->position().x, 5.02f, 1e-5f);
  EXPECT_FLOAT_EQ(ball->transform()->position().y, 2.0f);
  EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
}

// Colliders find the body they belong to again whenever the hierarchy or the bodies change, and
// rays see them where that body now is.
TEST_F(PhysicsTest, CollidersFollowTheBodyTheyBelongTo) {
  struct Row {
    const char* name;
    std::function<GameObject*(GameObject* box)> change;  // returns the body's object, or nullptr
  };
  const Row rows[] = {
      {"re-parented under a kinematic body",
       [](GameObject* box) {
         GameObject* body = Place("body", {3, 0, 5}, BodyKind::Kinematic);
         // The new parent stands where the old one does, so the box stays at (3, 0, 5) whether or
         // not SetParent keeps the world pose.
         box->transform()->SetParent(body->transform());
         return body;
       }},
      {"a body added above it",
       [](GameObject* box) {
         GameObject* holder = box->transform()->parent()->gameObject();
         holder->AddComponent<Rigidbody>()->isKinematic = true;
         return holder;
       }},
      {"its body's component destroyed",
       [](GameObject* box) {
         Destroy(box->GetComponent<Rigidbody>());
         return static_cast<GameObject*>(nullptr);
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* holder = Place("holder", {3, 0, 5});
    GameObject* box = GameObject::Create("box", holder->transform());
    // This row needs a body to lose, so the box gets one before its collider is added.
    if (std::string(row.name) == "its body's component destroyed") {
      box->AddComponent<Rigidbody>()->isKinematic = true;
    }
    AddBox(box, {1, 1, 1});
    Step(1, kFixed);
    GameObject* body = row.change(box);
    Step(1, kFixed);
    // Whatever now carries the box takes it onto the ray.
    (body != nullptr ? body : holder)->transform()->SetPosition({0, 0, 5});
    // A step after the carrier has moved, so a kinematic body above the box has passed its new
    // place on before the ray is cast.
    Step(1, kFixed);
    const auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->collider->gameObject(), box);
    // With its body gone, the box is plain scenery again and the hit has to report no body at all.
    EXPECT_EQ(hit->rigidbody(), body != nullptr ? body->GetComponent<Rigidbody>() : nullptr);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    DestroyImmediate(holder);
    // Where the body was added to the holder, the two are one object and it is already destroyed.
    // In the re-parented row the box hangs under the body and goes with it, not with the holder.
    if (body != nullptr && body != holder) DestroyImmediate(body);
  }
}

// Destroyed during a FixedUpdate, scenery blocks nothing in that very step.
TEST_F(PhysicsTest, SceneryDestroyedInFixedUpdateStopsBlockingAtOnce) {
  GameObject* floor = Place("floor", {0, -0.5f, 0});
  AddBox(floor, {20, 1, 20});
  GameObject* ball = Place("ball", {0, 0.5f, 0}, BodyKind::Dynamic);
  AddSphere(ball, 0.5f);
  auto* rb = ball->GetComponent<Rigidbody>();
  rb->useGravity = true;
  // The ball has to be at rest first, so that any downward speed measured later comes from losing
  // the floor.
  Step(20, kFixed);
  ASSERT_NEAR(ball->transform()->position().y, 0.5f, 0.02f);

  struct Remover : Component {
    Ref<GameObject> target;
    void FixedUpdate() override {
      if (target) Destroy(target.get());
    }
  };
  // Created after the ball has settled, so the floor disappears in the FixedUpdate of the very
  // next step.
  GameObject::Create("remover")->AddComponent<Remover>()->target = floor;
  Step(1, kFixed);
  // One step of free fall gives 9.81 · 0.02 ≈ 0.2 m/s downwards. A floor that still blocked in
  // this step would hold the speed near 0.
  EXPECT_LT(rb->velocity().y, -0.1f);
  Step(30, kFixed);
  EXPECT_LT(ball->transform()->position().y, -1.0f);  // about 2 m of free fall
}

// Setting a kinematic body's transform teleports it: whatever it lands against is pushed out of the
// overlap, never flung by a velocity made of the jump.
TEST_F(PhysicsTest, AKinematicBodyPlacedByCodeFlingsNothing) {
  struct Row {
    const char* name;
    glm::vec3 neighbourAt;  // a dynamic crate resting on the floor
    glm::vec3 neighbourSize;
    glm::vec3 from, to;  // the kinematic box's jump
    glm::vec3 size;
  };
  // Both jumps end in a shallow overlap. The platform's top stops at y = 0.1, which is 0.1 into
  // the sphere; the box's side stops at x = 0.55, which is 0.05 into the crate.
  const Row rows[] = {
      {"platform raised under a resting sphere", {0, 0.5f, 0}, {0, 0, 0}, {0, -100, 0}, {0, 0, 0}, {4, 0.2f, 4}},
      {"59 m sideways next to a crate", {1, 0.5f, 0}, {1, 1, 1}, {-59, 0.5f, 0}, {0.05f, 0.5f, 0}, {1, 1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    GameObject* floor = Place("floor", {0, -0.5f, 0});
    AddBox(floor, {40, 1, 40});
    GameObject* neighbour = Place("neighbour", row.neighbourAt, BodyKind::Dynamic);
    // A size of zero in the row asks for a sphere instead of a box.
    if (row.neighbourSize == glm::vec3(0.0f)) {
      AddSphere(neighbour, 0.5f);
    } else {
      AddBox(neighbour, row.neighbourSize);
    }
    auto* rb = neighbour->GetComponent<Rigidbody>();
    rb->useGravity = true;
    GameObject* mover = Place("mover", row.from, BodyKind::Kinematic);
    AddBox(mover, row.size);
    Step(10, kFixed);
    // Must hold before the jump, or the speeds measured below would include the neighbour's own
    // settling.
    ASSERT_LT(glm::length(rb->velocity()), 0.1f);

    mover->transform()->SetPosition(row.to);
    float fastest = 0.0f;
    for (int i = 0; i < 10; ++i) {
      Step(1, kFixed);
      fastest = std::max(fastest, glm::length(rb->velocity()));
      // The mover must not report its jump as a velocity either, in the step of the jump or in
      // those after it.
      EXPECT_LT(glm::length(mover->GetComponent<Rigidbody>()->velocity()), 1e-3f);
    }
    // Being pushed out of the overlap may cause some speed, so the limit is loose. A velocity made
    // of the jump would be far beyond it: 59 m in 0.02 s is 2950 m/s.
    EXPECT_LT(fastest, 5.0f);
    EXPECT_LT(glm::distance(neighbour->transform()->position(), row.neighbourAt), 1.0f);
    DestroyImmediate(floor);
    DestroyImmediate(neighbour);
    DestroyImmediate(mover);
  }
}

TEST_F(PhysicsTest, MovePositionSweepsAKinematicBodyAndPushes) {
  AddBox(Place("floor", {0, -0.5f, 0}), {40, 1, 40});
  GameObject* crate = Place("crate", {0, 0.5f, 0}, BodyKind::Dynamic);
  AddBox(crate, {1, 1, 1});
  crate->GetComponent<Rigidbody>()->useGravity = true;
  GameObject* pusher = Place("pusher", {-2, 0.5f, 0}, BodyKind::Kinematic);
  AddBox(pusher, {1, 1, 1});
  auto* rb = pusher->GetComponent<Rigidbody>();
  Step(5, kFixed);

  // 5 m/s along +X for 0.6 s: the pusher reaches the crate after 0.2 s and shoves it 2 m on.
  for (int i = 1; i <= 30; ++i) {
    // The targets are 0.1 m apart, which at 0.02 s a step is 5 m/s. The facing sides start 1 m
    // apart, so the pusher reaches the crate after ten steps.
    rb->MovePosition({-2.0f + 0.1f * static_cast<float>(i), 0.5f, 0});
    Step(1, kFixed);
    // Unlike a position set on the transform, MovePosition gives the body the velocity of the
    // move.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-3f);
  }
  EXPECT_NEAR(pusher->transform()->position().x, 1.0f, 1e-4f);
  // The pusher ends at x = 1 with its front at 1.5, so a crate ahead of it has its centre near 2.
  // The limit leaves some room for the contact.
  EXPECT_GT(crate->transform()->position().x, 1.8f);
  EXPECT_GT(crate->GetComponent<Rigidbody>()->velocity().x, 3.0f);
}

TEST_F(PhysicsTest, LayerNames) {
  LayerMask::SetLayerName(9, "Hero");
  struct Row {
    const char* name;
    int layer;
  };
  const Row rows[] = {{"Default", 0}, {"Ignore Raycast", 2}, {"UI", 5}, {"Hero", 9}, {"Nothing", -1}, {"", -1}};
  // A name that no layer has gives -1, which is not a usable shift count; a caller has to check
  // for it before building a mask.
  for (const Row& row : rows) EXPECT_EQ(LayerMask::NameToLayer(row.name), row.layer) << row.name;
  // An unknown name adds no bit, so the result is 1 + 32 + 512 = 545.
  EXPECT_EQ(LayerMask::GetMask("Default", "UI", "Hero", "Nothing"), (1 << 0) | (1 << 5) | (1 << 9));
  EXPECT_EQ(LayerMask::LayerToName(9), "Hero");
}

}  // namespace

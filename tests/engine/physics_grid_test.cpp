// The scenery's grid against a plain loop over every collider, and ray casts over a mixed scene
// against the exact shape tests applied to every collider in turn.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/overlap.h"
#include "engine/physics/physics.h"
#include "engine/physics/physics_records.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_grid.h"
#include "engine/transform.h"
#include "tests/common/engine_test.h"

using namespace engine;
using namespace engine::physics_detail;

namespace {

// Means "nothing hit yet" in the searches and an unlimited reach in the ray rows.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Where a ray enters a box, from inside included (0); empty when it misses within reach.
std::optional<float> Enter(const Bounds& b, const glm::vec3& o, const glm::vec3& d, float reach) {
  // The ray is cut to the stretch [t0, t1] between the box's two planes on one axis after another,
  // and misses once that stretch is empty. A ray along +Z from the origin against a box from z = 4
  // to 6 gets a = 4 and c = 6, so it enters at 4. From inside, a is negative and t0 stays 0.
  float t0 = 0.0f, t1 = reach;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to these planes never crosses them, so it must already lie between them. It
    // is handled apart because a start exactly on a plane would make the division below 0 / 0.
    if (d[i] == 0.0f) {
      if (o[i] < b.lo[i] || o[i] > b.hi[i]) return std::nullopt;
      continue;
    }
    float a = (b.lo[i] - o[i]) / d[i], c = (b.hi[i] - o[i]) / d[i];
    // Along a negative direction the ray meets the hi plane first; the swap keeps a as the way in
    // and c as the way out.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return std::nullopt;
  }
  return t0;
}

// Only a strict gap on some axis separates two boxes, so boxes that share just a face or a corner
// count as touching.
bool Touch(const Bounds& a, const Bounds& b) {
  for (int i = 0; i < 3; ++i) {
    if (a.lo[i] > b.hi[i] || b.lo[i] > a.hi[i]) return false;
  }
  return true;
}

// What the test knows of one collider: the record given to the grid, its own copy of the bounds,
// and the id the grid returned. An id of kNone means it is not in the grid now. Entries are held
// by pointer so that a record keeps its address when the list grows, since the grid hands records
// back by address.
struct Entry {
  ColliderRecord record;
  Bounds bounds;
  StaticGrid::Id id = StaticGrid::kNone;
};

// Applies the exact box test to the records the grid offers and keeps the nearest entry. The visit
// counts let the test check that no record is offered twice for one ray.
struct Nearest final : StaticGrid::RayVisitor {
  glm::vec3 origin, direction;
  const std::vector<std::unique_ptr<Entry>>* entries = nullptr;
  std::vector<int> seen;  // visits per entry
  float best = kInf;
  void Visit(ColliderRecord& record, float& reach) override {
    const Entry& e = *(*entries)[record.index];
    ++seen[record.index];
    if (const std::optional<float> t = Enter(e.bounds, origin, direction, reach); t && *t < best) {
      best = *t;
      // reach belongs to the grid's search: shortening it tells the grid that farther boxes no
      // longer matter. The result must still equal that of a loop that never shortens it.
      reach = *t;
    }
  }
};

class StaticGridTest : public testing::Test {
 protected:
  // A fixed seed makes a failure repeatable. All draws share this generator, so adding one shifts
  // every draw after it.
  std::mt19937 rng{1234};
  StaticGrid grid;
  std::vector<std::unique_ptr<Entry>> entries;

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  // Mostly boxes up to 6 m a side, with a few odd kinds chosen by the value of kind. The ranges do
  // not overlap, so a box is odd in one way at most. A building is 40 times larger: a half size of
  // 3 becomes 120, a box 240 m across.
  Bounds RandomBounds() {
    const float kind = Uniform(0.0f, 1.0f);
    glm::vec3 centre(Uniform(-200, 200), Uniform(-20, 20), Uniform(-200, 200));
    glm::vec3 half(Uniform(0.05f, 3.0f), Uniform(0.05f, 3.0f), Uniform(0.05f, 3.0f));
    if (kind < 0.05f) half *= 40.0f;                                            // a building
    if (kind > 0.97f) half = glm::vec3(Uniform(1e9f, 1e10f), 0.5f, 1e9f);       // larger than the grid
    // Floats near 1e7 are a whole unit apart, so these bounds are rounded on x and z, and a thin
    // box may end up with no width at all.
    if (kind > 0.93f && kind <= 0.97f) centre += glm::vec3(1e7f, 0.0f, -1e7f);  // far out
    if (kind > 0.90f && kind <= 0.93f) half = glm::vec3(0.0f);                  // a point
    return {centre - half, centre + half};
  }

  void Add() {
    auto e = std::make_unique<Entry>();
    // The index is the entry's place in the list; the visitor and the box query use it to get from
    // a record back to its entry.
    e->record.index = entries.size();
    e->bounds = RandomBounds();
    e->id = grid.Insert(e->record, e->bounds);
    entries.push_back(std::move(e));
  }

  // One ray in five goes straight down and one in five runs level. Their zero components reach the
  // parallel case in Enter, which random draws would hardly ever hit.
  glm::vec3 RandomDirection() {
    glm::vec3 d(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    const float pick = Uniform(0.0f, 1.0f);
    if (pick < 0.2f) d = glm::vec3(0.0f, -1.0f, 0.0f);  // along an axis, as most game rays are
    if (pick > 0.8f) d.y = 0.0f;
    // A draw with almost no length cannot be normalized reliably, so +X is used instead.
    return glm::length(d) > 1e-3f ? glm::normalize(d) : glm::vec3(1, 0, 0);
  }

  glm::vec3 RandomOrigin() {
    glm::vec3 o(Uniform(-220, 220), Uniform(-30, 30), Uniform(-220, 220));
    // One origin in ten lies out by the far boxes, so those are searched for too.
    if (Uniform(0.0f, 1.0f) < 0.1f) o += glm::vec3(1e7f, 0.0f, -1e7f);
    return o;
  }

  // Every live entry the grid knows, and nothing else.
  void ExpectAgreement(int rays) {
    for (int k = 0; k < rays; ++k) {
      Nearest n;
      n.origin = RandomOrigin();
      n.direction = RandomDirection();
      n.entries = &entries;
      n.seen.assign(entries.size(), 0);
      // Three rays in ten get a long reach; the others end within 300 and show that boxes beyond
      // the end are left out.
      const float reach = Uniform(0.0f, 1.0f) < 0.3f ? 1e5f : Uniform(0.0f, 300.0f);
      grid.CastRay(n.origin, n.direction, reach, n);
      float expected = kInf;
      // The reference answer: the nearest entry among all boxes now in the grid, tested with the
      // full reach.
      for (const auto& e : entries) {
        if (e->id == StaticGrid::kNone) continue;
        if (const auto t = Enter(e->bounds, n.origin, n.direction, reach)) expected = std::min(expected, *t);
      }
      // Compared without tolerance. Both sides run the same Enter on the same bounds, and a
      // shorter reach limits only t1, never the returned t0, so the nearest distance has the same
      // bits.
      ASSERT_EQ(n.best, expected) << "ray " << k;
      // A box that spans many cells may still be offered only once, and one taken out of the grid
      // not at all.
      for (const auto& e : entries) ASSERT_LE(n.seen[e->record.index], e->id == StaticGrid::kNone ? 0 : 1);

      const glm::vec3 c = RandomOrigin();
      const glm::vec3 half(Uniform(0.1f, 20.0f), Uniform(0.1f, 5.0f), Uniform(0.1f, 20.0f));
      const Bounds box{c - half, c + half};
      std::vector<ColliderRecord*> found;
      grid.Overlapping(box, found);
      std::vector<std::size_t> got;
      got.reserve(found.size());
      for (const ColliderRecord* r : found) got.push_back(r->index);
      // Sorting puts repeats next to each other for adjacent_find and is what binary_search below
      // needs.
      std::sort(got.begin(), got.end());
      ASSERT_TRUE(std::adjacent_find(got.begin(), got.end()) == got.end()) << "reported twice";
      for (const auto& e : entries) {
        const bool listed = std::binary_search(got.begin(), got.end(), e->record.index);
        if (e->id == StaticGrid::kNone) {
          ASSERT_FALSE(listed);
        } else if (Touch(e->bounds, box)) {
          // The check goes one way: a touching box must be listed, but a listed box that does not
          // touch is accepted.
          ASSERT_TRUE(listed) << "box " << k;
        }
      }
    }
  }
};

TEST_F(StaticGridTest, RaysAndBoxesFindWhatALoopOverEveryColliderFinds) {
  for (int i = 0; i < 3000; ++i) Add();
  EXPECT_EQ(grid.size(), entries.size());
  ExpectAgreement(400);

  // Moved a little, moved far, resized, removed and put back: each touches only its own cells.
  for (auto& e : entries) {
    // One draw decides the change: below 0.3 a small shift, up to 0.5 new random bounds, up to
    // 0.65 removal. The rest stay as they are.
    const float pick = Uniform(0.0f, 1.0f);
    if (pick < 0.3f) {
      const glm::vec3 shift(Uniform(-0.3f, 0.3f), 0.0f, Uniform(-0.3f, 0.3f));
      // The test's copy and the grid's must change together, because the reference loop reads
      // e->bounds.
      e->bounds = {e->bounds.lo + shift, e->bounds.hi + shift};
      grid.Move(e->id, e->bounds);
    } else if (pick < 0.5f) {
      e->bounds = RandomBounds();
      grid.Move(e->id, e->bounds);
    } else if (pick < 0.65f) {
      grid.Erase(e->id);
      e->id = StaticGrid::kNone;
    }
  }
  ExpectAgreement(400);
  for (auto& e : entries) {
    // About half of the removed entries return with the bounds they had, under the id that Insert
    // now gives.
    if (e->id == StaticGrid::kNone && Uniform(0.0f, 1.0f) < 0.5f) e->id = grid.Insert(e->record, e->bounds);
  }
  ExpectAgreement(400);
  for (auto& e : entries) {
    // Marks the entry as gone in the same expression that passes its old id to Erase.
    if (e->id != StaticGrid::kNone) grid.Erase(std::exchange(e->id, StaticGrid::kNone));
  }
  EXPECT_EQ(grid.size(), 0U);
  ExpectAgreement(20);
}

// --- ray casts over a mixed scene ----------------------------------------------------------------

class RaycastSceneTest : public testing_support::EngineTest {
 protected:
  std::mt19937 rng{99};
  // Raw pointers, kept in step with the scene by hand: a test that destroys an object must also
  // null its slot.
  std::vector<Collider*> colliders;

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }

  Collider* AddRandomCollider(GameObject* go) {
    const float kind = Uniform(0.0f, 1.0f);
    Collider* c = nullptr;
    if (kind < 0.5f) {
      auto* box = go->AddComponent<BoxCollider>();
      box->SetSize({Uniform(0.2f, 6.0f), Uniform(0.2f, 6.0f), Uniform(0.2f, 6.0f)});
      c = box;
    } else if (kind < 0.8f) {
      auto* sphere = go->AddComponent<SphereCollider>();
      sphere->SetRadius(Uniform(0.1f, 3.0f));
      c = sphere;
    } else {
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->SetRadius(Uniform(0.1f, 1.0f));
      capsule->SetHeight(Uniform(0.5f, 5.0f));
      // The cast drops the fraction, so a draw up to 2.99 gives axis 0, 1 or 2 and never 3.
      capsule->SetDirection(static_cast<int>(Uniform(0.0f, 2.99f)));
      c = capsule;
    }
    c->SetIsTrigger(Uniform(0.0f, 1.0f) < 0.15f);
    // Off centre, so the place of the shape in the world depends on its object's rotation as well
    // as its position.
    c->SetCenter({Uniform(-0.5f, 0.5f), 0.0f, 0.0f});
    return c;
  }

  void Build(int count) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform()->SetPosition({0, -1, 0});
    ground->AddComponent<BoxCollider>()->SetSize({1e9f, 1.0f, 1e9f});  // larger than the grid
    // Takes slot 0. The test that changes the scene starts at 1 and so leaves the ground alone.
    colliders.push_back(ground->GetComponent<Collider>());
    for (int i = 0; i < count; ++i) {
      GameObject* go = GameObject::Create("c" + std::to_string(i));
      go->transform()->SetPosition({Uniform(-60, 60), Uniform(0, 15), Uniform(-60, 60)});
      go->transform()->SetEulerAngles({Uniform(0, 360), Uniform(0, 360), Uniform(0, 360)});
      go->transform()->SetLocalScale(glm::vec3(Uniform(0.5f, 2.0f)));
      // About a fifth of the objects land on layer 2; the rest are split evenly between 8 and 0,
      // so the masks used by ExpectSameAsLoop each pick a different part of the scene.
      go->layer = Uniform(0.0f, 1.0f) < 0.2f ? 2 : (Uniform(0.0f, 1.0f) < 0.5f ? 8 : 0);
      if (Uniform(0.0f, 1.0f) < 0.1f) {
        auto* rb = go->AddComponent<Rigidbody>();
        // Kinematic and without gravity, the body stays where it was placed when the scene is
        // stepped.
        rb->isKinematic = true;
        rb->useGravity = false;
      }
      colliders.push_back(AddRandomCollider(go));
    }
  }

  // The nearest hit by the exact shape test applied to every collider in turn.
  struct Expected {
    const Collider* collider = nullptr;
    float distance = kInf;
    glm::vec3 normal{0.0f};
  };
  Expected LoopOverAll(const glm::vec3& o, const glm::vec3& d, float reach, int mask) const {
    Expected best;
    // The reach is the limit for the first collider tested; after that each hit shortens the ray
    // for those that follow.
    best.distance = reach;
    for (const Collider* c : colliders) {
      // The cast has to apply these same filters: triggers and anything disabled or inactive do
      // not count.
      if (c == nullptr || c->isTrigger() || !c->isActiveAndEnabled()) continue;
      if (!LayerMask::Contains(mask, c->gameObject()->layer)) continue;
      const Transform* t = c->transform();
      const ColliderShape shape = c->WorldShape();
      const glm::quat q = t->rotation();
      // The centre is turned by the rotation before the position is added. Scale is not applied
      // here, so it has to come with the shape from WorldShape.
      const ShapePose pose{t->position() + q * shape.center, glm::normalize(q)};
      const auto entry = RayEnter(shape, pose, o, d, best.distance);
      // At equal distances the collider found first is kept, which is why the caller allows ties.
      if (!entry || (best.collider != nullptr && entry->distance >= best.distance)) continue;
      best = {c, entry->distance, entry->normal};
    }
    return best;
  }

  void ExpectSameAsLoop(int rays) {
    for (int k = 0; k < rays; ++k) {
      const glm::vec3 o(Uniform(-70, 70), Uniform(-0.4f, 20), Uniform(-70, 70));
      glm::vec3 d(Uniform(-1, 1), Uniform(-1, 0.3f), Uniform(-1, 1));
      if (k % 4 == 0) d = {0, -1, 0};
      d = glm::normalize(d);
      const float reach = k % 3 == 0 ? Physics::kInfinity : Uniform(1.0f, 80.0f);
      const int masks[] = {LayerMask::kEverything, Physics::kDefaultRaycastLayers, 1 << 8, 0};
      // Every fourth ray uses mask 0, which contains no layer, and so must miss. The straight-down
      // rays also go by k % 4 and therefore all use the first mask.
      const int mask = masks[k % 4];
      const std::optional<RaycastHit> hit = Physics::Raycast(o, d, reach, mask);
      // The vector is already about 1 long, but dividing again can still change its last bits, and
      // the comparisons below are exact.
      d /= glm::length(d);  // as the cast does
      const Expected want = LoopOverAll(o, d, std::min(reach, 1e5f), mask);
      SCOPED_TRACE("ray " + std::to_string(k));
      ASSERT_EQ(hit.has_value(), want.collider != nullptr);
      if (!hit) continue;
      if (hit->collider != want.collider) {
        // Only a tie may pick another collider.
        ASSERT_NEAR(hit->distance, want.distance, 1e-5f);
        continue;
      }
      EXPECT_EQ(hit->distance, want.distance);
      EXPECT_EQ(hit->normal, want.normal);
      EXPECT_EQ(hit->point, o + d * want.distance);
    }
  }
};

TEST_F(RaycastSceneTest, NearestHitIsTheOneALoopOverEveryColliderFinds) {
  Build(1500);
  Step(1, 0.02f);
  ExpectSameAsLoop(600);

  // Scenery moved, turned, resized, disabled, deactivated, destroyed and re-enabled by code, with
  // no fixed step in between: the next rays see all of it.
  for (std::size_t i = 1; i < colliders.size(); ++i) {
    Collider* c = colliders[i];
    GameObject* go = c->gameObject();
    // Spreads the changes evenly over the scene. A remainder of 8 reaches the default and leaves
    // that object untouched.
    switch (i % 9) {
      case 0:
        go->transform()->SetPosition(go->transform()->position() + glm::vec3(Uniform(-0.2f, 0.2f), 0, 0));
        break;
      case 1:
        go->transform()->SetPosition({Uniform(-60, 60), Uniform(0, 15), Uniform(-60, 60)});
        break;
      case 2:
        go->transform()->SetEulerAngles({0, Uniform(0, 360), 0});
        break;
      case 3:
        go->transform()->SetLocalScale(glm::vec3(Uniform(0.2f, 5.0f)));
        break;
      case 4:
        c->SetEnabled(false);
        break;
      case 5:
        go->SetActive(false);
        break;
      case 6:
        Destroy(go);
        // Cleared together with the object, so neither the reference loop nor the re-enabling
        // below follows a pointer to something destroyed.
        colliders[i] = nullptr;
        break;
      case 7:
        // Works in both directions: a trigger turned solid must begin to stop rays, and a solid
        // one turned trigger must let them through.
        c->SetIsTrigger(!c->isTrigger());
        break;
      default:
        break;
    }
  }
  ExpectSameAsLoop(600);
  Step(1, 0.02f);  // the destroyed ones are gone for good
  // Brings back the colliders disabled in case 4. The objects deactivated in case 5 stay inactive
  // and are still skipped by isActiveAndEnabled.
  for (Collider* c : colliders) {
    if (c != nullptr && !c->enabled()) c->SetEnabled(true);
  }
  ExpectSameAsLoop(600);
}

// --- trigger pairs over a mixed scene -----------------------------------------------------------

class TriggerSceneTest : public RaycastSceneTest {
 protected:
  // Pairs with a trigger on one side and a body on one side, by the exact test on every two colliders.
  [[nodiscard]] std::size_t PairsByLoop() const {
    auto placed = [](const Collider* c) {
      const Transform* t = c->transform();
      const ColliderShape shape = c->WorldShape();
      const glm::quat q = t->rotation();
      return std::pair{shape, ShapePose{t->position() + q * shape.center, glm::normalize(q)}};
    };
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i) {
      // Starting after i counts a pair once and never pairs a collider with itself.
      for (std::size_t j = i + 1; j < colliders.size(); ++j) {
        const Collider* a = colliders[i];
        const Collider* b = colliders[j];
        if (!a->isTrigger() && !b->isTrigger()) continue;
        const Rigidbody* ra = a->attachedRigidbody();
        const Rigidbody* rb = b->attachedRigidbody();
        // Two pieces of scenery do not report, and neither do two colliders that belong to the
        // same body.
        if ((ra == nullptr && rb == nullptr) || ra == rb) continue;
        const auto [sa, pa] = placed(a);
        const auto [sb, pb] = placed(b);
        // A pair for which Overlap gives no answer counts as apart.
        if (Overlap(sa, pa, sb, pb).value_or(false)) ++pairs;
      }
    }
    return pairs;
  }

  // Packed more tightly than the ray scene, so many pairs overlap. Only boxes and spheres are
  // made; about four in ten are triggers and three in ten carry a body.
  void BuildBoxesAndSpheres(int count) {
    for (int i = 0; i < count; ++i) {
      GameObject* go = GameObject::Create("c" + std::to_string(i));
      go->transform()->SetPosition({Uniform(-30, 30), Uniform(-3, 3), Uniform(-30, 30)});
      go->transform()->SetEulerAngles({0, Uniform(0, 360), 0});
      if (Uniform(0.0f, 1.0f) < 0.3f) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->isKinematic = true;
        rb->useGravity = false;
      }
      Collider* c = nullptr;
      if (Uniform(0.0f, 1.0f) < 0.5f) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize({Uniform(0.2f, 5.0f), Uniform(0.2f, 5.0f), Uniform(0.2f, 5.0f)});
        c = box;
      } else {
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(Uniform(0.1f, 2.5f));
        c = sphere;
      }
      c->SetIsTrigger(Uniform(0.0f, 1.0f) < 0.4f);
      colliders.push_back(c);
    }
  }
};

TEST_F(TriggerSceneTest, PairsAreThoseALoopOverEveryTwoCollidersFinds) {
  BuildBoxesAndSpheres(800);
  auto& physics = engine_->Service<PhysicsService>();
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Step(1, 0.02f);
    const std::size_t expected = PairsByLoop();
    // Two counts close to zero could agree by chance, so the scene has to contain a fair number of
    // pairs.
    EXPECT_GT(expected, 20U);
    EXPECT_EQ(physics.triggerPairCount(), expected);
    // Scenery and bodies moved, scenery resized, triggers turned solid and back.
    for (std::size_t i = 0; i < colliders.size(); i += 1 + round) {
      Transform* t = colliders[i]->transform();
      t->SetPosition(t->position() + glm::vec3(Uniform(-2, 2), 0, Uniform(-2, 2)));
      if (i % 5 == 0) t->SetLocalScale(glm::vec3(Uniform(0.5f, 1.5f)));
      if (i % 7 == 0) colliders[i]->SetIsTrigger(!colliders[i]->isTrigger());
    }
  }
}

// Scenery built in one large batch blocks bodies like scenery built piece by piece, whichever order
// it enters the simulation in.
TEST_F(TriggerSceneTest, ALargeBatchOfSceneryBlocksBodies) {
  for (int i = 0; i < 400; ++i) {
    GameObject* tile = GameObject::Create("tile");
    // Integer division gives the row and the remainder the column: i = 47 is row 2, column 7, so
    // the tile is centred at (-3, -0.5, -8). The tops of these 1 m tiles form a floor at y = 0.
    const int row = i / 20;
    tile->transform()->SetPosition({static_cast<float>(i % 20) - 10.0f, -0.5f, static_cast<float>(row) - 10.0f});
    tile->AddComponent<BoxCollider>();
  }
  std::vector<Transform*> balls;
  // The second ball comes down at z = 9.4, just inside the floor's edge at 9.5, so the last row of
  // tiles has to carry it.
  for (const glm::vec3& at : {glm::vec3(0, 3, 0), glm::vec3(-9.3f, 2, 9.4f), glm::vec3(6.2f, 5, -7.7f)}) {
    GameObject* ball = GameObject::Create("ball");
    ball->transform()->SetPosition(at);
    ball->AddComponent<SphereCollider>();
    ball->AddComponent<Rigidbody>();
    balls.push_back(ball->transform());
  }
  // Three seconds leave ample time to settle, as the longest fall takes about one. A ball at rest
  // sits one radius, 0.5, above the floor.
  Step(150, 0.02f);
  for (const Transform* t : balls) EXPECT_NEAR(t->position().y, 0.5f, 0.05f);
}

// --- hostile rays -------------------------------------------------------------------------------

class HostileRayTest : public testing_support::EngineTest {};

TEST_F(HostileRayTest, BadRaysHitNothingAndExtremeScenesStillHit) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({0, 0, 5});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 1});
  struct Row {
    const char* name;
    glm::vec3 origin, direction;
    float reach;
  };
  // The wall's front face stands straight ahead at z = 4.5, so an empty result comes from the bad
  // value and not from an empty scene.
  const Row misses[] = {
      {"no direction", {0, 0, 0}, {0, 0, 0}, kInf},          {"direction not a number", {0, 0, 0}, {nan, 0, 1}, kInf},
      {"infinite direction", {0, 0, 0}, {0, 0, kInf}, kInf}, {"origin not a number", {nan, 0, 0}, {0, 0, 1}, kInf},
      {"infinite origin", {0, 0, -kInf}, {0, 0, 1}, kInf},   {"reach of zero", {0, 0, 0}, {0, 0, 1}, 0.0f},
      {"reach not a number", {0, 0, 0}, {0, 0, 1}, nan},     {"negative reach", {0, 0, 0}, {0, 0, 1}, -1.0f},
  };
  for (const Row& row : misses) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(Physics::Raycast(row.origin, row.direction, row.reach).has_value());
  }
  // The square of 1e30 does not fit a float, so a length worked out the plain way would be
  // infinite. The direction must be accepted all the same.
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1e30f}, kInf).has_value()) << "a long direction is still one";

  // Far from the origin, larger than the grid, and a point: each is found where it is.
  GameObject* far = GameObject::Create("far");
  far->transform()->SetPosition({1e7f, 0, -1e7f});
  far->AddComponent<BoxCollider>()->SetSize({10, 10, 10});
  GameObject* sea = GameObject::Create("sea");
  sea->transform()->SetPosition({0, -100, 0});
  sea->AddComponent<BoxCollider>()->SetSize({1e10f, 1, 1e10f});
  // The far box's top is at y = 5, hence 95 below a start at y = 100.
  const auto farHit = Physics::Raycast({1e7f, 100, -1e7f}, {0, -1, 0});
  ASSERT_TRUE(farHit.has_value());
  EXPECT_EQ(farHit->collider->gameObject(), far);
  EXPECT_NEAR(farHit->distance, 95.0f, 1.0f);  // a float at 1e7 is good to a metre
  // Here only the sea lies below. Its top is at -100 + 0.5, so the ray travels 99.5.
  const auto seaHit = Physics::Raycast({3e6f, 0, 0}, {0, -1, 0});
  ASSERT_TRUE(seaHit.has_value());
  EXPECT_EQ(seaHit->collider->gameObject(), sea);
  EXPECT_NEAR(seaHit->distance, 99.5f, 1e-3f);
  // Across the whole scene, from the wall to the far box, in one long ray (clamped reach).
  const glm::vec3 from{1e7f - 2e4f, 0, -1e7f};
  // The start is 2e4 short of the far box's centre and the face is 5 nearer, so the hit lies about
  // 19,995 away.
  const auto across = Physics::Raycast(from, {1, 0, 0});
  ASSERT_TRUE(across.has_value());
  EXPECT_EQ(across->collider->gameObject(), far);
}

// A trigger callback that destroys scenery and builds new scenery, then casts: the ray sees both
// changes at once, and the next trigger pass and rays carry on.
TEST_F(HostileRayTest, ScenerySwappedInsideATriggerCallbackIsSeenByTheNextRay) {
  struct Swapper : Component {
    Ref<GameObject> doomed, doomedNow;
    std::optional<RaycastHit> afterDestroy, afterBuild;
    void OnTriggerEnter(Collider& /*other*/) override {
      Destroy(doomed.get());
      DestroyImmediate(doomedNow.get());
      // One slab went through Destroy and the other through DestroyImmediate; neither may be hit
      // any more, and nothing has replaced them yet.
      afterDestroy = Physics::Raycast({0, 10, 0}, {0, -1, 0});
      GameObject* fresh = GameObject::Create("fresh");
      fresh->transform()->SetPosition({0, 2, 0});
      fresh->AddComponent<BoxCollider>();
      afterBuild = Physics::Raycast({0, 10, 0}, {0, -1, 0});
    }
  };
  GameObject* zone = GameObject::Create("zone");
  zone->transform()->SetPosition({20, 0, 0});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->SetIsTrigger(true);
  auto* swapper = zone->AddComponent<Swapper>();
  for (const float y : {5.0f, 4.0f}) {
    GameObject* slab = GameObject::Create("slab");
    slab->transform()->SetPosition({0, y, 0});
    // The upper slab's top is at 5 + 0.25, which gives the 4.75 expected from y = 10 before the
    // swap.
    slab->AddComponent<BoxCollider>()->SetSize({3, 0.5f, 3});
    (y == 5.0f ? swapper->doomed : swapper->doomedNow) = slab;
  }
  GameObject* mover = GameObject::Create("mover");
  // The zone reaches from x = 19.5 to 20.5, so the mover is inside from the start, and its body
  // lets the pair report in the first step.
  mover->transform()->SetPosition({20.2f, 0, 0});
  mover->AddComponent<SphereCollider>()->SetRadius(0.3f);
  mover->AddComponent<Rigidbody>()->isKinematic = true;
  const auto before = Physics::Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(before.has_value());
  EXPECT_NEAR(before->distance, 4.75f, 1e-4f);

  Step(1, 0.02f);
  ASSERT_TRUE(swapper->afterBuild.has_value());
  EXPECT_FALSE(swapper->afterDestroy.has_value());
  EXPECT_EQ(swapper->afterBuild->collider->gameObject()->name, "fresh");
  // The new box stands at y = 2 with its top at 2.5, which is 7.5 below the start of the ray.
  EXPECT_NEAR(swapper->afterBuild->distance, 7.5f, 1e-4f);
  Step(2, 0.02f);
  const auto later = Physics::Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(later.has_value());
  EXPECT_EQ(later->collider->gameObject()->name, "fresh");
}

}  // namespace

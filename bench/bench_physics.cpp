// Physics costs: a fixed step over a scene of static scenery and falling bodies, the trigger pass
// (beside a naive loop testing every body against every trigger), a ray cast as the scenery grows,
// and the twins of the peer's physics workloads (bench/peer/godot/workloads/triggers.gd, rays.gd),
// which `make bench-peer` runs side by side.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/peer/peer_scene.h"
#include "engine/log.h"
#include "engine/physics/overlap.h"
#include "engine/physics/physics.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_service.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"

namespace {

using namespace engine;

void StaticBoxes(int count) {
  for (int i = 0; i < count; ++i) {
    GameObject* go = GameObject::Create("box");
    const int row = i / 40;
    go->transform()->SetPosition({static_cast<float>(i % 40) * 3.0f, 0.0f, static_cast<float>(row) * 3.0f});
    go->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
  }
}

void BM_FixedStep_1000StaticBoxes_100DynamicSpheres(benchmark::State& state) {
  Engine engine;
  StaticBoxes(1000);
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("ball");
    const int layer = i / 10;
    go->transform()->SetPosition({static_cast<float>(i % 10) * 3.0f, 2.0f + static_cast<float>(layer), 0.0f});
    go->AddComponent<SphereCollider>()->SetRadius(0.4f);
    go->AddComponent<Rigidbody>();
  }
  auto& physics = engine.Service<PhysicsService>();
  physics.FixedStep();
  for (auto _ : state) physics.FixedStep();
}
BENCHMARK(BM_FixedStep_1000StaticBoxes_100DynamicSpheres)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass_200Triggers(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 200; ++i) {
    const int row = i / 20;
    const glm::vec3 at{static_cast<float>(i % 20) * 4.0f, 0.0f, static_cast<float>(row) * 4.0f};
    GameObject* zone = GameObject::Create("zone");
    zone->transform()->SetPosition(at);
    auto* box = zone->AddComponent<BoxCollider>();
    box->SetSize({2.0f, 2.0f, 2.0f});
    box->SetIsTrigger(true);
    // Every other zone has a kinematic body inside it.
    if (i % 2 == 0) {
      GameObject* visitor = GameObject::Create("visitor");
      visitor->transform()->SetPosition(at + glm::vec3(0.5f, 0.0f, 0.0f));
      visitor->AddComponent<SphereCollider>()->SetRadius(0.5f);
      visitor->AddComponent<Rigidbody>()->isKinematic = true;
    }
  }
  auto& physics = engine.Service<PhysicsService>();
  physics.FixedStep();
  for (auto _ : state) physics.UpdateTriggers();
  state.counters["pairs"] = static_cast<double>(physics.triggerPairCount());
}
BENCHMARK(BM_TriggerPass_200Triggers)->Unit(benchmark::kMicrosecond);

// One ray per iteration over `state.range(0)` static boxes, its start sweeping along +X from `start`
// up to `sweep` metres; `beforeEach(x)` runs before each cast.
template <class BeforeEach>
void SweepRays(benchmark::State& state, const glm::vec3& start, const glm::vec3& direction, float reach, float sweep,
               BeforeEach beforeEach) {
  Engine engine;
  StaticBoxes(static_cast<int>(state.range(0)));
  auto& physics = engine.Service<PhysicsService>();
  beforeEach(0.0f);
  physics.FixedStep();
  float x = 0.0f;
  long long hits = 0;
  for (auto _ : state) {
    x = x > sweep ? 0.0f : x + 0.7f;
    beforeEach(x);
    if (physics.Raycast(start + glm::vec3(x, 0.0f, 0.0f), direction, reach, ~0)) ++hits;
  }
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// One ray as the static scenery grows: its cost must not follow the scene's size. The rays sweep
// the second row of boxes, which every size has, so they hit as often at every size.
void BM_Raycast_StaticBoxes(benchmark::State& state) {
  SweepRays(state, {0.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 100.0f, [](float) {});
}
BENCHMARK(BM_Raycast_StaticBoxes)->Arg(100)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same, slanting down along the second row at a low angle, so a ray passes over several boxes
// before it lands on one, in a stretch of scenery that every size has.
void BM_Raycast_StaticBoxes_Slanting(benchmark::State& state) {
  SweepRays(state, {0.0f, 1.5f, 2.6f}, glm::normalize(glm::vec3(1.0f, -0.08f, 0.02f)), 40.0f, 60.0f, [](float) {});
}
BENCHMARK(BM_Raycast_StaticBoxes_Slanting)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Scenery moved by code between rays (a door, a lift): each move costs the collider's own update,
// not a rebuild of the scenery.
void BM_Raycast_AfterMovingOneStaticBox(benchmark::State& state) {
  GameObject* door = nullptr;
  SweepRays(state, {0.0f, 5.0f, 3.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, 100.0f, [&door](float x) {
    if (door == nullptr) {
      door = GameObject::Create("door");
      door->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
    }
    door->transform()->SetPosition({x, 2.0f, 3.0f});
  });
}
BENCHMARK(BM_Raycast_AfterMovingOneStaticBox)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building the scenery and the first step over it: the cost per box must stay flat as the scene
// grows (a city of tens of thousands of boxes loads in linear time).
void BM_SceneryArrives(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    Engine engine;
    StaticBoxes(count);
    engine.Service<PhysicsService>().FixedStep();
  }
  state.counters["boxes_per_s"] =
      benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SceneryArrives)->Arg(1000)->Arg(10000)->Arg(40000)->Iterations(3)->Unit(benchmark::kMillisecond);

// --- the peer's trigger scene -----------------------------------------------------------------

using namespace peer_twin;

class EnterCounter : public Component {
 public:
  static inline long long entered = 0;
  void OnTriggerEnter(Collider& /*other*/) override { ++entered; }
};

// Moves every body along +X each fixed step, then casts its rays straight down through them.
class Crossing : public Component {
 public:
  std::vector<Transform*> bodies;
  int rays = 0;
  long long hits = 0;

  void FixedUpdate() override {
    const float span = static_cast<float>(kColumns) * kSpacing;
    for (Transform* t : bodies) {
      glm::vec3 p = t->position();
      p.x += kSpeed * kFrame;
      if (p.x >= span) p.x -= span;
      t->SetPosition(p);
    }
    const glm::vec3 up(0.0f, 10.0f, 0.0f);
    for (int i = 0; i < rays; ++i) {
      const glm::vec3 p = bodies[static_cast<std::size_t>(i % kBodies)]->position();
      if (Physics::Raycast(p + up, -up, 20.0f)) ++hits;
    }
  }
};

struct TriggerScene {
  std::vector<Collider*> triggers;
  std::vector<Collider*> bodies;
  Crossing* crossing = nullptr;
};

TriggerScene BuildTriggerScene(int triggers, int rays) {
  TriggerScene scene;
  const int rows = (triggers + kColumns - 1) / kColumns;
  for (int i = 0; i < triggers; ++i) {
    GameObject* zone = GameObject::Create("zone");
    const int row = i / kColumns;
    zone->transform()->SetPosition(
        {static_cast<float>(i % kColumns) * kSpacing, 0.0f, static_cast<float>(row) * kSpacing});
    auto* sphere = zone->AddComponent<SphereCollider>();
    sphere->SetRadius(kTriggerRadius);
    sphere->SetIsTrigger(true);
    zone->AddComponent<EnterCounter>();
    scene.triggers.push_back(sphere);
  }
  scene.crossing = GameObject::Create("crossing")->AddComponent<Crossing>();
  scene.crossing->rays = rays;
  const int perRow = (kBodies + rows - 1) / rows;
  for (int k = 0; k < kBodies; ++k) {
    GameObject* body = GameObject::Create("body");
    const int column = k / rows;
    body->transform()->SetPosition(
        {static_cast<float>(column) * (static_cast<float>(kColumns) * kSpacing / static_cast<float>(perRow)), 0.0f,
         static_cast<float>(k % rows) * kSpacing});
    auto* sphere = body->AddComponent<SphereCollider>();
    sphere->SetRadius(kBodyRadius);
    auto* rb = body->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    scene.crossing->bodies.push_back(body->transform());
    scene.bodies.push_back(sphere);
  }
  return scene;
}

void RunTriggerTwin(benchmark::State& state, int rays) {
  Log::SetEchoToStderr(false);
  Engine engine;
  EnterCounter::entered = 0;
  const TriggerScene scene = BuildTriggerScene(static_cast<int>(state.range(0)), rays);
  RunFrames(state, engine);
  state.counters["entered"] = static_cast<double>(EnterCounter::entered);
  state.counters["hits_per_frame"] =
      static_cast<double>(scene.crossing->hits) / static_cast<double>(state.iterations() + kWarmupFrames);
}

void BM_PeerTwin_Triggers(benchmark::State& state) { RunTriggerTwin(state, 0); }
BENCHMARK(BM_PeerTwin_Triggers)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PeerTwin_TriggersAndRays(benchmark::State& state) { RunTriggerTwin(state, 1000); }
BENCHMARK(BM_PeerTwin_TriggersAndRays)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The trigger pass alone on that scene, and what it must not be slower than: every body tested
// against every trigger.
void BM_TriggerPass_100Bodies(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine;
  BuildTriggerScene(static_cast<int>(state.range(0)), 0);
  for (int i = 0; i < kWarmupFrames; ++i) engine.Step(kFrame);
  auto& physics = engine.Service<PhysicsService>();
  for (auto _ : state) physics.UpdateTriggers();
  state.counters["pairs"] = static_cast<double>(physics.triggerPairCount());
}
BENCHMARK(BM_TriggerPass_100Bodies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TriggerNaiveLoop_100Bodies(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  Engine engine;
  const TriggerScene scene = BuildTriggerScene(static_cast<int>(state.range(0)), 0);
  for (int i = 0; i < kWarmupFrames; ++i) engine.Step(kFrame);
  struct Placed {
    ColliderShape shape;
    physics_detail::ShapePose pose;
  };
  auto place = [](const Collider* c) {
    const Transform* t = c->transform();
    const glm::quat q = t->rotation();
    return Placed{c->WorldShape(), {t->position() + q * c->WorldShape().center, q}};
  };
  std::size_t pairs = 0;
  for (auto _ : state) {
    std::vector<Placed> triggers, bodies;
    for (const Collider* c : scene.triggers) triggers.push_back(place(c));
    for (const Collider* c : scene.bodies) bodies.push_back(place(c));
    pairs = 0;
    for (const Placed& b : bodies) {
      for (const Placed& t : triggers) {
        if (physics_detail::Overlap(t.shape, t.pose, b.shape, b.pose).value_or(false)) ++pairs;
      }
    }
    benchmark::DoNotOptimize(pairs);
  }
  state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_TriggerNaiveLoop_100Bodies)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Physics costs: a fixed step over a scene of static scenery and falling bodies, the trigger pass,
// and a ray cast (which first brings code-moved transforms up to date).

#include <benchmark/benchmark.h>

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
    go->transform()->SetPosition({static_cast<float>(i % 40) * 3.0f, 0.0f, static_cast<float>(i / 40) * 3.0f});
    go->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 2.0f});
  }
}

void BM_FixedStep_1000StaticBoxes_100DynamicSpheres(benchmark::State& state) {
  Engine engine;
  StaticBoxes(1000);
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("ball");
    go->transform()->SetPosition({static_cast<float>(i % 10) * 3.0f, 2.0f + static_cast<float>(i / 10), 0.0f});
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
    const glm::vec3 at{static_cast<float>(i % 20) * 4.0f, 0.0f, static_cast<float>(i / 20) * 4.0f};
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

void BM_Raycast_1000StaticBoxes(benchmark::State& state) {
  Engine engine;
  StaticBoxes(1000);
  auto& physics = engine.Service<PhysicsService>();
  physics.FixedStep();
  float x = 0.0f;
  for (auto _ : state) {
    x = x > 100.0f ? 0.0f : x + 0.7f;
    benchmark::DoNotOptimize(physics.Raycast({x, 5.0f, 10.0f}, {0.0f, -1.0f, 0.0f}, 20.0f, ~0));
  }
}
BENCHMARK(BM_Raycast_1000StaticBoxes)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

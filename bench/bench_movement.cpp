// Movement packages at city scale: one frame of traffic, each car steering, looking ahead with a ray
// and driving its body. The per-car counter should stay flat as the traffic grows tenfold.

#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/traffic.h"

namespace {

using namespace engine;

void Ground() {
  for (int x = -3; x <= 3; ++x) {
    for (int z = -3; z <= 3; ++z) {
      GameObject* tile = GameObject::Create("Ground");
      tile->transform()->SetPosition({static_cast<float>(x) * 100.0f, -0.5f, static_cast<float>(z) * 100.0f});
      tile->AddComponent<BoxCollider>()->SetSize({100.0f, 1.0f, 100.0f});
    }
  }
}

// `cars` traffic cars spread over parallel looping lanes of ten cars each.
void BM_TrafficFrame(benchmark::State& state) {
  const int cars = static_cast<int>(state.range(0));
  Engine engine;
  Ground();
  for (int lane = 0; lane * 10 < cars; ++lane) {
    GameObject* go = GameObject::Create("Lane");
    const float x = -280.0f + static_cast<float>(lane % 56) * 10.0f;
    for (float z : {-250.0f, 250.0f}) GameObject::Create("W", go->transform())->transform()->SetPosition({x, 0.0f, z});
    auto* l = go->AddComponent<platform::vehicle_kit::TrafficLane>();
    for (int i = 0; i < 10 && lane * 10 + i < cars; ++i) {
      GameObject* car = platform::vehicle_kit::BuildTrafficCar(l, 0);
      car->transform()->SetPosition({x, 0.0f, -240.0f + static_cast<float>(i) * 45.0f});
    }
  }
  for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
  for (auto _ : state) engine.Step(1.0f / 50.0f);  // one fixed step a frame
  state.counters["ns_per_car"] = benchmark::Counter(
      static_cast<double>(cars), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficFrame)->Arg(20)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// The twins of the peer's dispatch workloads (bench/peer/godot/workloads), one engine frame per
// iteration; `make bench-peer` runs each beside its peer scene. The physics twins live in
// bench_physics.cpp.
//   BM_PeerTwin_Nodes/N     N objects with a trivial Update
//   BM_PeerTwin_Timers/N    N repeating calls every 0.1 s
//   BM_PeerTwin_Routines/N  N routines waiting 0.1 s in a loop

#include <benchmark/benchmark.h>

#include "bench/peer/peer_scene.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace {

using namespace engine;

class Ticker : public Component {
 public:
  int n = 0;
  void Update() override { ++n; }
};

class Counter : public Component {
 public:
  int n = 0;
  void Bump() { ++n; }
  Routine WaitLoop() {
    for (;;) {
      co_await WaitForSeconds(0.1f);
      ++n;
    }
  }
};

template <class Build>
void RunTwin(benchmark::State& state, Build build) {
  Log::SetEchoToStderr(false);
  Engine engine;
  const int n = static_cast<int>(state.range(0));
  Counter* first = nullptr;
  for (int i = 0; i < n; ++i) {
    Counter* c = build(GameObject::Create("item"));
    if (first == nullptr) first = c;
  }
  peer_twin::RunFrames(state, engine);
  if (first != nullptr) state.counters["first_count"] = first->n;
}

void BM_PeerTwin_Nodes(benchmark::State& state) {
  RunTwin(state, [](GameObject* go) {
    go->AddComponent<Ticker>();
    return static_cast<Counter*>(nullptr);
  });
}
BENCHMARK(BM_PeerTwin_Nodes)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_PeerTwin_Timers(benchmark::State& state) {
  RunTwin(state, [](GameObject* go) {
    auto* c = go->AddComponent<Counter>();
    c->InvokeRepeating(&Counter::Bump, 0.1f, 0.1f);
    return c;
  });
}
BENCHMARK(BM_PeerTwin_Timers)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_PeerTwin_Routines(benchmark::State& state) {
  RunTwin(state, [](GameObject* go) {
    auto* c = go->AddComponent<Counter>();
    c->StartCoroutine(c->WaitLoop());
    return c;
  });
}
BENCHMARK(BM_PeerTwin_Routines)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

// Raising events and ending subscriptions:
//   BM_EventInvokeMembers/N   one raise reaching N member functions of live components
//   BM_EventInvokeFunctions/N one raise reaching N functions without owner
//   BM_EventScopedChurn/N     N subscriptions made and ended by their scoped connections, on an event
//                             that keeps N others
// items_per_second counts subscribers reached (or subscriptions made and ended).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/engine.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace {

// Its own argument type, so nothing else in the engine instantiates the same event.
struct Ping {
  int value = 0;
};

class Hearer : public engine::Component {
 public:
  int heard = 0;
  void Hear(Ping p) { heard += p.value; }
};

int g_sink = 0;

void BM_EventInvokeMembers(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  engine::Event<Ping> event;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    event.Subscribe(engine::GameObject::Create("hearer")->AddComponent<Hearer>(), &Hearer::Hear);
  }
  for (auto _ : state) event.Invoke(Ping{1});
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventInvokeMembers)->Arg(1)->Arg(10)->Arg(100);

void BM_EventInvokeFunctions(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  engine::Event<Ping> event;
  std::vector<engine::ScopedConnection> held;
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    held.emplace_back(event.Subscribe([](Ping p) { g_sink += p.value; }));
  }
  for (auto _ : state) event.Invoke(Ping{1});
  benchmark::DoNotOptimize(g_sink);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventInvokeFunctions)->Arg(1)->Arg(10)->Arg(100);

void BM_EventScopedChurn(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  engine::Event<Ping> event;
  std::vector<engine::ScopedConnection> kept;
  for (std::int64_t i = 0; i < state.range(0); ++i) kept.emplace_back(event.Subscribe([](Ping) {}));
  std::vector<engine::ScopedConnection> churn(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    for (auto& c : churn) c = event.Subscribe([](Ping) {});
    for (auto& c : churn) c.Disconnect();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EventScopedChurn)->Arg(1)->Arg(10)->Arg(100);

}  // namespace

BENCHMARK_MAIN();

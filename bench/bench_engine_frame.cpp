// One frame of the engine against the bare C++ loop doing the same work, row by row:
//   BM_EngineUpdate/N   beside BM_BareUpdate/N    N components with a trivial Update (two types mixed)
//   BM_EngineRoutines/N beside BM_BareTimers/N    N routines waiting 0.1 s and waiting again
//   BM_EngineInvokes/N  beside BM_BareTimers/N    N repeating calls every 0.1 s
//   BM_EngineTeardown/N                           destroying N objects that each run a routine and a
//                                                 repeating call, then the frame that frees them and
//                                                 the one after it
//   BM_EngineDestructor/N                         the engine's destructor with those N objects alive
// Counters report ns per component (or routine, call, object) per frame. The timer rows use a
// component without Update, so they measure the scheduler alone.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

int g_sink = 0;

class Spinner : public engine::Component {
 public:
  int value = 0;
  void Update() override { value += 1; }
};

class Counter : public engine::Component {
 public:
  int value = 0;
  void Update() override { value += 2; }
};

// No Update, so only its routine or repeating call costs anything per frame.
class Timed : public engine::Component {
 public:
  int value = 0;
  engine::Routine Wait() {
    for (;;) {
      co_await engine::WaitForSeconds(0.1f);
      ++value;
    }
  }
  void Tick() { ++value; }
};

void ReportPerItem(benchmark::State& state, std::int64_t items) {
  state.counters["ns_per_item"] = benchmark::Counter(static_cast<double>(state.iterations() * items),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EngineUpdate(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  const auto n = state.range(0);
  for (std::int64_t i = 0; i < n; ++i) {
    engine::GameObject* go = engine::GameObject::Create("c");
    if (i % 2 == 0) {
      go->AddComponent<Spinner>();
    } else {
      go->AddComponent<Counter>();
    }
  }
  engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
  ReportPerItem(state, n);
}

struct BareBase {
  virtual ~BareBase() = default;
  virtual void Update() = 0;
};
struct BareSpinner : BareBase {
  int value = 0;
  void Update() override { value += 1; }
};
struct BareCounter : BareBase {
  int value = 0;
  void Update() override { value += 2; }
};

void BM_BareUpdate(benchmark::State& state) {
  const auto n = state.range(0);
  std::vector<std::unique_ptr<BareBase>> objects;
  for (std::int64_t i = 0; i < n; ++i) {
    if (i % 2 == 0) {
      objects.push_back(std::make_unique<BareSpinner>());
    } else {
      objects.push_back(std::make_unique<BareCounter>());
    }
  }
  for (auto _ : state) {
    for (auto& o : objects) o->Update();
    benchmark::ClobberMemory();
  }
  ReportPerItem(state, n);
}

void BM_EngineRoutines(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  const auto n = state.range(0);
  engine::GameObject* go = engine::GameObject::Create("routines");
  for (std::int64_t i = 0; i < n; ++i) {
    auto* c = go->AddComponent<Timed>();
    c->StartCoroutine(c->Wait());
  }
  for (auto _ : state) engine.Step(kFrame);
  ReportPerItem(state, n);
}

void BM_EngineInvokes(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  const auto n = state.range(0);
  engine::GameObject* go = engine::GameObject::Create("invokes");
  for (std::int64_t i = 0; i < n; ++i) {
    auto* c = go->AddComponent<Timed>();
    c->InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
  }
  for (auto _ : state) engine.Step(kFrame);
  ReportPerItem(state, n);
}

// The practical limit for timed waits: a list of countdown timers, re-armed when they expire.
void BM_BareTimers(benchmark::State& state) {
  const auto n = state.range(0);
  std::vector<float> remaining(static_cast<std::size_t>(n), 0.1f);
  for (auto _ : state) {
    for (float& r : remaining) {
      r -= kFrame;
      if (r <= 0.0f) {
        r += 0.1f;
        ++g_sink;
      }
    }
    benchmark::ClobberMemory();
  }
  ReportPerItem(state, n);
}

// N objects, each with a component running a routine and a repeating call.
std::vector<engine::GameObject*> MakeBusyObjects(std::int64_t n) {
  std::vector<engine::GameObject*> objects;
  objects.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    engine::GameObject* go = engine::GameObject::Create("busy");
    auto* c = go->AddComponent<Timed>();
    c->StartCoroutine(c->Wait());
    c->InvokeRepeating(&Timed::Tick, 0.1f, 0.1f);
    objects.push_back(go);
  }
  return objects;
}

void BM_EngineTeardown(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  engine::Engine engine;
  const auto n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    const std::vector<engine::GameObject*> objects = MakeBusyObjects(n);
    engine.Step(kFrame);
    state.ResumeTiming();
    for (engine::GameObject* go : objects) engine::Destroy(go);
    engine.Step(kFrame);
    engine.Step(kFrame);  // what the freeing frame leaves to the next one is part of the cost
  }
  ReportPerItem(state, n);
}

void BM_EngineDestructor(benchmark::State& state) {
  engine::Log::SetEchoToStderr(false);
  const auto n = state.range(0);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<engine::Engine>();
    MakeBusyObjects(n);
    engine->Step(kFrame);
    state.ResumeTiming();
    engine.reset();
  }
  ReportPerItem(state, n);
}

}  // namespace

BENCHMARK(BM_EngineUpdate)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BareUpdate)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineRoutines)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineInvokes)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_BareTimers)->Arg(1000)->Arg(10000)->Arg(100000);
BENCHMARK(BM_EngineTeardown)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EngineDestructor)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

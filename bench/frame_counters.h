#pragma once
// What the frame benches report beside the wall time: frames a second, processor time of all
// threads (the software rasteriser's included) and what the renderer drew in the last frame.

#include <algorithm>
#include <ctime>

#include <benchmark/benchmark.h>

#include "engine/render/renderer.h"

namespace bench {

inline double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline void SetFrameCounters(benchmark::State& state, double cpuSpent, const engine::RenderStats& stats) {
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  // All threads: on a loaded machine this moves less than the wall time.
  state.counters["cpu_ms"] =
      1000.0 * cpuSpent / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["draws"] = stats.drawCalls + stats.uiDrawCalls;
  state.counters["drawn"] = stats.meshesDrawn;
  state.counters["tris"] = stats.triangles;
}

}  // namespace bench

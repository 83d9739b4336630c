#pragma once
// The clock, random streams and pending work shared by every simulated ad network.
//
// Everything runs in unscaled time, so ads keep loading while the game is paused (time scale 0.01) or
// behind the consent dialogue (0.001). Pending work is run by an engine service in EarlyFrame, so an
// SDK's notifications always arrive on the main thread during Engine::Step, never inside the call
// that asked for them.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ads/ad_network_sim.h"

namespace platform::ads {

using TaskId = std::uint64_t;  // 0 is "no task"

// Unscaled seconds since the engine started.
[[nodiscard]] double Now();

// Runs `fn` in the EarlyFrame of a later frame once `delay` unscaled seconds have passed. Work due in
// the same frame runs in the order it was asked for. Needs a live engine; without one it logs and
// drops the work.
TaskId After(float delay, std::function<void()> fn);
void Cancel(TaskId id);

// One draw in [0, 1) from the network's own stream; the same seed gives the same draws.
[[nodiscard]] double Draw(Network network);

struct LoadResult {
  bool filled = false;
  std::string failure;    // the network's error text when not filled
  double loadedAt = 0.0;  // Now() when the load completed
  float validFor = 0.0f;
};

// Starts one load: the fill is drawn now (so results depend only on the order of loads), the load is
// counted, and `done` runs after the format's load delay.
TaskId StartLoad(Network network, AdFormat format, std::function<void(const LoadResult&)> done);

// Whether an ad loaded at `loadedAt` that stays valid `validFor` seconds is still usable.
[[nodiscard]] bool StillValid(double loadedAt, float validFor);

// Read-only counters for tests; the game never reads these.
struct SimProbe {
  [[nodiscard]] static int LoadCount(Network network, AdFormat format);  // loads started
  [[nodiscard]] static int PendingTasks();                               // work not yet run
};

}  // namespace platform::ads

#pragma once
// Internal to platform/ads: the process-wide part of the simulation (behaviour, random streams,
// counters). Reset between tests through engine::ResetRegistry.

#include <array>
#include <optional>
#include <string>

#include "platform/ads/ad_network_sim.h"
#include "platform/ads/sim_random.h"

namespace platform::ads::detail {

struct SimState {
  std::string configPath;
  std::optional<SimConfig> config;  // empty until first use
  std::array<SimRandom, kNetworkCount> streams;
  std::array<std::array<int, kFormatCount>, kNetworkCount> loadCounts{};

  const SimConfig& Loaded();
  void RestartStreams();
  void Reset();
};

SimState& State();

}  // namespace platform::ads::detail

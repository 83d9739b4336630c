#pragma once
// Shared set-up for the simulated ad-network tests: a fresh engine and a behaviour given in code, so
// no test depends on the shipped resource's numbers.

#include <functional>

#include "platform/ads/ad_display.h"
#include "platform/ads/ad_network_sim.h"
#include "platform/ads/ad_sim_runtime.h"
#include "tests/common/engine_test.h"

namespace ads_test {

class AdSimTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    config_ = platform::ads::DefaultConfig();
    config_.seed = 42;
    for (auto& n : config_.networks) {
      n.initDelay = 0.1f;
      for (auto& f : n.formats) f.loadDelay = 0.5f;
    }
    platform::ads::SetConfig(config_);
  }

  // Changes the behaviour of one network and applies it.
  void Tune(platform::ads::Network network, const std::function<void(platform::ads::NetworkBehaviour&)>& change) {
    change(config_.network(network));
    platform::ads::SetConfig(config_);
  }
  void TuneFormat(platform::ads::Network network, platform::ads::AdFormat format,
                  const std::function<void(platform::ads::FormatBehaviour&)>& change) {
    change(config_.network(network).format(format));
    platform::ads::SetConfig(config_);
  }

  // One second of frames, enough for any load of the default behaviour above.
  void Settle() { StepSeconds(1.0f); }

  platform::ads::SimConfig config_;
};

}  // namespace ads_test

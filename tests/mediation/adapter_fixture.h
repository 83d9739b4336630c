#pragma once
// Set-up shared by the network adapter tests: ids for every network on the test store, the stored
// consent, the behaviour of one network changed in code, and the rewarded completions the mediator
// passes on, in order.

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/event.h"
#include "engine/player_prefs.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_network_sim.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {

using platform::ads::AdFormat;
using platform::ads::Network;
using platform::ads::RewardedOutcome;

class AdapterTest : public MediationTest {
 protected:
  void SetUp() override {
    MediationTest::SetUp();
    config_ = platform::ads::DefaultConfig();
    watchCompletions_ =
        Coinwell::OnRewardedVideoCompleted.Subscribe([this](PlacementNames p) { completions.push_back(p); });
  }

  // Records for the seven networks on the current (Google) store.
  static void GiveIds() {
    CWSettings& s = Settings();
    s.AdColony_Google = AdColonyIDs("ac-app", "ac-inter-zone", "ac-reward-zone");
    s.AppLovin_Google = AppLovinIDs("al-sdk-key");
    s.InMobi_Google = InMobiIDs("im-account", "im-banner", "im-inter", "im-rewarded");
    s.IronSource_Google = IronSourceIDs("is-app-key");
    s.Leadbolt_Google = LeadboltIDs("lb-api-key");
    s.ZentroAds_Google = ZentroAdsIDs("za-game");
    s.Vungle_Google = VungleIDs("vg-app", "vg-inter", "vg-rewarded");
  }
  static void SetConsent(bool given) { engine::PlayerPrefs::SetInt("ConsentGiven", given ? 1 : 0); }

  void Tune(Network network, const std::function<void(platform::ads::NetworkBehaviour&)>& change) {
    change(config_.network(network));
    platform::ads::SetConfig(config_);
  }
  void TuneFormat(Network network, AdFormat format,
                  const std::function<void(platform::ads::FormatBehaviour&)>& change) {
    change(config_.network(network).format(format));
    platform::ads::SetConfig(config_);
  }
  void SetRewardedOutcome(Network network, RewardedOutcome outcome, bool rewardFlag) {
    TuneFormat(network, AdFormat::Rewarded, [&](platform::ads::FormatBehaviour& f) {
      f.outcome = outcome;
      f.rewardFlag = rewardFlag;
    });
  }

  // Starts the mediator and lets every first load finish.
  Coinwell* StartLoaded() {
    mediator = StartMediator();
    StepSeconds(1.5f);
    return mediator;
  }
  // The player closes the ad on top; its notifications arrive over the next frames.
  void CloseAd() {
    ASSERT_TRUE(platform::ads::CloseShownAd());
    StepSeconds(0.1f);
  }

  platform::ads::SimConfig config_;
  Coinwell* mediator = nullptr;
  std::vector<PlacementNames> completions;
  engine::ScopedConnection watchCompletions_;
};

// One row of a rewarded-video table: what the network reports on close, and how many completions the
// mediator must pass on for it.
struct RewardCase {
  const char* name;
  RewardedOutcome outcome;
  bool rewardFlag;
  std::size_t completions;
};
inline void PrintTo(const RewardCase& c, std::ostream* os) { *os << c.name; }
inline std::string RewardCaseName(const testing::TestParamInfo<RewardCase>& info) { return info.param.name; }

}  // namespace mediation_test

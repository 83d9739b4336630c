/*
 * Drives the simulated AdColony SDK through its static calls and records its events as short
 * strings. The order is fixed: Configure, wait for the zones, request an ad, wait for it to load,
 * show it, close it. Each answer arrives in a later frame, so the tests settle or step before they
 * read the log. The log's order is part of what is checked, since a game relies on a reward coming
 * before the close.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ads/adcolony_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::adcolony;

namespace {

// Records what the SDK tells the game, the way an adapter component would listen.
class Listener : public engine::Component {
 public:
  std::vector<std::string> log;
  std::vector<InterstitialAd> loaded;
  // Subscribes as soon as the component is added, so the log also holds the answer to the first
  // Configure call.
  void Awake() override {
    AdsEvents& e = Ads::Events();
    e.onConfigurationCompleted.Subscribe(this, &Listener::Configured);
    e.onRequestInterstitial.Subscribe(this, &Listener::Loaded);
    e.onOpened.Subscribe(this, &Listener::Opened);
    e.onExpiring.Subscribe(this, &Listener::Expiring);
    e.onRewardGranted.Subscribe(this, &Listener::Reward);
    e.onClosed.Subscribe(this, &Listener::Closed);
  }
  void Configured(const std::vector<Zone>& zones) { log.push_back("configured:" + std::to_string(zones.size())); }
  void Loaded(const InterstitialAd& ad) {
    loaded.push_back(ad);
    log.push_back("loaded:" + ad.zoneId);
  }
  void Opened(const InterstitialAd& ad) { log.push_back("opened:" + ad.zoneId); }
  void Expiring(const InterstitialAd& ad) { log.push_back("expiring:" + ad.zoneId); }
  // Only the zone and the success flag go into the log; the unnamed arguments are ignored.
  void Reward(const std::string& zone, bool success, const std::string&, int) {
    log.push_back("reward:" + zone + (success ? ":success" : ":failure"));
  }
  void Closed(const InterstitialAd& ad) { log.push_back("closed:" + ad.zoneId); }
};

class AdColonySdkTest : public ads_test::AdSimTest {
 protected:
  void SetUp() override {
    AdSimTest::SetUp();
    listener_ = engine::GameObject::Create("Coinwell")->AddComponent<Listener>();
  }
  // Settles before returning, so the configuration has been answered, with zones or without, when
  // the caller goes on. The first zone is for interstitials and the second for rewarded videos.
  void Configure() {
    AppOptions options;
    options.gdprRequired = true;
    options.gdprConsentString = "1";
    Ads::Configure("app-id", options, {"zone-inter", "zone-reward"});
    Settle();
  }
  Listener* listener_ = nullptr;
};

// A request counts as ignored in three situations: before any configuration, after a failed one,
// and for a zone that was not configured. The first two make 2 and the unknown zone makes 3. A
// failed configuration is still answered, with an empty list of zones.
TEST_F(AdColonySdkTest, ConfigurationAnswersWithZonesOrFailsAndGatesRequests) {
  Tune(Network::AdColony, [](NetworkBehaviour& n) { n.configurationFails = true; });
  Ads::RequestInterstitialAd("zone-inter");
  Configure();
  Ads::RequestInterstitialAd("zone-inter");
  Settle();
  EXPECT_EQ(listener_->log, std::vector<std::string>{"configured:0"});
  EXPECT_EQ(GetProbe().ignoredRequests, 2);

  Tune(Network::AdColony, [](NetworkBehaviour& n) { n.configurationFails = false; });
  Configure();
  // The failed attempt counts as well, and a second call is accepted after it.
  EXPECT_EQ(GetProbe().configureCalls, 2);
  EXPECT_EQ(GetProbe().options.gdprConsentString, "1");
  EXPECT_TRUE(GetProbe().options.gdprRequired);
  Ads::RequestInterstitialAd("zone-inter");
  Ads::RequestInterstitialAd("zone-unknown");
  Settle();
  EXPECT_EQ(listener_->log, (std::vector<std::string>{"configured:0", "configured:2", "loaded:zone-inter"}));
  EXPECT_EQ(GetProbe().ignoredRequests, 3);
}

// Roles go by the place in the list given: the first zone serves interstitials, every later one
// rewarded videos, and an empty id keeps its place.
TEST_F(AdColonySdkTest, ZoneRolesGoByPlaceEvenWhenAnIdIsEmpty) {
  // In the "only rewarded" case the empty id is not reported as a zone, yet it takes the first
  // place, so "zr" comes second and is rewarded. Dropping empty ids before assigning roles would
  // turn it into an interstitial.
  struct Case {
    const char* name;
    std::vector<std::string> given;
    std::vector<std::string> expected;  // "id:rewarded" or "id:interstitial"
  };
  const Case cases[] = {
      {"both", {"zi", "zr"}, {"zi:interstitial", "zr:rewarded"}},
      {"only rewarded", {"", "zr"}, {"zr:rewarded"}},
      {"only interstitial", {"zi"}, {"zi:interstitial"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> seen;
    engine::ScopedConnection watching =
        Ads::Events().onConfigurationCompleted.Subscribe([&seen](const std::vector<Zone>& zones) {
          for (const Zone& z : zones) seen.push_back(z.identifier + (z.isRewarded ? ":rewarded" : ":interstitial"));
        });
    Ads::Configure("app-id", AppOptions{}, c.given);
    Settle();
    // The handler holds a reference to this pass's list, so it is detached before the list goes
    // away and before the next case configures again.
    watching.Disconnect();
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(AdColonySdkTest, LoadedAdExpiresUnlessShownAndShownAdOpens) {
  TuneFormat(Network::AdColony, AdFormat::Interstitial, [](FormatBehaviour& f) { f.validFor = 30.0f; });
  Configure();
  Ads::RequestInterstitialAd("zone-inter");
  Settle();
  ASSERT_EQ(listener_->loaded.size(), 1u);
  // The ad loaded during Settle(), so by the end of this step it is older than its 30 seconds.
  StepSeconds(30.0f);
  EXPECT_EQ(listener_->log.back(), "expiring:zone-inter");
  EXPECT_FALSE(Ads::ShowAd(listener_->loaded[0])) << "an expired ad no longer shows";

  Ads::RequestInterstitialAd("zone-inter");
  Settle();
  ASSERT_EQ(listener_->loaded.size(), 2u);
  // A new load gets a new id even in the same zone, so the expired ad cannot be mistaken for the
  // fresh one.
  EXPECT_NE(listener_->loaded[1].id, listener_->loaded[0].id);
  ASSERT_TRUE(Ads::ShowAd(listener_->loaded[1]));
  Step();
  EXPECT_EQ(listener_->log.back(), "opened:zone-inter");
  // Longer than the 30 seconds of validity: showing an ad has to stop its expiry.
  StepSeconds(40.0f);
  EXPECT_EQ(listener_->log.back(), "opened:zone-inter") << "an ad on screen does not expire";
  CloseShownAd();
  Step();
  EXPECT_EQ(listener_->log.back(), "closed:zone-inter");
}

// A finished video always reports a reward event, and the flag decides whether it says success or
// failure. A skipped one closes without a reward event. A failed one is accepted by ShowAd but
// puts nothing on screen and sends no events.
TEST_F(AdColonySdkTest, RewardedOutcomesOnClose) {
  struct Case {
    RewardedOutcome outcome;
    bool rewardFlag;
    std::vector<std::string> afterShow;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, {"opened:zone-reward", "reward:zone-reward:success", "closed:zone-reward"}},
      {RewardedOutcome::Finished, false, {"opened:zone-reward", "reward:zone-reward:failure", "closed:zone-reward"}},
      {RewardedOutcome::Skipped, true, {"opened:zone-reward", "closed:zone-reward"}},
      {RewardedOutcome::Failed, true, {}},
  };
  Configure();
  for (const Case& c : cases) {
    // Changing the behaviour does not undo the configuration, so one Configure() before the loop
    // serves all the cases.
    TuneFormat(Network::AdColony, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.rewardFlag = c.rewardFlag;
    });
    listener_->loaded.clear();
    Ads::RequestInterstitialAd("zone-reward");
    Settle();
    ASSERT_EQ(listener_->loaded.size(), 1u);
    // Drops the "loaded" entry, so the log holds just what follows the show.
    listener_->log.clear();
    ASSERT_TRUE(Ads::ShowAd(listener_->loaded[0]));
    Step();
    EXPECT_EQ(TopShownAd().has_value(), c.outcome != RewardedOutcome::Failed);
    // In the failed case there is nothing to close, so the result is not checked.
    CloseShownAd();
    Step(2);
    EXPECT_EQ(listener_->log, c.afterShow) << ToString(c.outcome) << " flag " << c.rewardFlag;
  }
}

}  // namespace

/*
 * Tests the simulated Leadbolt SDK, which caches and shows ads by location name. Its events reach
 * subscribers only through a bridge object in the scene, instantiated from a registered prefab. A
 * test starts a session, caches a location, shows it with LoadModule and settles before comparing
 * the log; a shown reward location caches itself again, which the outcome table depends on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/resources.h"
#include "platform/ads/leadbolt_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::leadbolt;

namespace {

class LeadboltSdkTest : public ads_test::AdSimTest {
 protected:
  void SetUp() override {
    AdSimTest::SetUp();
    LeadboltEvents& e = Leadbolt::Events();
    subscriptions_.emplace_back(
        e.onModuleCached.Subscribe([this](const std::string& l) { log_.push_back("cached:" + l); }));
    subscriptions_.emplace_back(e.onModuleFailed.Subscribe(
        [this](const std::string& l, const std::string& err, bool) { log_.push_back("failed:" + l + ":" + err); }));
    // The reward location is itself called "reward", so "closed:reward" means closed without a
    // reward and "closed:reward:reward" means closed with one.
    subscriptions_.emplace_back(e.onModuleClosed.Subscribe(
        [this](const std::string& l, bool reward) { log_.push_back("closed:" + l + (reward ? ":reward" : "")); }));
  }
  // Puts the bridge in place before the session starts. It returns void because ASSERT_NE can only
  // be used in such a function.
  void StartWithBridge() {
    RegisterBridgePrefab();
    ASSERT_NE(engine::Resources::Instantiate(kBridgeResource, engine::GameObject::Create("Coinwell")->transform()),
              nullptr);
    Leadbolt::StartSession("api-key", true);
  }
  std::vector<std::string> log_;
  std::vector<engine::ScopedConnection> subscriptions_;
};

TEST_F(LeadboltSdkTest, LocationsCacheThroughTheBridgeOnly) {
  Leadbolt::StartSession("api-key", true);
  TuneFormat(Network::Leadbolt, AdFormat::Interstitial, [](FormatBehaviour& f) {
    f.fill = 0.0f;
    f.failure = "No Ads";
  });
  Leadbolt::LoadModuleToCache(kLocationInApp);
  Settle();
  EXPECT_TRUE(log_.empty()) << "no bridge, no notifications";
  // The failed load is reported all the same, but without a bridge it is only counted.
  EXPECT_EQ(GetProbe().lostNotifications, 1);

  RegisterBridgePrefab();
  engine::Resources::Instantiate(kBridgeResource);
  Leadbolt::LoadModuleToCache(kLocationInApp);
  // Only the interstitial format was tuned to have no fill. The reward location uses the rewarded
  // format, so one Settle yields a failure and a success.
  Leadbolt::LoadModuleToCache(kLocationReward);
  Settle();
  EXPECT_EQ(log_, (std::vector<std::string>{"failed:inapp:No Ads", "cached:reward"}));
  EXPECT_FALSE(Leadbolt::IsAdReady(kLocationInApp));
  EXPECT_TRUE(Leadbolt::IsAdReady(kLocationReward));
  EXPECT_EQ(GetProbe().apiKey, "api-key");
}

TEST_F(LeadboltSdkTest, ClosedRewardCarriesTheFlagAndTheLocationRecachesItself) {
  // The reward suffix needs a finished video and the flag together. A failed video logs the tuned
  // text "broken" in place of a close, and the location is still cached again afterwards.
  struct Case {
    RewardedOutcome outcome;
    bool rewardFlag;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, {"closed:reward:reward", "cached:reward"}},
      {RewardedOutcome::Finished, false, {"closed:reward", "cached:reward"}},
      {RewardedOutcome::Skipped, true, {"closed:reward", "cached:reward"}},
      {RewardedOutcome::Failed, true, {"failed:reward:broken", "cached:reward"}},
  };
  StartWithBridge();
  // The only explicit caching in this test; each later row uses the ad cached again during the row
  // before.
  Leadbolt::LoadModuleToCache(kLocationReward);
  Settle();
  for (const Case& c : cases) {
    TuneFormat(Network::Leadbolt, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.rewardFlag = c.rewardFlag;
      f.failure = "broken";
    });
    ASSERT_TRUE(Leadbolt::IsAdReady(kLocationReward));
    log_.clear();
    Leadbolt::LoadModule(kLocationReward);
    EXPECT_FALSE(Leadbolt::IsAdReady(kLocationReward));
    Step();
    CloseShownAd();
    // Must run long enough for the new caching to finish, since "cached:reward" ends every
    // expected list.
    Settle();
    EXPECT_EQ(log_, c.events) << ToString(c.outcome) << " flag " << c.rewardFlag;
  }
}

TEST_F(LeadboltSdkTest, ClosedInterstitialNeverCarriesAReward) {
  StartWithBridge();
  Leadbolt::LoadModuleToCache(kLocationInApp);
  Settle();
  // Shows the ad cached above; despite its name, this call is the one that puts it on screen.
  Leadbolt::LoadModule(kLocationInApp);
  ASSERT_TRUE(TopShownAd().has_value());
  EXPECT_EQ(TopShownAd()->format, AdFormat::Interstitial);
  CloseShownAd();
  Step(2);
  EXPECT_EQ(log_.back(), "closed:inapp");
}

}  // namespace

/*
 * Checks the simulated InMobi ads, which report through subscribable events on each ad object.
 * Watch turns those events into named log lines, and the tests step the simulation between a
 * request and the comparison. Covered are a banner that appears by itself once loaded, an
 * interstitial whose handle is dropped while it is on screen, and the conditions for completing a
 * reward action.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ads/inmobi_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::inmobi;

namespace {

class InMobiSdkTest : public ads_test::AdSimTest {
 protected:
  std::vector<std::string> log_;
  // Holds the connections for the length of the test; dropping one would end its subscription.
  std::vector<engine::ScopedConnection> subscriptions_;
  template <class Ad>
  void Watch(Ad& ad, const std::string& name) {
    // The name is captured by value because the handler outlives the argument passed to Watch.
    subscriptions_.emplace_back(ad.onAdLoadSucceeded.Subscribe([this, name] { log_.push_back(name + ":loaded"); }));
    subscriptions_.emplace_back(
        ad.onAdLoadFailed.Subscribe([this, name](const std::string& e) { log_.push_back(name + ":failed:" + e); }));
    // For Banner this branch is discarded at compile time, so that type does not need the two
    // display events.
    if constexpr (!std::is_same_v<Ad, Banner>) {
      subscriptions_.emplace_back(ad.onAdDisplayed.Subscribe([this, name] { log_.push_back(name + ":displayed"); }));
      subscriptions_.emplace_back(ad.onAdDismissed.Subscribe([this, name] { log_.push_back(name + ":dismissed"); }));
    }
  }
};

TEST_F(InMobiSdkTest, BannerShowsItselfOnLoadAndReportsTheErrorText) {
  InMobiSdk::Init("account");
  TuneFormat(Network::InMobi, AdFormat::Banner, [](FormatBehaviour& f) {
    f.fill = 0.0f;
    f.failure = "NO_FILL";
  });
  auto banner = Banner::Create("banner-id", 320, 50, AdPosition::BottomCenter);
  Watch(*banner, "banner");
  banner->Load();
  Settle();
  EXPECT_EQ(log_, std::vector<std::string>{"banner:failed:NO_FILL"});
  EXPECT_TRUE(ShownBanners().empty());

  TuneFormat(Network::InMobi, AdFormat::Banner, [](FormatBehaviour& f) { f.fill = 1.0f; });
  // The same object may load again after a failure. No show call follows, yet the banner is on
  // screen after Settle.
  banner->Load();
  Settle();
  EXPECT_EQ(log_.back(), "banner:loaded");
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(ShownBanners()[0].position, BannerPosition::Bottom);
  banner->Destroy();
  EXPECT_TRUE(ShownBanners().empty());
  EXPECT_EQ(GetProbe().accountId, "account");
  EXPECT_EQ(GetProbe().bannerWidth, 320);
}

TEST_F(InMobiSdkTest, ShownInterstitialStaysAliveAfterTheGameReplacesIt) {
  auto ad = InterstitialAd::Create("inter-id");
  Watch(*ad, "first");
  ad->Load();
  Settle();
  ASSERT_TRUE(ad->IsReady());
  ad->Show();
  EXPECT_FALSE(ad->IsReady());
  Step();
  EXPECT_EQ(log_.back(), "first:displayed");
  // Overwrites the test's only handle to the shown ad. The replacement is not watched, so
  // "first:dismissed" below can come only from the first ad, which must have been kept alive.
  ad = InterstitialAd::Create("inter-id");  // the game asks for the next one while this one shows
  ASSERT_TRUE(TopShownAd().has_value());
  CloseShownAd();
  Step(2);
  EXPECT_EQ(log_.back(), "first:dismissed");
}

TEST_F(InMobiSdkTest, RewardActionCompletesOnlyForAFinishedVideoWithTheReward) {
  // A reward needs both a finished video and the flag: Finished with false and Skipped with true
  // each give 0 rewards. Failed gives no reward but one display failure.
  struct Case {
    RewardedOutcome outcome;
    bool rewardFlag;
    int rewards;
    int displayFailures;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, 1, 0},
      {RewardedOutcome::Finished, false, 0, 0},
      {RewardedOutcome::Skipped, true, 0, 0},
      {RewardedOutcome::Failed, true, 0, 1},
  };
  for (const Case& c : cases) {
    TuneFormat(Network::InMobi, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.rewardFlag = c.rewardFlag;
    });
    auto ad = RewardedAd::Create("rv-id");
    int rewards = 0, failures = 0;
    // Declared after the counters and therefore destroyed before them, so no handler is left
    // holding a reference to a counter that is gone.
    const engine::ScopedConnection rewarded =
        ad->onAdRewardActionCompleted.Subscribe([&](const std::map<std::string, std::string>&) { ++rewards; });
    const engine::ScopedConnection failed = ad->onAdDisplayFailed.Subscribe([&] { ++failures; });
    ad->Load();
    Settle();
    ad->Show();
    Step();
    CloseShownAd();
    Step(2);
    EXPECT_EQ(rewards, c.rewards) << ToString(c.outcome) << " flag " << c.rewardFlag;
    EXPECT_EQ(failures, c.displayFailures) << ToString(c.outcome);
  }
}

}  // namespace

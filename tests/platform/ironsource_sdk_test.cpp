/*
 * Tests the simulated IronSource SDK, whose static calls report through one shared set of events.
 * Notifications get there only while a listener object, instantiated from a registered prefab, is
 * in the scene; without it they are counted as lost although the SDK's state still changes. The
 * fixture logs the events as short texts, and the tests add the listener, initialise, settle and
 * compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/resources.h"
#include "platform/ads/ironsource_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::ironsource;

namespace {

class IronSourceSdkTest : public ads_test::AdSimTest {
 protected:
  // Subscribing is not enough to receive anything: the log stays empty until a test also calls
  // AddListener.
  void SetUp() override {
    AdSimTest::SetUp();
    IronSourceEvents& e = IronSource::Events();
    subscriptions_.emplace_back(e.onBannerAdLoaded.Subscribe([this] { log_.push_back("banner:loaded"); }));
    subscriptions_.emplace_back(e.onBannerAdLoadFailed.Subscribe(
        [this](const IronSourceError& err) { log_.push_back("banner:failed:" + err.ToString()); }));
    subscriptions_.emplace_back(e.onInterstitialAdReady.Subscribe([this] { log_.push_back("inter:ready"); }));
    subscriptions_.emplace_back(e.onInterstitialAdClosed.Subscribe([this] { log_.push_back("inter:closed"); }));
    subscriptions_.emplace_back(e.onRewardedVideoAvailabilityChanged.Subscribe(
        [this](bool a) { log_.push_back(a ? "rv:available" : "rv:gone"); }));
    subscriptions_.emplace_back(e.onRewardedVideoAdRewarded.Subscribe(
        [this](const IronSourcePlacement& p) { log_.push_back("rv:rewarded:" + p.rewardName); }));
  }
  // Registers the prefab first, since instantiating looks it up by its resource name, and places
  // the listener under a parent object.
  engine::GameObject* AddListener() {
    RegisterEventListenerPrefab();
    return engine::Resources::Instantiate(kEventListenerResource, engine::GameObject::Create("Coinwell")->transform());
  }
  std::vector<std::string> log_;
  std::vector<engine::ScopedConnection> subscriptions_;
};

TEST_F(IronSourceSdkTest, ListenerPrefabIsRegisteredOnceAndCarriesTheListener) {
  RegisterEventListenerPrefab();
  // Repeating the registration must do no harm, as AddListener below registers once more.
  RegisterEventListenerPrefab();
  ASSERT_TRUE(engine::Resources::HasPrefab(kEventListenerResource));
  engine::GameObject* listener = AddListener();
  ASSERT_NE(listener, nullptr);
  EXPECT_NE(listener->GetComponent<EventListener>(), nullptr);
  EXPECT_NE(listener->transform()->parent(), nullptr);
}

TEST_F(IronSourceSdkTest, NotificationsNeedTheListenerInTheScene) {
  IronSource::Init("app-key");
  // Initialising makes a rewarded video available without a load call. That notification has
  // nowhere to go here, but the availability itself is still recorded.
  Settle();
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(GetProbe().lostNotifications, 1) << "the rewarded video's availability";
  EXPECT_TRUE(IronSource::IsRewardedVideoAvailable());

  AddListener();
  IronSource::LoadInterstitial();
  Settle();
  // The availability notice lost earlier is not replayed once a listener exists.
  EXPECT_EQ(log_, std::vector<std::string>{"inter:ready"});
}

TEST_F(IronSourceSdkTest, BannerIsOnScreenWhenLoadedAndFailureCarriesTheErrorText) {
  AddListener();
  IronSource::SetConsent(true);
  IronSource::Init("app-key");
  TuneFormat(Network::IronSource, AdFormat::Banner, [](FormatBehaviour& f) {
    f.fill = 0.0f;
    f.failure = "No Fill";
  });
  // BannerPosition is qualified because both imported namespaces declare one, and the bare name
  // would be ambiguous.
  IronSource::LoadBanner(BannerSize::SMART, ironsource::BannerPosition::TOP);
  Settle();
  // Compares the last entry only, because Init with a listener present also logs the rewarded
  // video's availability. The tuned failure text ends up as the description.
  EXPECT_EQ(log_.back(), "banner:failed:code: 606, description: No Fill");

  TuneFormat(Network::IronSource, AdFormat::Banner, [](FormatBehaviour& f) { f.fill = 1.0f; });
  IronSource::LoadBanner(BannerSize::SMART, ironsource::BannerPosition::TOP);
  Settle();
  EXPECT_EQ(log_.back(), "banner:loaded");
  ASSERT_EQ(ShownBanners().size(), 1u);
  IronSource::HideBanner();
  EXPECT_TRUE(ShownBanners().empty());
  // Hiding keeps the loaded banner and its position, so displaying it again needs neither a load
  // nor a frame.
  IronSource::DisplayBanner();
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(ShownBanners()[0].position, platform::ads::BannerPosition::Top);
  IronSource::DestroyBanner();
  IronSource::DisplayBanner();
  EXPECT_TRUE(ShownBanners().empty()) << "a destroyed banner has to load again";
  EXPECT_TRUE(GetProbe().consent);
}

TEST_F(IronSourceSdkTest, RewardedVideoReloadsByItselfAndRewardsPerOutcome) {
  struct Case {
    RewardedOutcome outcome;
    bool rewardFlag;
    bool rewarded;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, true},
      {RewardedOutcome::Finished, false, false},
      {RewardedOutcome::Skipped, true, false},
      {RewardedOutcome::Failed, true, false},
  };
  // Added before Init so that the first availability notice is delivered and not lost.
  AddListener();
  IronSource::Init("app-key");
  Settle();
  for (const Case& c : cases) {
    TuneFormat(Network::IronSource, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.rewardFlag = c.rewardFlag;
    });
    // No row loads a video itself; from the second row on, this relies on the reload that happened
    // during the previous row's Settle.
    ASSERT_TRUE(IronSource::IsRewardedVideoAvailable()) << ToString(c.outcome);
    log_.clear();
    IronSource::ShowRewardedVideo();
    EXPECT_FALSE(IronSource::IsRewardedVideoAvailable());
    Step();
    CloseShownAd();
    // Settles instead of stepping two frames, because the automatic reload has to finish as well.
    Settle();
    // Finished with the flag gives rv:gone, rv:rewarded:Coins, rv:available. The other rows, the
    // failed one included, give only the first and last.
    std::vector<std::string> expected{"rv:gone"};
    if (c.rewarded) expected.push_back("rv:rewarded:Coins");
    expected.push_back("rv:available");
    EXPECT_EQ(log_, expected) << ToString(c.outcome) << " flag " << c.rewardFlag;
  }
}

}  // namespace

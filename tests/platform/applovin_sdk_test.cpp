/*
 * Drives the simulated AppLovin SDK through its static calls and compares the event strings that
 * reach a component. Start configures the SDK and names the receiving object by string; a test
 * then requests or shows ads and advances the simulation before it reads the results, because
 * loads and closes are answered in later frames. TuneFormat decides how the next ads of a format
 * behave, and the probe exposes the settings and the delivered or lost events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/applovin_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::applovin;

namespace {

// Keeps events in arrival order, so a test can compare a whole sequence and not just the presence
// of a text.
class Receiver : public engine::Component, public AppLovinEventReceiver {
 public:
  std::vector<std::string> events;
  void onAppLovinEventReceived(std::string ev) override { events.push_back(ev); }
};

class AppLovinSdkTest : public ads_test::AdSimTest {
 protected:
  // Initialisation alone yields no event: the banner test settles after Start and sees nothing but
  // its own banner result.
  void Start(const std::string& receiverName) {
    AppLovin::SetTestAdsEnabled("True");
    AppLovin::SetHasUserConsent("False");
    AppLovin::SetSdkKey("sdk-key");
    AppLovin::InitializeSdk();
    AppLovin::SetAdListener(receiverName);
  }
};

TEST_F(AppLovinSdkTest, EventsReachTheComponentOfTheNamedObjectOnly) {
  auto* receiver = engine::GameObject::Create("Coinwell")->AddComponent<Receiver>();
  auto* bystander = engine::GameObject::Create("Other")->AddComponent<Receiver>();
  Start("Coinwell");
  AppLovin::PreloadInterstitial();
  AppLovin::LoadRewardedInterstitial();
  EXPECT_TRUE(receiver->events.empty());
  Settle();
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"LOADEDINTER", "LOADEDREWARDED"}));
  EXPECT_TRUE(bystander->events.empty());
  EXPECT_EQ(GetProbe().testAdsEnabled, "True");
  EXPECT_EQ(GetProbe().hasUserConsent, "False");
  EXPECT_EQ(GetProbe().sdkKey, "sdk-key");

  AppLovin::ShowInterstitial();
  CloseShownAd();
  Step(2);
  // DISPLAYEDINTER arrives before this one, so just the last entry is compared.
  EXPECT_EQ(receiver->events.back(), "HIDDENINTER");
  // Showing uses up the preloaded ad, and no replacement is loaded until something asks for one.
  EXPECT_FALSE(AppLovin::HasPreloadedInterstitial());
  AppLovin::InitializeSdk();  // initialising again re-starts the preload
  Settle();
  EXPECT_TRUE(AppLovin::HasPreloadedInterstitial());
}

TEST_F(AppLovinSdkTest, EventsForAMissingObjectAreLost) {
  Start("Coinwell");
  AppLovin::PreloadInterstitial();
  Settle();
  // An event whose object does not exist is dropped, not queued: the receiver created below gets
  // the two later events but no LOADEDINTER.
  EXPECT_EQ(GetProbe().lost, std::vector<std::string>{"LOADEDINTER"});
  EXPECT_TRUE(GetProbe().delivered.empty());
  auto* receiver = engine::GameObject::Create("Coinwell")->AddComponent<Receiver>();
  AppLovin::ShowInterstitial();
  CloseShownAd();
  Step(2);
  EXPECT_EQ(receiver->events, (std::vector<std::string>{"DISPLAYEDINTER", "HIDDENINTER"}))
      << "the receiver is looked up when each event is due";
}

TEST_F(AppLovinSdkTest, BannerComesOnScreenWhenLoadedAndStaysLoadedWhenHidden) {
  auto* receiver = engine::GameObject::Create("Coinwell")->AddComponent<Receiver>();
  Start("Coinwell");
  TuneFormat(Network::AppLovin, AdFormat::Banner, [](FormatBehaviour& f) { f.fill = 0.0f; });
  AppLovin::ShowAd(kPositionCenter, kPositionTop);
  Settle();
  EXPECT_EQ(receiver->events, std::vector<std::string>{"LOADBANNERFAILED"});

  TuneFormat(Network::AppLovin, AdFormat::Banner, [](FormatBehaviour& f) { f.fill = 1.0f; });
  // The failed load left no banner behind, so this call has to request one again.
  AppLovin::ShowAd(kPositionCenter, kPositionTop);
  Settle();
  EXPECT_EQ(receiver->events.back(), "LOADEDBANNER");
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(ShownBanners()[0].position, BannerPosition::Top);
  AppLovin::HideAd();
  EXPECT_TRUE(ShownBanners().empty());
  // No Settle follows, which proves that HideAd kept the loaded banner and that the new position
  // is applied to it.
  AppLovin::ShowAd(kPositionCenter, kPositionBottom);
  ASSERT_EQ(ShownBanners().size(), 1u) << "a loaded banner shows at once";
  EXPECT_EQ(ShownBanners()[0].position, BannerPosition::Bottom);
}

TEST_F(AppLovinSdkTest, RewardedOutcomeTexts) {
  // The flag matters only for a finished video: Finished with false gives REWARDREJECTED, while
  // Skipped with true still gives USERCLOSEDEARLY. Failed yields a single event, with neither a
  // displayed nor a hidden one around it.
  struct Case {
    RewardedOutcome outcome;
    bool rewardFlag;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, {"DISPLAYEDREWARDED", "REWARDAPPROVEDINFO", "HIDDENREWARDED"}},
      {RewardedOutcome::Finished, false, {"DISPLAYEDREWARDED", "REWARDREJECTED", "HIDDENREWARDED"}},
      {RewardedOutcome::Skipped, true, {"DISPLAYEDREWARDED", "USERCLOSEDEARLY", "HIDDENREWARDED"}},
      {RewardedOutcome::Failed, true, {"REWARDDISPLAYFAILED"}},
  };
  auto* receiver = engine::GameObject::Create("Coinwell")->AddComponent<Receiver>();
  Start("Coinwell");
  for (const Case& c : cases) {
    TuneFormat(Network::AppLovin, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.rewardFlag = c.rewardFlag;
    });
    AppLovin::LoadRewardedInterstitial();
    Settle();
    ASSERT_TRUE(AppLovin::IsIncentInterstitialReady());
    // Drops the load event, leaving just the events caused by showing.
    receiver->events.clear();
    AppLovin::ShowRewardedInterstitial();
    EXPECT_FALSE(AppLovin::IsIncentInterstitialReady());
    Step();
    // The result is ignored so that the same steps also serve the Failed row.
    CloseShownAd();
    Step(2);
    EXPECT_EQ(receiver->events, c.events) << ToString(c.outcome) << " flag " << c.rewardFlag;
  }
}

}  // namespace

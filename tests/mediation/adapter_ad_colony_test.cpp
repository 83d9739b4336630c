// The AdColony adapter against its simulated SDK: configuration with zones before any request, the
// set-up re-run by requests made before the configuration, and what opened, expiring and granted
// rewards lead to.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_ad_colony.h"
#include "platform/ads/adcolony_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace ac = platform::ads::adcolony;
using Strings = std::vector<std::string>;

class AdColonyAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  CW_AdColony* Start() {
    mediator = StartMediator();
    return mediator->_Adcolony.get();
  }
};

struct ZoneCase {
  const char* name;
  const char* rewardedZone;
  Strings zones;  // given to the configuration, and requested once it completes
  std::size_t rewardedNullLines;
};
void PrintTo(const ZoneCase& c, std::ostream* os) { *os << c.name; }

class AdColonyZonesTest : public AdColonyAdapterTest, public testing::WithParamInterface<ZoneCase> {};

TEST_P(AdColonyZonesTest, ConfiguresWithItsZonesAndRequestsOnlyOnceTheSdkAnswers) {
  Settings().AdColony_Google->RewardedZoneID = GetParam().rewardedZone;
  CW_AdColony* adColony = Start();
  EXPECT_EQ(ac::GetProbe().appId, "ac-app");
  EXPECT_EQ(ac::GetProbe().zoneIds, GetParam().zones);
  EXPECT_TRUE(ac::GetProbe().requests.empty());
  EXPECT_EQ(ac::GetProbe().ignoredRequests, 0);  // nothing was asked of the unconfigured SDK

  StepSeconds(1.5f);
  EXPECT_EQ(LogCount("Coinwell: AdColony Configured !"), 1u);
  EXPECT_TRUE(adColony->isConfigured);
  EXPECT_EQ(ac::GetProbe().requests, GetParam().zones);
  EXPECT_EQ(LogCount("Coinwell: AdColony Rewarded Video Id is NULL"), GetParam().rewardedNullLines);
  EXPECT_TRUE(adColony->InterstitalAd.has_value());
  EXPECT_EQ(LogCount("Coinwell: AdColony.Ads.OnRequestInterstitial calledac-inter-zone"), 1u);
  EXPECT_EQ(LogCount("Coinwell: AdColony : Interstitial Ad Loaded."), 1u);
  EXPECT_EQ(adColony->RewardedVideo.has_value(), GetParam().rewardedNullLines == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Zones, AdColonyZonesTest,
    testing::Values(ZoneCase{"BothZones", "ac-reward-zone", {"ac-inter-zone", "ac-reward-zone"}, 0},
                    ZoneCase{"NoRewardedZone", "", {"ac-inter-zone"}, 1}),
    [](const testing::TestParamInfo<ZoneCase>& info) { return info.param.name; });

// One configuration at a time: requests made while it runs wait for its answer instead of starting the
// set-up again, and the notifications stay subscribed once.
TEST_F(AdColonyAdapterTest, RequestsBeforeTheConfigurationWaitForItAndOneRewardGivesOneCompletion) {
  CW_AdColony* adColony = Start();
  EXPECT_FALSE(adColony->IsInterstitialAvailable());
  EXPECT_FALSE(adColony->IsRewardedVideoAvailable());
  EXPECT_EQ(ac::GetProbe().configureCalls, 1);
  EXPECT_EQ(LogCount("Coinwell: Setting up AdColony !"), 1u);
  StepSeconds(1.5f);
  ASSERT_TRUE(adColony->IsRewardedVideoAvailable());
  EXPECT_EQ(LogCount("Coinwell: AdColony : Rewarded Video Loaded."), 1u);

  ASSERT_TRUE(adColony->ShowRewardedVideo(PlacementNames::LevelFailed));
  CloseAd();

  EXPECT_EQ(completions, std::vector<PlacementNames>{PlacementNames::LevelFailed});
  EXPECT_EQ(LogCount("Coinwell: AdColony: Rewarded Video was completed."), 1u);
  StepSeconds(1.0f);
  EXPECT_TRUE(adColony->IsRewardedVideoAvailable());  // the next one, requested after the reward
}

TEST_F(AdColonyAdapterTest, AnOpenedInterstitialRequestsTheNextWhileItIsStillOnScreen) {
  CW_AdColony* adColony = Start();
  StepSeconds(1.5f);
  const std::size_t requestsBefore = ac::GetProbe().requests.size();
  ASSERT_TRUE(adColony->ShowInterstitial());
  Step(2);

  EXPECT_EQ(LogCount("Coinwell: AdColony.Ads.OnOpened called"), 1u);
  EXPECT_EQ(ac::GetProbe().requests.size(), requestsBefore + 1);
  EXPECT_FALSE(adColony->InterstitalAd.has_value());  // the shown one is forgotten
  StepSeconds(1.0f);
  EXPECT_TRUE(adColony->InterstitalAd.has_value());
  EXPECT_TRUE(platform::ads::TopShownAd().has_value());
  CloseAd();
  EXPECT_EQ(ac::GetProbe().requests.size(), requestsBefore + 1);  // closing asks for nothing more
}

TEST_F(AdColonyAdapterTest, AnInterstitialTheSdkRefusesToShowIsNotReportedShownAndIsReplaced) {
  CW_AdColony* adColony = Start();
  StepSeconds(1.5f);
  ASSERT_TRUE(adColony->ShowInterstitial());
  const std::size_t requestsBefore = ac::GetProbe().requests.size();
  EXPECT_FALSE(adColony->ShowInterstitial());  // the same handle, before the opened notification
  EXPECT_EQ(ac::GetProbe().shows, 1);
  EXPECT_EQ(LogCount("Coinwell: Displaying AdColony Interstitial."), 1u);
  EXPECT_EQ(ac::GetProbe().requests.size(), requestsBefore + 1);
  EXPECT_FALSE(adColony->InterstitalAd.has_value());
}

TEST_F(AdColonyAdapterTest, AnExpiringAdOfEitherZoneIsRequestedAgain) {
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    TuneFormat(Network::AdColony, f, [](platform::ads::FormatBehaviour& b) { b.validFor = 1.0f; });
  }
  CW_AdColony* adColony = Start();
  StepSeconds(2.5f);  // loaded at 0.7 s, expired at 1.7 s, loaded again at 2.2 s

  EXPECT_EQ(LogCount("Coinwell: AdColony.Ads.OnExpiring called"), 2u);
  EXPECT_EQ(LogCount("Coinwell: Requesting AdColony Interstitial."), 2u);
  EXPECT_EQ(LogCount("Coinwell: Requesting AdColony Rewarded Video."), 2u);
  ASSERT_TRUE(adColony->ShowRewardedVideo(PlacementNames::MainMenu));  // a live video, not the expired one
  EXPECT_TRUE(platform::ads::TopShownAd().has_value());
}

// A failing configuration is tried again by later requests, but one at a time and after a pause that
// doubles (1 s, 2 s, 4 s, ...), however often the walks ask; a success ends the pauses.
TEST_F(AdColonyAdapterTest, AFailedConfigurationIsLoggedAndRetriedAfterAGrowingPause) {
  Tune(Network::AdColony, [](platform::ads::NetworkBehaviour& n) { n.configurationFails = true; });
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu, std::vector<Inter>{Inter::ADCOLONYVIDEOINTERSTITIAL}}};
  CW_AdColony* adColony = Start();
  // Every frame a walk asks. Set-ups at 0, 1.2 and 3.4 s (each failure 0.2 s after its set-up).
  const auto walkFor = [this](float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) {
      mediator->ShowInterstitialAd(PlacementNames::MainMenu);
      Step(1);
    }
  };
  walkFor(1.0f);
  EXPECT_EQ(ac::GetProbe().configureCalls, 1);
  EXPECT_EQ(LogCount("Coinwell: Setting up AdColony !"), 1u);
  EXPECT_EQ(LogCount("Coinwell: AdColony Configuration Failed !"), 1u);
  EXPECT_FALSE(adColony->isConfigured);
  EXPECT_TRUE(ac::GetProbe().requests.empty());
  walkFor(3.0f);
  EXPECT_EQ(ac::GetProbe().configureCalls, 3);
  EXPECT_EQ(LogCount("Coinwell: Setting up AdColony !"), 3u);

  Tune(Network::AdColony, [](platform::ads::NetworkBehaviour& n) { n.configurationFails = false; });
  walkFor(4.0f);  // the next set-up, at 7.6 s, succeeds
  EXPECT_EQ(ac::GetProbe().configureCalls, 4);
  EXPECT_TRUE(adColony->isConfigured);
  EXPECT_EQ(LogCount("Coinwell: AdColony Configured !"), 1u);
  StepSeconds(1.0f);  // the interstitial asked for at once loads
  EXPECT_TRUE(adColony->IsInterstitialAvailable());
}

// The SDK gives zones their roles by position: an empty interstitial zone still holds the first place,
// so a lone rewarded zone stays a rewarded zone.
TEST_F(AdColonyAdapterTest, WithOnlyARewardedZoneTheRewardedVideoStillRewards) {
  Settings().AdColony_Google->InterstitalZoneID.clear();
  CW_AdColony* adColony = Start();
  StepSeconds(1.5f);
  EXPECT_EQ(ac::GetProbe().zoneIds, (Strings{"", "ac-reward-zone"}));
  EXPECT_EQ(ac::GetProbe().requests, Strings{"ac-reward-zone"});
  EXPECT_EQ(LogCount("Coinwell: AdColony Interstitial Id is NULL"), 1u);
  ASSERT_TRUE(adColony->ShowRewardedVideo(PlacementNames::LevelFailed));
  ASSERT_TRUE(platform::ads::TopShownAd().has_value());
  EXPECT_EQ(platform::ads::TopShownAd()->format, AdFormat::Rewarded);
  CloseAd();
  EXPECT_EQ(completions, std::vector<PlacementNames>{PlacementNames::LevelFailed});
}

class AdColonyRewardTest : public AdColonyAdapterTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(AdColonyRewardTest, OnlyAGrantedRewardCompletesAndAPlayedVideoIsNeverOfferedAgain) {
  SetRewardedOutcome(Network::AdColony, GetParam().outcome, GetParam().rewardFlag);
  CW_AdColony* adColony = Start();
  StepSeconds(1.5f);
  ASSERT_TRUE(adColony->ShowRewardedVideo(PlacementNames::LevelComplete));
  if (platform::ads::TopShownAd()) CloseAd();  // a failed video never came on screen
  StepSeconds(0.1f);

  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelComplete));
  EXPECT_FALSE(adColony->IsRewardedVideoAvailable());
  StepSeconds(1.0f);
  ASSERT_TRUE(adColony->IsRewardedVideoAvailable());
  const int showsBefore = ac::GetProbe().shows;
  EXPECT_TRUE(adColony->ShowRewardedVideo(PlacementNames::LevelComplete));
  EXPECT_EQ(ac::GetProbe().shows, showsBefore + 1);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdColonyRewardTest,
                         testing::Values(RewardCase{"Finished", RewardedOutcome::Finished, true, 1},
                                         RewardCase{"Skipped", RewardedOutcome::Skipped, true, 0},
                                         RewardCase{"Failed", RewardedOutcome::Failed, true, 0}),
                         RewardCaseName);

}  // namespace
}  // namespace mediation_test

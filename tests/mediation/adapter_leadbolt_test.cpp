// The Leadbolt adapter against its simulated SDK: the two locations, the bridge object, and the
// module-closed notification with and without the reward flag.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "mediation/adapters/cw_leadbolt.h"
#include "platform/ads/leadbolt_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace lb = platform::ads::leadbolt;
using Strings = std::vector<std::string>;

class LeadboltAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    // The ids must be there before a test starts the mediator: an adapter that finds no record
    // only logs a line and never starts its SDK.
    GiveIds();
  }
  // The pointer is borrowed from the mediator's _Leadbolt reference, so it is good only as long as
  // the mediator lives.
  CW_Leadbolt* StartLeadbolt() { return StartLoaded()->_Leadbolt.get(); }
};

TEST_F(LeadboltAdapterTest, InitialisationAddsTheBridgeRotatesFreelyAndCachesBothLocations) {
  // Starts from a fixed orientation other than the expected one, so the AutoRotation checked below
  // can only come from the start-up.
  engine::Screen::orientation = engine::ScreenOrientation::Portrait;
  CW_Leadbolt* leadbolt = StartLeadbolt();
  engine::Transform* bridge = mediator->transform()->Find("LeadboltBridge");
  ASSERT_NE(bridge, nullptr);
  EXPECT_NE(bridge->gameObject()->GetComponent<lb::Bridge>(), nullptr);
  EXPECT_EQ(leadbolt->LeadboltTemplate, std::optional<std::string>(lb::kBridgeResource));
  EXPECT_EQ(engine::Screen::orientation, engine::ScreenOrientation::AutoRotation);
  EXPECT_EQ(lb::GetProbe().apiKey, "lb-api-key");
  EXPECT_TRUE(lb::GetProbe().autoCache);
  // The whole list is compared, so this pins the order as well as the count: one request for each
  // location, inapp first.
  EXPECT_EQ(lb::GetProbe().cacheRequests, (Strings{"inapp", "reward"}));
  EXPECT_EQ(LogCount("Coinwell: LEADBOLT module Loaded inapp"), 1u);
  EXPECT_EQ(LogCount("Coinwell: LEADBOLT module Loaded reward"), 1u);
  EXPECT_TRUE(leadbolt->IsInterstitialAvailable());
  EXPECT_TRUE(leadbolt->IsRewardedVideoAvailable());
}

class LeadboltRewardTest : public LeadboltAdapterTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(LeadboltRewardTest, OnlyAClosedModuleWithTheRewardFlagCompletesOnceAndRequestsTheNext) {
  SetRewardedOutcome(Network::Leadbolt, GetParam().outcome, GetParam().rewardFlag);
  CW_Leadbolt* leadbolt = StartLeadbolt();
  // Had the adapter held on to its first placement, the completion expected below would name
  // MainMenu instead of LevelFailed.
  leadbolt->ShowRewardedVideo(PlacementNames::MainMenu);  // an earlier show at another placement
  CloseAd();
  StepSeconds(1.0f);
  // With the reward flag the earlier show completes too and logs the same lines. Unless both
  // records are emptied here, the counts below would be 2 instead of 1.
  completions.clear();
  engine::Log::ClearCaptured();

  ASSERT_TRUE(leadbolt->ShowRewardedVideo(PlacementNames::LevelFailed));
  CloseAd();

  // Checks number and placement in one go: 1 builds {LevelFailed}, 0 builds an empty list.
  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelFailed));
  // The close itself is logged in all three cases, rewarded or not.
  EXPECT_EQ(LogCount("Coinwell: LEADBOLT reward"), 1u);
  EXPECT_EQ(LogCount("Coinwell: Leadbolt: Rewarded Video was completed."), GetParam().completions);
  EXPECT_EQ(LogCount("Coinwell: Requesting Leadbolt Rewarded Video."), GetParam().completions);
  StepSeconds(1.0f);
  EXPECT_TRUE(leadbolt->IsRewardedVideoAvailable());  // re-cached either way
}

// Neither condition is enough alone: a finished video without the flag and a skipped one with the
// flag both expect 0 completions.
INSTANTIATE_TEST_SUITE_P(Outcomes, LeadboltRewardTest,
                         testing::Values(RewardCase{"WithRewardFlag", RewardedOutcome::Finished, true, 1},
                                         RewardCase{"WithoutRewardFlag", RewardedOutcome::Finished, false, 0},
                                         RewardCase{"Skipped", RewardedOutcome::Skipped, true, 0}),
                         RewardCaseName);

TEST_F(LeadboltAdapterTest, AClosedInterstitialIsLoggedAndRequestsNothing) {
  CW_Leadbolt* leadbolt = StartLeadbolt();
  // Drops what the start-up logged, so that the count of 0 requests below speaks only of the show
  // and its close.
  engine::Log::ClearCaptured();
  ASSERT_TRUE(leadbolt->ShowInterstitial());
  EXPECT_EQ(lb::GetProbe().shows, Strings{"inapp"});
  CloseAd();
  EXPECT_EQ(LogCount("Coinwell: LEADBOLT inapp"), 1u);
  EXPECT_EQ(LogCount("Coinwell: Requesting Leadbolt Interstitial."), 0u);
  EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace mediation_test

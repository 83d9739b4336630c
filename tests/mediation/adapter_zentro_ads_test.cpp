// The Zentro Ads adapter against its simulated SDK, which loads its two placements by itself and
// reports how a shown rewarded video ended.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_zentro_ads.h"
#include "platform/ads/zentro_ads_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace za = platform::ads::zentro;

class ZentroAdsAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  CW_ZentroAds* StartZentro() { return StartLoaded()->_ZentroAds.get(); }
};

TEST_F(ZentroAdsAdapterTest, InitialisationRequestsNothingAndANotReadyTestAsksForNothing) {
  // Starts without waiting for the loads, so that the adapter can be asked while neither placement
  // is ready.
  mediator = StartMediator();
  CW_ZentroAds* zentro = mediator->_ZentroAds.get();
  EXPECT_EQ(za::GetProbe().gameId, "za-game");
  // Both lines are already there once after the start. The interstitial count is taken again after
  // the not-ready answers and must not have moved.
  EXPECT_EQ(LogCount("Coinwell: Requesting ZentroAds Interstitial."), 1u);
  EXPECT_EQ(LogCount("Coinwell: Requesting ZentroAds Rewarded Video."), 1u);
  EXPECT_FALSE(zentro->IsInterstitialAvailable());
  EXPECT_FALSE(zentro->IsRewardedVideoAvailable());
  EXPECT_EQ(LogCount("Coinwell: Requesting ZentroAds Interstitial."), 1u);

  StepSeconds(1.5f);
  EXPECT_TRUE(zentro->IsInterstitialAvailable());
  EXPECT_TRUE(zentro->IsRewardedVideoAvailable());
  // "video" is the interstitial placement and "rewardedVideo" the rewarded one. One load each is
  // the SDK's own; a request by the adapter would raise the number.
  EXPECT_EQ(za::GetProbe().loads.at("video"), 1);
  EXPECT_EQ(za::GetProbe().loads.at("rewardedVideo"), 1);
}

struct ResultCase {
  const char* name;
  RewardedOutcome outcome;
  // The log text without its "Coinwell: " prefix, which the test puts in front.
  const char* line;
  std::size_t completions;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class ZentroAdsResultTest : public ZentroAdsAdapterTest, public testing::WithParamInterface<ResultCase> {};

TEST_P(ZentroAdsResultTest, OnlyAFinishedVideoCompletes) {
  SetRewardedOutcome(Network::ZentroAds, GetParam().outcome, true);
  CW_ZentroAds* zentro = StartZentro();
  // Holds for the Failed case too: true means that the show was handed to the SDK, not that a
  // video appeared. The failure is seen only in the log line and the missing completion.
  ASSERT_TRUE(zentro->ShowRewardedVideo(PlacementNames::LevelComplete));
  EXPECT_EQ(LogCount("Coinwell: Displaying ZentroAds Rewarded Video."), 1u);
  if (platform::ads::TopShownAd()) CloseAd();  // a failed video never came on screen
  // Lets some time pass before the result is checked, also in the Failed case, where no ad is
  // closed.
  StepSeconds(0.1f);

  EXPECT_EQ(LogCount(std::string("Coinwell: ") + GetParam().line), 1u);
  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelComplete));
}

INSTANTIATE_TEST_SUITE_P(
    Results, ZentroAdsResultTest,
    testing::Values(ResultCase{"Finished", RewardedOutcome::Finished, "Zentro Ads: Rewarded Video was completed.", 1},
                    ResultCase{"Skipped", RewardedOutcome::Skipped, "Zentro Ads: Rewarded Video was skipped.", 0},
                    ResultCase{"Failed", RewardedOutcome::Failed, "Zentro Ads: Rewarded Video failed to show.", 0}),
    [](const testing::TestParamInfo<ResultCase>& info) { return info.param.name; });

// A ready placement that gives no content has nothing to show: it is not "ready", so the mediator's
// walk goes on to the next network instead of stopping here with nothing on screen.
TEST_F(ZentroAdsAdapterTest, AReadyPlacementWithoutContentIsNotReadyAndTheWalkGoesOn) {
  Tune(Network::ZentroAds, [](platform::ads::NetworkBehaviour& n) { n.noContent = true; });
  // Zentro stands before Vungle in both sequences, so Vungle can only be reached by a walk that
  // has passed Zentro.
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu,
       std::vector<Inter>{Inter::ZENTROADSVIDEOINTERSTITIAL, Inter::VUNGLEVIDEOINTERSTITIAL}}};
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LevelFailed,
       std::vector<Rewarded>{Rewarded::ZENTROADSREWARDEDVIDEO, Rewarded::VUNGLEREWARDEDVIDEO}}};
  CW_ZentroAds* zentro = StartZentro();
  // The premise of the test: the SDK itself calls the placement ready. Otherwise the refusals
  // below might only mean that it had not loaded yet.
  ASSERT_TRUE(za::ZentroAds::IsReady("video"));
  EXPECT_FALSE(zentro->IsInterstitialAvailable());
  EXPECT_FALSE(zentro->IsRewardedVideoAvailable());
  EXPECT_FALSE(zentro->ShowInterstitial());
  EXPECT_FALSE(zentro->ShowRewardedVideo(PlacementNames::MainMenu));
  EXPECT_EQ(LogCount("Coinwell: Displaying ZentroAds Interstitial."), 0u);
  // A refused show must stop inside the adapter: no "Displaying" line and no call to the SDK.
  EXPECT_TRUE(za::GetProbe().shows.empty());

  mediator->ShowInterstitialAd(PlacementNames::MainMenu);
  EXPECT_EQ(LogCount("Coinwell: (INTERSTITIAL) ZENTROADSVIDEOINTERSTITIAL Failed to display at MainMenu"), 1u);
  EXPECT_EQ(LogCount("Coinwell: (INTERSTITIAL) Showing VUNGLEVIDEOINTERSTITIAL at MainMenu"), 1u);
  // Takes the interstitial off the screen first. It is a Vungle ad as well, so if it stayed up it
  // could satisfy the final check in place of the rewarded video.
  CloseAd();
  mediator->ShowRewardedVideo(PlacementNames::LevelFailed);
  EXPECT_EQ(LogCount("Coinwell: (REWARDED VIDEO) Showing VUNGLEREWARDEDVIDEO at LevelFailed"), 1u);
  // Ends the test when nothing is on screen, before the next line reads the network from an empty
  // optional.
  ASSERT_TRUE(platform::ads::TopShownAd().has_value());
  EXPECT_EQ(platform::ads::TopShownAd()->network, Network::Vungle);
}

TEST_F(ZentroAdsAdapterTest, AnInterstitialShowsWithoutAResultHandlerAndCompletesNothing) {
  CW_ZentroAds* zentro = StartZentro();
  ASSERT_TRUE(zentro->ShowInterstitial());
  // Confirms that the SDK really showed the ad, so the empty completion list below is not just the
  // result of nothing having run.
  EXPECT_EQ(za::GetProbe().shows.at("video"), 1);
  CloseAd();
  EXPECT_TRUE(completions.empty());
}

}  // namespace
}  // namespace mediation_test

// The InMobi adapter against its simulated SDK: one handle per ad, the next one requested by the
// displayed, reward-completed and banner-failed notifications.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "mediation/adapters/cw_in_mobi.h"
#include "platform/ads/inmobi_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace im = platform::ads::inmobi;

int Creates(AdFormat f) { return im::GetProbe().creates[static_cast<int>(f)]; }

class InMobiAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  CW_InMobi* StartInMobi() { return StartLoaded()->_InMobi.get(); }
};

TEST_F(InMobiAdapterTest, InitialisationStartsTheSdkAndRequestsTheInterstitialAndRewardedVideoOnly) {
  CW_InMobi* inMobi = StartInMobi();
  EXPECT_EQ(im::GetProbe().accountId, "im-account");
  EXPECT_EQ(Creates(AdFormat::Interstitial), 1);
  EXPECT_EQ(Creates(AdFormat::Rewarded), 1);
  EXPECT_EQ(Creates(AdFormat::Banner), 0);
  EXPECT_EQ(im::GetProbe().lastPlacementId[static_cast<int>(AdFormat::Rewarded)], "im-rewarded");
  EXPECT_TRUE(inMobi->IsInterstitialAvailable());
  EXPECT_TRUE(inMobi->IsRewardedVideoAvailable());
  EXPECT_EQ(LogCount("Coinwell: InMobi: Rewarded Video Loaded."), 1u);
}

TEST_F(InMobiAdapterTest, TheDisplayedNotificationRequestsTheNextInterstitialAtOnce) {
  CW_InMobi* inMobi = StartInMobi();
  ASSERT_TRUE(inMobi->ShowInterstitial());
  Step(2);
  EXPECT_EQ(LogCount("Coinwell: InMobi: Interstitial Ad Displayed."), 1u);
  EXPECT_EQ(Creates(AdFormat::Interstitial), 2);
  EXPECT_TRUE(platform::ads::TopShownAd().has_value());  // still on screen
  StepSeconds(1.0f);
  EXPECT_TRUE(inMobi->IsInterstitialAvailable());
}

class InMobiRewardTest : public InMobiAdapterTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(InMobiRewardTest, OnlyACompletedRewardActionCountsAndRequestsTheNext) {
  SetRewardedOutcome(Network::InMobi, GetParam().outcome, GetParam().rewardFlag);
  CW_InMobi* inMobi = StartInMobi();
  ASSERT_TRUE(inMobi->ShowRewardedVideo(PlacementNames::LevelComplete));
  CloseAd();

  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelComplete));
  EXPECT_EQ(LogCount("Coinwell: InMobi: Rewarded Ad Shown."), GetParam().completions);
  EXPECT_EQ(Creates(AdFormat::Rewarded), 1 + static_cast<int>(GetParam().completions));
  EXPECT_FALSE(inMobi->IsRewardedVideoAvailable());  // without a reward this is what asks again
  StepSeconds(1.0f);
  EXPECT_TRUE(inMobi->IsRewardedVideoAvailable());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, InMobiRewardTest,
                         testing::Values(RewardCase{"Rewarded", RewardedOutcome::Finished, true, 1},
                                         RewardCase{"NotRewarded", RewardedOutcome::Finished, false, 0},
                                         RewardCase{"Skipped", RewardedOutcome::Skipped, true, 0}),
                         RewardCaseName);

// "Ready" is a loaded banner: until then the walk must go on to the next network, and a loaded
// banner waits off screen until it is shown, so it never comes up over another network's banner.
TEST_F(InMobiAdapterTest, ABannerIsReadyOnlyOnceLoadedWaitsOffScreenAndShowsAtTheConfiguredCentre) {
  Settings().BannerPosition = BannerPositions::BOTTOM;
  CW_InMobi* inMobi = StartInMobi();
  EXPECT_FALSE(inMobi->IsBannerAvailable());  // asks for one
  EXPECT_FALSE(inMobi->ShowBanner());
  EXPECT_FALSE(inMobi->IsBannerAvailable());  // the one asked for is still loading: no second request
  StepSeconds(1.0f);
  EXPECT_EQ(Creates(AdFormat::Banner), 1);
  EXPECT_EQ(im::GetProbe().bannerWidth, 320);
  EXPECT_EQ(im::GetProbe().bannerHeight, 50);
  EXPECT_EQ(im::GetProbe().bannerPosition, im::AdPosition::BottomCenter);
  EXPECT_TRUE(platform::ads::ShownBanners().empty());

  ASSERT_TRUE(inMobi->IsBannerAvailable());
  ASSERT_TRUE(inMobi->ShowBanner());
  ASSERT_TRUE(inMobi->ShowBanner());  // one banner, however often it is shown
  ASSERT_EQ(platform::ads::ShownBanners().size(), 1u);
  EXPECT_EQ(platform::ads::ShownBanners()[0].position, platform::ads::BannerPosition::Bottom);

  inMobi->HideBanner();
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
  EXPECT_EQ(im::GetProbe().bannersDestroyed, 1);
  EXPECT_FALSE(inMobi->IsBannerAvailable());
  EXPECT_EQ(Creates(AdFormat::Banner), 2);
}

// No fill: each failure asks again only after a pause that doubles (1 s, 2 s, 4 s, ...), however often
// the walk asks in between.
TEST_F(InMobiAdapterTest, AFailedBannerLoadIsLoggedAndAskedAgainAfterAGrowingPause) {
  TuneFormat(Network::InMobi, AdFormat::Banner, [](platform::ads::FormatBehaviour& b) {
    b.fill = 0.0f;
    b.failure = "NO_FILL";
    b.loadDelay = 0.1f;
  });
  CW_InMobi* inMobi = StartInMobi();
  // Loads at 0, 1.1, 3.2 and 7.3 s (each failure 0.1 s after its load, then 1, 2 and 4 s of pause).
  for (int frame = 0; frame < 600; ++frame) {
    EXPECT_FALSE(inMobi->IsBannerAvailable());
    Step(1);
  }
  EXPECT_EQ(LogCount("Coinwell: InMobi: Banner Ad Load Failed: NO_FILL"), 4u);
  EXPECT_EQ(Creates(AdFormat::Banner), 4);
  EXPECT_TRUE(platform::ads::ShownBanners().empty());

  // Once the pause is over the next request goes out, and this time it fills.
  TuneFormat(Network::InMobi, AdFormat::Banner, [](platform::ads::FormatBehaviour& b) { b.fill = 1.0f; });
  StepSeconds(6.0f);
  EXPECT_FALSE(inMobi->IsBannerAvailable());  // the pause after the fourth failure (8 s) has run out
  StepSeconds(0.2f);
  EXPECT_TRUE(inMobi->IsBannerAvailable());
}

TEST_F(InMobiAdapterTest, WithoutABannerIdTheBannerIsNeverReady) {
  Settings().InMobi_Google->BannerID.clear();
  CW_InMobi* inMobi = StartInMobi();
  EXPECT_FALSE(inMobi->IsBannerAvailable());
  inMobi->RequestBanner();
  EXPECT_EQ(LogCount("Coinwell: InMobi Banner Id is NULL"), 1u);
  EXPECT_EQ(Creates(AdFormat::Banner), 0);
  EXPECT_TRUE(inMobi->IsInterstitialAvailable());
}

}  // namespace
}  // namespace mediation_test

// The InMobi adapter against its simulated SDK: one handle per ad, the next one requested by the
// displayed, reward-completed and banner-failed notifications.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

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

TEST_F(InMobiAdapterTest, ShowBannerBringsUpOneAtTheConfiguredCentreAndHideDestroysIt) {
  Settings().BannerPosition = BannerPositions::BOTTOM;
  CW_InMobi* inMobi = StartInMobi();
  ASSERT_TRUE(inMobi->IsBannerAvailable());
  ASSERT_TRUE(inMobi->ShowBanner());
  ASSERT_TRUE(inMobi->ShowBanner());  // one banner, however often it is shown
  StepSeconds(1.0f);
  EXPECT_EQ(Creates(AdFormat::Banner), 1);
  EXPECT_EQ(im::GetProbe().bannerWidth, 320);
  EXPECT_EQ(im::GetProbe().bannerHeight, 50);
  EXPECT_EQ(im::GetProbe().bannerPosition, im::AdPosition::BottomCenter);
  ASSERT_EQ(platform::ads::ShownBanners().size(), 1u);
  EXPECT_EQ(platform::ads::ShownBanners()[0].position, platform::ads::BannerPosition::Bottom);

  inMobi->HideBanner();
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
  EXPECT_EQ(im::GetProbe().bannersDestroyed, 1);
  ASSERT_TRUE(inMobi->ShowBanner());
  EXPECT_EQ(Creates(AdFormat::Banner), 2);
}

TEST_F(InMobiAdapterTest, AFailedBannerLoadIsLoggedAndRequestedAgainAtOnce) {
  TuneFormat(Network::InMobi, AdFormat::Banner, [](platform::ads::FormatBehaviour& b) {
    b.fill = 0.0f;
    b.failure = "NO_FILL";
  });
  CW_InMobi* inMobi = StartInMobi();
  inMobi->RequestBanner();
  StepSeconds(1.2f);  // two load delays
  EXPECT_EQ(LogCount("Coinwell: InMobi: Banner Ad Load Failed: NO_FILL"), 2u);
  EXPECT_EQ(Creates(AdFormat::Banner), 3);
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

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/ads/zentro_ads_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::zentro;

namespace {

class ZentroAdsSdkTest : public ads_test::AdSimTest {
 protected:
  void Start() {
    MetaData gdpr("gdpr");
    gdpr.Set("consent", "True");
    ZentroAds::SetMetaData(gdpr);
    ZentroAds::Initialize("game-id", true);
    Settle();
  }
};

TEST_F(ZentroAdsSdkTest, PlacementsLoadByThemselvesAfterInitialising) {
  EXPECT_FALSE(ZentroAds::IsReady(kPlacementVideo));
  Start();
  EXPECT_TRUE(ZentroAds::IsReady(kPlacementVideo));
  EXPECT_TRUE(ZentroAds::IsReady(kPlacementRewardedVideo));
  EXPECT_FALSE(ZentroAds::IsReady("banner"));
  EXPECT_EQ(GetProbe().metaData.at("gdpr").at("consent"), "True");
  EXPECT_TRUE(GetProbe().testMode);

  auto content = ZentroAds::GetPlacementContent(kPlacementVideo);
  ASSERT_NE(content, nullptr);
  ASSERT_TRUE(content->IsShowAd());
  EXPECT_TRUE(content->Show());
  EXPECT_FALSE(ZentroAds::IsReady(kPlacementVideo));
  EXPECT_FALSE(content->Show()) << "a content shows once";
  CloseShownAd();
  Settle();
  EXPECT_TRUE(ZentroAds::IsReady(kPlacementVideo)) << "the placement loads again after closing";
}

TEST_F(ZentroAdsSdkTest, NoContentSwitchGivesNothingToShowForAReadyPlacement) {
  Tune(Network::ZentroAds, [](NetworkBehaviour& n) { n.noContent = true; });
  Start();
  EXPECT_TRUE(ZentroAds::IsReady(kPlacementRewardedVideo));
  EXPECT_EQ(ZentroAds::GetPlacementContent(kPlacementRewardedVideo), nullptr);
}

TEST_F(ZentroAdsSdkTest, RewardedResultFollowsTheOutcome) {
  struct Case {
    RewardedOutcome outcome;
    ShowResult result;
    bool overlay;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, ShowResult::Finished, true},
      {RewardedOutcome::Skipped, ShowResult::Skipped, true},
      {RewardedOutcome::Failed, ShowResult::Failed, false},
  };
  Start();
  for (const Case& c : cases) {
    TuneFormat(Network::ZentroAds, AdFormat::Rewarded, [&](FormatBehaviour& f) { f.outcome = c.outcome; });
    auto content = ZentroAds::GetPlacementContent(kPlacementRewardedVideo);
    ASSERT_NE(content, nullptr) << ToString(c.outcome);
    std::optional<ShowResult> result;
    ShowOptions options;
    options.resultCallback = [&](ShowResult r) { result = r; };
    ASSERT_TRUE(content->Show(options));
    EXPECT_EQ(TopShownAd().has_value(), c.overlay);
    EXPECT_FALSE(result.has_value());
    CloseShownAd();
    Settle();
    ASSERT_TRUE(result.has_value()) << ToString(c.outcome);
    EXPECT_EQ(*result, c.result) << ToString(c.outcome);
  }
}

}  // namespace

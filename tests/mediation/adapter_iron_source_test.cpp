// The ironSource adapter against its simulated SDK, which talks through the listener object the
// adapter puts under the mediator's object.

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "mediation/adapters/cw_iron_source.h"
#include "platform/ads/ironsource_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace is = platform::ads::ironsource;

// Running total of the simulated SDK's loads for one format, indexed by the enum's value. It
// includes loads the SDK starts on its own, so tests compare it with an exact total or with an
// earlier reading.
int Loads(AdFormat f) { return is::GetProbe().loads[static_cast<int>(f)]; }

// The ids are in the settings before a body runs, while the start is left to the body, because
// banner size, banner position and SDK behaviour have to be chosen before the first loads go out.
class IronSourceAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  // Returns after 1.5 s of stepping, with the first loads finished or failed. The adapter still
  // belongs to the mediator.
  CW_IronSource* StartIronSource() { return StartLoaded()->_Ironsource.get(); }
};

TEST_F(IronSourceAdapterTest, InitialisationAddsTheListenerStartsTheSdkAndRequestsBannerAndInterstitial) {
  CW_IronSource* ironSource = StartIronSource();
  engine::Transform* listener = mediator->transform()->Find("IronSourceEventListener");
  // Fatal on purpose: the next line dereferences the pointer.
  ASSERT_NE(listener, nullptr);
  EXPECT_NE(listener->gameObject()->GetComponent<is::EventListener>(), nullptr);
  EXPECT_EQ(is::GetProbe().appKey, "is-app-key");
  EXPECT_TRUE(is::GetProbe().integrationValidated);
  EXPECT_EQ(Loads(AdFormat::Banner), 1);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);
  EXPECT_EQ(is::GetProbe().lostNotifications, 0);
  EXPECT_TRUE(ironSource->isBannerLoaded);
  EXPECT_TRUE(ironSource->isInterstitialLoaded);
  EXPECT_TRUE(ironSource->IsRewardedVideoAvailable());  // loaded by the SDK on its own
  // Read after the ready test above, which logs this line when it finds no video, so zero also
  // shows that it found one.
  EXPECT_EQ(LogCount("Coinwell: Requesting IronSource Rewarded Video."), 0u);
}

// One row ties the game's own settings to what the SDK must be given and to where the strip must
// then appear, so a wrong mapping fails at the step that caused it.
struct BannerCase {
  const char* name;
  BannerSizes size;
  BannerPositions position;
  is::BannerSize sdkSize;
  is::BannerPosition sdkPosition;
  platform::ads::BannerPosition strip;
};
void PrintTo(const BannerCase& c, std::ostream* os) { *os << c.name; }

class IronSourceBannerTest : public IronSourceAdapterTest, public testing::WithParamInterface<BannerCase> {};

TEST_P(IronSourceBannerTest, LoadsHiddenShowsWhereConfiguredAndHidingDestroysAndReRequests) {
  // Both settings must be in place before the start, since initialisation already requests the
  // banner with them.
  Settings().BannerSize = GetParam().size;
  Settings().BannerPosition = GetParam().position;
  CW_IronSource* ironSource = StartIronSource();
  EXPECT_EQ(is::GetProbe().bannerSize, GetParam().sdkSize);
  EXPECT_EQ(is::GetProbe().bannerPosition, GetParam().sdkPosition);
  EXPECT_EQ(LogCount("Coinwell: IronSource: Banner Loaded."), 1u);
  // The loaded banner is held back until ShowBanner, so the load by itself shows nothing.
  EXPECT_TRUE(platform::ads::ShownBanners().empty());

  ASSERT_TRUE(ironSource->ShowBanner());
  ASSERT_EQ(platform::ads::ShownBanners().size(), 1u);
  EXPECT_EQ(platform::ads::ShownBanners()[0].position, GetParam().strip);

  ironSource->HideBanner();
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
  // Hiding clears the flag at once and asks for a replacement, taking the loads from 1 to 2. No
  // frame has run since, so the ShowBanner below finds nothing loaded and must fail.
  EXPECT_FALSE(ironSource->isBannerLoaded);
  EXPECT_EQ(Loads(AdFormat::Banner), 2);
  EXPECT_FALSE(ironSource->ShowBanner());
  StepSeconds(1.0f);
  EXPECT_TRUE(platform::ads::ShownBanners().empty());  // the new one waits hidden
  EXPECT_TRUE(ironSource->ShowBanner());
}

// The names differ between the two sides: the setting STANDARD becomes the SDK's BANNER, while
// SMART keeps its name. The rows change size and position together.
INSTANTIATE_TEST_SUITE_P(SizesAndPositions, IronSourceBannerTest,
                         testing::Values(BannerCase{"StandardAtBottom", BannerSizes::STANDARD, BannerPositions::BOTTOM,
                                                    is::BannerSize::BANNER, is::BannerPosition::BOTTOM,
                                                    platform::ads::BannerPosition::Bottom},
                                         BannerCase{"SmartAtTop", BannerSizes::SMART, BannerPositions::TOP,
                                                    is::BannerSize::SMART, is::BannerPosition::TOP,
                                                    platform::ads::BannerPosition::Top}),
                         [](const testing::TestParamInfo<BannerCase>& info) { return info.param.name; });

TEST_F(IronSourceAdapterTest, AFailedBannerLoadLogsTheErrorsTextForm) {
  // A fill of 0 makes every banner load fail with the given text. It is set before the start
  // because the only load checked here is the one made by initialisation.
  TuneFormat(Network::IronSource, AdFormat::Banner, [](platform::ads::FormatBehaviour& b) {
    b.fill = 0.0f;
    b.failure = "Load Fail - No Fill";
  });
  CW_IronSource* ironSource = StartIronSource();
  // The test supplies only the description; the code and the surrounding layout come from the
  // SDK's error object.
  EXPECT_EQ(LogCount("Coinwell: IronSource: Banner Failed to load: code: 606, description: Load Fail - No Fill"), 1u);
  EXPECT_FALSE(ironSource->isBannerLoaded);
  EXPECT_EQ(Loads(AdFormat::Banner), 1);  // no retry of its own
}

TEST_F(IronSourceAdapterTest, AShownInterstitialStaysFlaggedUntilItsCloseRequestsTheNext) {
  CW_IronSource* ironSource = StartIronSource();
  ASSERT_TRUE(ironSource->ShowInterstitial());
  StepSeconds(0.5f);
  // The flag alone does not mean ready: it stays true while the ad is on screen, so the adapter's
  // ready test has to look further than the flag.
  EXPECT_TRUE(ironSource->isInterstitialLoaded);
  // Flagged, but on screen: nothing is ready to show, and nothing more is asked for before the close.
  EXPECT_FALSE(ironSource->IsInterstitialAvailable());
  EXPECT_FALSE(ironSource->ShowInterstitial());
  EXPECT_EQ(platform::ads::ShownAds().size(), 1u);
  // Two calls but one line: the refused show must return before it logs.
  EXPECT_EQ(LogCount("Coinwell: Showing IronSource Interstitial."), 1u);
  EXPECT_EQ(Loads(AdFormat::Interstitial), 1);

  CloseAd();
  EXPECT_EQ(Loads(AdFormat::Interstitial), 2);
  // CloseAd steps only 0.1 s, so the replacement has been requested but has not loaded yet; the
  // flag comes back with that load.
  EXPECT_FALSE(ironSource->isInterstitialLoaded);
  StepSeconds(1.0f);
  EXPECT_TRUE(ironSource->IsInterstitialAvailable());
}

TEST_F(IronSourceAdapterTest, WithoutARewardedVideoTheReadyTestOnlyLogsARequestAndNothingShows) {
  TuneFormat(Network::IronSource, AdFormat::Rewarded, [](platform::ads::FormatBehaviour& b) { b.fill = 0.0f; });
  CW_IronSource* ironSource = StartIronSource();
  // The SDK may have retried several times during the start, so the total is read here instead of
  // assumed. No frame runs before it is compared, which leaves the ready test as the only possible
  // cause of a change.
  const int sdkLoads = Loads(AdFormat::Rewarded);
  EXPECT_FALSE(ironSource->IsRewardedVideoAvailable());
  // Counted before the show attempt below, so the line belongs to the ready test.
  EXPECT_EQ(LogCount("Coinwell: Requesting IronSource Rewarded Video."), 1u);
  EXPECT_EQ(Loads(AdFormat::Rewarded), sdkLoads);  // the SDK's own retries are all there is
  EXPECT_FALSE(ironSource->ShowRewardedVideo(PlacementNames::PauseScreen));
  EXPECT_EQ(LogCount("Coinwell: Showing IronSource Rewarded Video."), 0u);
  EXPECT_FALSE(platform::ads::TopShownAd().has_value());
}

class IronSourceRewardTest : public IronSourceAdapterTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(IronSourceRewardTest, TheRewardedNotificationIsTheCompletion) {
  // Comes before the start because the SDK loads its rewarded video on its own from then on.
  SetRewardedOutcome(Network::IronSource, GetParam().outcome, GetParam().rewardFlag);
  CW_IronSource* ironSource = StartIronSource();
  ASSERT_TRUE(ironSource->ShowRewardedVideo(PlacementNames::PauseScreen));
  CloseAd();
  // Expects one PauseScreen for a finished video and an empty list for a skipped one, so the
  // placement given to the show call must come back with the completion.
  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::PauseScreen));
  EXPECT_EQ(LogCount("Coinwell: IronSource: Rewarded Video was completed."), GetParam().completions);
}

// Skipped keeps the reward flag set, which shows that the flag without a finished video earns
// nothing.
INSTANTIATE_TEST_SUITE_P(Outcomes, IronSourceRewardTest,
                         testing::Values(RewardCase{"Finished", RewardedOutcome::Finished, true, 1},
                                         RewardCase{"Skipped", RewardedOutcome::Skipped, true, 0}),
                         RewardCaseName);

}  // namespace
}  // namespace mediation_test

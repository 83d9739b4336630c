// The AppLovin adapter against its simulated SDK, whose text events reach the adapter through the
// name of the mediator's object.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_app_lovin.h"
#include "platform/ads/applovin_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace al = platform::ads::applovin;
using Strings = std::vector<std::string>;

// Each test gets a store record for AppLovin before its body runs, but the mediator is not started
// here. A body can therefore still change Settings() or the tuned SDK behaviour before it calls
// StartApplovin.
class AppLovinAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  // StartLoaded steps 1.5 s, so the first loads are over when the test gets the adapter. The
  // pointer is borrowed from the mediator's member and must not be deleted.
  CW_AppLovin* StartApplovin() { return StartLoaded()->_AppLovin.get(); }
};

TEST_F(AppLovinAdapterTest, InitialisationPreloadsAnInterstitialAndARewardedVideoButNoBanner) {
  CW_AppLovin* appLovin = StartApplovin();
  EXPECT_EQ(al::GetProbe().sdkKey, "al-sdk-key");
  EXPECT_EQ(al::GetProbe().receiverName, "Coinwell");
  // Comparing the whole list pins both the order and the absence of any further event, such as one
  // for a banner.
  EXPECT_EQ(al::GetProbe().delivered, (Strings{"LOADEDINTER", "LOADEDREWARDED"}));
  EXPECT_TRUE(appLovin->IsInterstitialAvailable());
  EXPECT_TRUE(appLovin->IsRewardedVideoAvailable());
  EXPECT_FALSE(appLovin->IsBannerAvailable());
  // A banner asked for by the ready test above would have loaded within this second, and
  // ShowBanner below would then succeed.
  StepSeconds(1.0f);
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Banner."), 0u);  // its ready test asks for none
  EXPECT_FALSE(appLovin->ShowBanner());
}

TEST_F(AppLovinAdapterTest, ARequestedBannerLoadsHiddenAndShowsAtTheConfiguredPosition) {
  Settings().BannerPosition = BannerPositions::BOTTOM;
  CW_AppLovin* appLovin = StartApplovin();
  // The request is made by hand because neither the start nor the ready test makes one.
  appLovin->RequestBanner();
  StepSeconds(1.0f);
  EXPECT_TRUE(appLovin->isBannerLoaded);
  EXPECT_EQ(LogCount("Coinwell: Applovin: Banner Ad Loaded."), 1u);
  // Loading alone must not put a strip on screen; only ShowBanner does.
  EXPECT_TRUE(platform::ads::ShownBanners().empty());

  ASSERT_TRUE(appLovin->ShowBanner());
  ASSERT_EQ(platform::ads::ShownBanners().size(), 1u);
  EXPECT_EQ(platform::ads::ShownBanners()[0].position, platform::ads::BannerPosition::Bottom);
  // One configured position becomes two SDK coordinates: BOTTOM gives the centre for x and the
  // bottom for y.
  EXPECT_EQ(al::GetProbe().bannerX, al::kPositionCenter);
  EXPECT_EQ(al::GetProbe().bannerY, al::kPositionBottom);

  appLovin->HideBanner();
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
  EXPECT_EQ(LogCount("Coinwell: AppLovin Banner Hidden."), 1u);
}

// Nothing the mediator calls ever asks this network for a banner, so a banner list naming it only
// fails there; the shipped settings therefore name it in no banner list.
TEST_F(AppLovinAdapterTest, TheMediatorNeverLoadsABannerFromThisNetwork) {
  // With a single network in the list, a walk has nothing to fall back on, so each one must end in
  // the failure line counted below.
  Settings().BannerAdSequences = {
      {IterationTypes::RoundRobin, PlacementNames::MainMenu, std::vector<Banner>{Banner::APPLOVINBANNER}}};
  StartApplovin();
  // Twenty walks half a second apart cover 10 s, long enough for a banner requested by an early
  // walk to load and show up in a later one.
  for (int walk = 0; walk < 20; ++walk) {
    mediator->ShowBannerAd(PlacementNames::MainMenu);
    StepSeconds(0.5f);
  }
  EXPECT_EQ(LogCount("Coinwell: (BANNER) APPLOVINBANNER Failed to display at MainMenu"), 20u);
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Banner."), 0u);
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
}

TEST_F(AppLovinAdapterTest, AClosedInterstitialRequestsExactlyOneMore) {
  CW_AppLovin* appLovin = StartApplovin();
  ASSERT_TRUE(appLovin->ShowInterstitial());
  EXPECT_FALSE(appLovin->ShowInterstitial());  // the preloaded one is on screen: nothing to show
  CloseAd();
  EXPECT_EQ(LogCount("Coinwell: Applovin: Interstitial Ad Hidden."), 1u);
  // The count covers the whole test, so a request from the refused second show on top of the one
  // from the close would make it 2.
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Interstitial."), 1u);
  StepSeconds(1.0f);
  EXPECT_TRUE(appLovin->IsInterstitialAvailable());
}

class AppLovinRewardTest : public AppLovinAdapterTest, public testing::WithParamInterface<RewardCase> {};

TEST_P(AppLovinRewardTest, OnlyAnApprovedRewardCompletesAndTheClosedVideoIsReplaced) {
  // Set before the start, so that the video preloaded there is already covered by the tuned
  // outcome.
  SetRewardedOutcome(Network::AppLovin, GetParam().outcome, GetParam().rewardFlag);
  CW_AppLovin* appLovin = StartApplovin();
  ASSERT_TRUE(appLovin->ShowRewardedVideo(PlacementNames::LevelFailed));
  CloseAd();

  // The vector holds the expected number of copies of the placement: one LevelFailed for a count
  // of 1, empty for 0. This checks the placement passed on as well as the number.
  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelFailed));
  // Despite its wording, this line goes with an approved reward and not with the display: a
  // rejected or skipped video was on screen too, yet must log none.
  EXPECT_EQ(LogCount("Coinwell: Applovin: Rewarded Ad Shown."), GetParam().completions);
  // The hidden line and the new request are expected once for every outcome, rewarded or not.
  EXPECT_EQ(LogCount("Coinwell: Applovin: Rewarded Ad Hidden."), 1u);
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Rewarded Video."), 1u);
  StepSeconds(1.0f);
  EXPECT_TRUE(appLovin->IsRewardedVideoAvailable());
}

// A completion needs both a finished video and the reward flag. Rejected lacks the flag and
// ClosedEarly lacks the finish, so each yields 0.
INSTANTIATE_TEST_SUITE_P(Outcomes, AppLovinRewardTest,
                         testing::Values(RewardCase{"Approved", RewardedOutcome::Finished, true, 1},
                                         RewardCase{"Rejected", RewardedOutcome::Finished, false, 0},
                                         RewardCase{"ClosedEarly", RewardedOutcome::Skipped, true, 0}),
                         RewardCaseName);

// The marker rules on texts the SDK would not send as such: the first rule that matches, in rule
// order, decides; a text with no marker changes nothing.
struct TextCase {
  // Used as the suffix of the generated test name, so it must be unique and made of letters,
  // digits or underscores.
  const char* name;
  const char* text;
  const char* line;  // the adapter's own line for the deciding marker; empty when nothing decides
  bool bannerLoaded;
  std::size_t completions;
  std::size_t interstitialRequests;
  std::size_t rewardedRequests;
};
// GoogleTest finds this overload by argument type and prints the case name in its messages instead
// of the raw bytes of the struct.
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class AppLovinEventTextTest : public AppLovinAdapterTest, public testing::WithParamInterface<TextCase> {};

TEST_P(AppLovinEventTextTest, TheFirstMatchingMarkerDecides) {
  CW_AppLovin* appLovin = StartApplovin();
  // Drops what the start logged, so that every count below, and the check for an empty log,
  // concerns this one text.
  engine::Log::ClearCaptured();
  // Calling the handler directly skips the SDK's delivery by object name, which lets a case use
  // any text.
  appLovin->onAppLovinEventReceived(GetParam().text);
  EXPECT_EQ(appLovin->isBannerLoaded, GetParam().bannerLoaded);
  // Only the number is compared: no video was shown here, so the test has no placement to expect.
  EXPECT_EQ(completions.size(), GetParam().completions);
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Interstitial."), GetParam().interstitialRequests);
  EXPECT_EQ(LogCount("Coinwell: Requesting AppLovin Rewarded Video."), GetParam().rewardedRequests);
  if (*GetParam().line == '\0') {
    EXPECT_TRUE(engine::Log::Captured().empty());
  } else {
    EXPECT_EQ(LogCount(std::string("Coinwell: ") + GetParam().line), 1u);
  }
}

// The order inside the text does not matter. In "REWARDAPPROVEDINFO|HIDDENINTER" the hidden
// interstitial wins although it comes second, giving 1 interstitial request and 0 completions. In
// "HIDDENREWARDED|REWARDAPPROVEDINFO" the approval wins, giving 1 completion and no rewarded
// request.
INSTANTIATE_TEST_SUITE_P(
    Texts, AppLovinEventTextTest,
    testing::Values(
        TextCase{"BannerMarkerInsideLongerText", "ev:LOADEDBANNER:0", "Applovin: Banner Ad Loaded.", true, 0, 0, 0},
        TextCase{"BannerLoadFailedIsNoLoad", "LOADBANNERFAILED", "Applovin: Banner Ad Load Failed.", false, 0, 0, 0},
        TextCase{"InterstitialLoadedIsNotAMarker", "LOADEDINTER", "", false, 0, 0, 0},
        TextCase{"DisplayedRewardedIsNotAMarker", "DISPLAYEDREWARDED", "", false, 0, 0, 0},
        TextCase{"HiddenInterBeatsRewardApproved", "REWARDAPPROVEDINFO|HIDDENINTER",
                 "Applovin: Interstitial Ad Hidden.", false, 0, 1, 0},
        TextCase{"RewardApprovedBeatsHiddenRewarded", "HIDDENREWARDED|REWARDAPPROVEDINFO",
                 "Applovin: Rewarded Ad Shown.", false, 1, 0, 0},
        TextCase{"HiddenRewardedAlone", "HIDDENREWARDED", "Applovin: Rewarded Ad Hidden.", false, 0, 0, 1}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mediation_test

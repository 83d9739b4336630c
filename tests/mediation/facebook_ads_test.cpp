// The Facebook adapter against the simulated SDK, driven through the frame loop: loads complete in
// later frames, the player closes full-screen ads, and native ads run out of validity.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/time.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/facebook_sdk.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

namespace fb = platform::ads::facebook;
using platform::ads::AdFormat;
using platform::ads::Network;

// Drives the mediator and its Facebook adapter over a simulated SDK and checks the result from
// three sides: the adapter's own flags, the SDK's counters per format, and the captured log lines.
// A test first edits the settings or the simulated network, then starts the mediator, which
// requests the ads, and then steps time so that the loads can finish. Most later checks compare a
// counter with a value read just before the action, so where that reading stands matters. Closing
// an ad is the test's own act, followed by more frames in which the adapter reacts.
const fb::Probe::Format& Tally(AdFormat format) { return fb::GetProbe().format(format); }

class FacebookAdsTest : public MediationTest {
 protected:
  void SetUp() override {
    // The base goes first: it installs an empty CWSettings, which would wipe the ids if they were
    // given before it.
    MediationTest::SetUp();
    GiveFacebookIds();
  }
  // A started mediator whose Facebook ads have all loaded.
  CW_FacebookAds* StartLoaded() {
    mediator = StartMediator();
    // One second lets the default loads finish. The expiry tests count on it too, as their ads
    // have already aged by this second when the test body goes on.
    StepSeconds(1.0f);
    return mediator->_FacebookAds.get();
  }
  // Each call starts again from the default configuration, so a second call drops the edits of the
  // first. Tests call it before StartLoaded so that the very first requests meet the edited
  // behaviour.
  static void Configure(const std::function<void(platform::ads::FormatBehaviour&, AdFormat)>& edit) {
    auto config = platform::ads::DefaultConfig();
    for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native}) {
      edit(config.network(Network::Facebook).format(f), f);
    }
    platform::ads::SetConfig(config);
  }
  // Null until StartLoaded has run, so a test that goes through the mediator must call that first.
  // The fixture does not own it; it is a component of a game object.
  Coinwell* mediator = nullptr;
};

TEST_F(FacebookAdsTest, InitialisationRequestsAllFourFormatsWithTheStoreIds) {
  CW_FacebookAds* facebook = StartLoaded();
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native}) {
    // Exactly one load each: start-up requests every format once, and nothing asks a second time
    // while the first second passes.
    EXPECT_EQ(Tally(f).loads, 1) << platform::ads::ToString(f);
  }
  EXPECT_EQ(Tally(AdFormat::Interstitial).lastPlacementId, "fb-inter");
  EXPECT_TRUE(facebook->isBannerLoaded && facebook->isInterstitialLoaded && facebook->isRewardedVideoLoaded &&
              facebook->isNativeAdLoaded);
  EXPECT_EQ(LogCount("Coinwell: Loaded Facebook Banner."), 1u);
}

TEST_F(FacebookAdsTest, TestAdsModeRequestsEveryFormatWithThePlaceholderIdEvenWithoutARecord) {
  // With the record gone, an id can come only from the test mode. Both lines must precede
  // StartLoaded, because the ids are used as the mediator starts.
  Settings().FacebookAds_Google.reset();
  SharedUtils::TestAds = true;
  StartLoaded();
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native}) {
    EXPECT_EQ(Tally(f).loads, 1);
    EXPECT_EQ(Tally(f).lastPlacementId, "YOUR_PLACEMENT_ID");
  }
}

TEST_F(FacebookAdsTest, NoRecordForTheStoreLogsOnceAndRequestsNothing) {
  SharedUtils::Platform = LumoraInteractive::Shared::Platforms::Amazon;  // only Google has ids
  StartLoaded();
  // The missing record is reported once for the network, not once for each of the four formats.
  EXPECT_EQ(LogCount("Coinwell: No ids for Facebook Ads on this store !"), 1u);
  for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native}) {
    // Counting creates is stricter than counting loads: not even an ad object may exist without an
    // id.
    EXPECT_EQ(Tally(f).creates, 0);
  }
}

TEST_F(FacebookAdsTest, AnEmptyIdLogsItsLineAndThatFormatNeverLoads) {
  Settings().FacebookAds_Google->InterstitalID.clear();
  CW_FacebookAds* facebook = StartLoaded();
  EXPECT_FALSE(facebook->IsInterstitialAvailable());
  // Start-up reports the empty id once, and the availability question above tries to request again
  // and reports it a second time. Moving that question below this line would leave a count of 1.
  EXPECT_EQ(LogCount("Coinwell: Facebook Interstitial Id is NULL"), 2u);
  EXPECT_EQ(Tally(AdFormat::Interstitial).creates, 0);
  EXPECT_TRUE(facebook->isBannerLoaded);
}

TEST_F(FacebookAdsTest, AShownAndClosedInterstitialIsReleasedAndExactlyOneNewOneRequested) {
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LevelComplete, std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL}}};
  CW_FacebookAds* facebook = StartLoaded();
  mediator->ShowInterstitialAd(PlacementNames::LevelComplete);
  EXPECT_FALSE(facebook->isInterstitialLoaded);  // cleared at once
  ASSERT_TRUE(platform::ads::TopShownAd().has_value());
  // Read after the show, so that whatever the show itself requested is already in the baseline.
  const int loadsBefore = Tally(AdFormat::Interstitial).loads;
  Step(30);
  EXPECT_EQ(Tally(AdFormat::Interstitial).loads, loadsBefore);  // nothing while it is on screen

  ASSERT_TRUE(platform::ads::CloseShownAd());
  StepSeconds(1.0f);

  // The request comes only after the close. Together with the check before it, this pins both the
  // moment and the number: one more load, not one per frame.
  EXPECT_EQ(Tally(AdFormat::Interstitial).loads, loadsBefore + 1);
  EXPECT_EQ(Tally(AdFormat::Interstitial).disposals, 1);
  EXPECT_EQ(LogCount("Coinwell: Facebook Interstitial ad did close."), 1u);
  EXPECT_TRUE(facebook->isInterstitialLoaded);
}

TEST_F(FacebookAdsTest, EachClosedRewardedVideoCompletesOnceForItsShowsPlacementThenRequestsAgain) {
  // Two placements share the same ad type, so a completion reported for the wrong placement would
  // show up in the recorded list.
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LevelFailed, std::vector<Rewarded>{Rewarded::FACEBOOKREWARDEDVIDEO}},
      {IterationTypes::Sequential, PlacementNames::MainMenu, std::vector<Rewarded>{Rewarded::FACEBOOKREWARDEDVIDEO}}};
  std::vector<PlacementNames> completed;
  // Declared after `completed` and so destroyed before it; the handler holds a reference to that
  // vector.
  const engine::ScopedConnection watching =
      Coinwell::OnRewardedVideoCompleted.Subscribe([&completed](PlacementNames p) { completed.push_back(p); });
  StartLoaded();

  for (const PlacementNames placement : {PlacementNames::LevelFailed, PlacementNames::MainMenu}) {
    mediator->ShowRewardedVideo(placement);
    const int loadsBefore = Tally(AdFormat::Rewarded).loads;
    StepSeconds(2.0f);
    EXPECT_EQ(Tally(AdFormat::Rewarded).loads, loadsBefore);  // playing: nothing completes, nothing loads
    ASSERT_TRUE(platform::ads::CloseShownAd());
    StepSeconds(1.0f);
    EXPECT_EQ(Tally(AdFormat::Rewarded).loads, loadsBefore + 1);
  }

  EXPECT_EQ(completed, (std::vector<PlacementNames>{PlacementNames::LevelFailed, PlacementNames::MainMenu}));
  EXPECT_EQ(LogCount("Coinwell: Facebook Rewarded Video Completed."), 2u);
}

// A video on screen is not "ready": a show the SDK refuses while it plays must neither claim the
// reward's placement nor take the playing video's handle from it.
TEST_F(FacebookAdsTest, APlayingRewardedVideoIsNotReadyAndKeepsItsOwnPlacement) {
  std::vector<PlacementNames> completed;
  const engine::ScopedConnection watching =
      Coinwell::OnRewardedVideoCompleted.Subscribe([&completed](PlacementNames p) { completed.push_back(p); });
  CW_FacebookAds* facebook = StartLoaded();
  ASSERT_TRUE(facebook->ShowRewardedVideo(PlacementNames::LevelFailed));
  // Two frames pass so that the checks see a video already playing, not just the moment of the
  // show call.
  Step(2);
  EXPECT_FALSE(facebook->isRewardedVideoLoaded);
  // The question also sets off the request for the next video, which is the one that is ready
  // further down.
  EXPECT_FALSE(facebook->IsRewardedVideoAvailable());
  EXPECT_FALSE(facebook->ShowRewardedVideo(PlacementNames::MainMenu));
  // The refused call asked for MainMenu. Had it written its placement before finding out that no
  // video was ready, the playing video would reward the wrong one.
  EXPECT_EQ(facebook->rewardPlacement, PlacementNames::LevelFailed);
  EXPECT_EQ(Tally(AdFormat::Rewarded).shows, 1);

  StepSeconds(1.0f);  // the next video has loaded behind the playing one
  ASSERT_TRUE(platform::ads::CloseShownAd());
  StepSeconds(0.1f);
  EXPECT_EQ(completed, std::vector<PlacementNames>{PlacementNames::LevelFailed});
  EXPECT_EQ(Tally(AdFormat::Rewarded).disposals, 1) << "only the closed video goes";
  EXPECT_TRUE(facebook->IsRewardedVideoAvailable());
  ASSERT_TRUE(facebook->ShowRewardedVideo(PlacementNames::MainMenu));
  ASSERT_TRUE(platform::ads::CloseShownAd());
  StepSeconds(0.1f);
  EXPECT_EQ(completed, (std::vector<PlacementNames>{PlacementNames::LevelFailed, PlacementNames::MainMenu}));
}

// Closing interstitial A releases A; B, loaded while A was on screen, stays ready and no third one is
// asked for.
TEST_F(FacebookAdsTest, ClosingAnInterstitialKeepsTheNextOneThatLoadedMeanwhile) {
  CW_FacebookAds* facebook = StartLoaded();
  ASSERT_TRUE(facebook->ShowInterstitial());
  EXPECT_FALSE(facebook->IsInterstitialAvailable());  // asks for B
  StepSeconds(1.0f);
  ASSERT_TRUE(facebook->IsInterstitialAvailable());
  // The baseline already holds both A and B, so any further load would be a third ad.
  const int loadsBefore = Tally(AdFormat::Interstitial).loads;

  ASSERT_TRUE(platform::ads::CloseShownAd());
  StepSeconds(1.0f);
  EXPECT_EQ(Tally(AdFormat::Interstitial).disposals, 1);
  // Unlike a close with nothing in reserve, which requests a new ad, this one finds B ready and
  // must leave the count alone.
  EXPECT_EQ(Tally(AdFormat::Interstitial).loads, loadsBefore);
  EXPECT_TRUE(facebook->IsInterstitialAvailable());
  ASSERT_TRUE(facebook->ShowInterstitial());
  EXPECT_TRUE(platform::ads::TopShownAd().has_value());
}

TEST_F(FacebookAdsTest, AHiddenBannerIsDisposedAndReRequestedAndTheNextShowUsesTheNewOne) {
  Settings().BannerPosition = BannerPositions::BOTTOM;
  Settings().BannerAdSequences = {
      {IterationTypes::Sequential, PlacementNames::PauseScreen, std::vector<Banner>{Banner::FACEBOOKBANNER}}};
  CW_FacebookAds* facebook = StartLoaded();
  mediator->ShowBannerAd(PlacementNames::PauseScreen);
  ASSERT_EQ(platform::ads::ShownBanners().size(), 1u);
  EXPECT_EQ(platform::ads::ShownBanners()[0].position, platform::ads::BannerPosition::Bottom);

  mediator->HideBanner();
  EXPECT_TRUE(platform::ads::ShownBanners().empty());
  EXPECT_FALSE(facebook->isBannerLoaded);
  EXPECT_EQ(Tally(AdFormat::Banner).disposals, 1);
  // One load from start-up and one made by the hide itself; no frame has been stepped in between.
  EXPECT_EQ(Tally(AdFormat::Banner).loads, 2);

  mediator->ShowBannerAd(PlacementNames::PauseScreen);  // not loaded yet: a failure (and a fresh request)
  EXPECT_EQ(LogCount("Coinwell: (BANNER) FACEBOOKBANNER Failed to display at PauseScreen"), 1u);
  StepSeconds(1.0f);
  EXPECT_TRUE(platform::ads::ShownBanners().empty());  // loaded hidden
  mediator->ShowBannerAd(PlacementNames::PauseScreen);
  EXPECT_EQ(platform::ads::ShownBanners().size(), 1u);
  // The first and the last show count. The failed attempt between them never put a banner up and
  // is not in the tally.
  EXPECT_EQ(Tally(AdFormat::Banner).shows, 2);
}

// A loaded ad that has outlived its validity is refused by the SDK; the adapter must not stay
// "loaded" for ever but fetch a fresh one that the next show plays.
struct ExpiredCase {
  const char* name;
  AdFormat format;
  // Takes the mediator as an argument because the cases are built before any fixture object
  // exists.
  std::function<void(Coinwell*)> show;
  // Banners and full-screen ads are tracked separately by the simulated display, so each case
  // brings its own check.
  std::function<bool()> onScreen;
};
// Googletest prints a parameter through this; without it the struct would be listed as raw bytes.
void PrintTo(const ExpiredCase& c, std::ostream* os) { *os << c.name; }

class FacebookExpiredAdTest : public FacebookAdsTest, public testing::WithParamInterface<ExpiredCase> {};

TEST_P(FacebookExpiredAdTest, ARefusedShowRequestsAFreshAdThatTheNextShowPlays) {
  const ExpiredCase& c = GetParam();
  Configure([&c](platform::ads::FormatBehaviour& b, AdFormat f) {
    // Only the format under test gets the short validity; the others keep their defaults and
    // cannot disturb the case.
    if (f == c.format) b.validFor = 2.0f;
  });
  Settings().BannerAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu, std::vector<Banner>{Banner::FACEBOOKBANNER}}};
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu, std::vector<Rewarded>{Rewarded::FACEBOOKREWARDEDVIDEO}}};
  StartLoaded();
  // The start-up second and these 1.5 s make 2.5 s since the request, beyond the 2.0 s of
  // validity.
  StepSeconds(1.5f);  // loaded, but no longer valid
  const int loadsBefore = Tally(c.format).loads;

  c.show(mediator);
  EXPECT_FALSE(c.onScreen());
  // No frame passes between the refusal and this check, so the new request must be made inside the
  // show call, and only once.
  EXPECT_EQ(Tally(c.format).loads, loadsBefore + 1);

  // Long enough for the fresh ad to load, yet well inside its 2.0 s of validity.
  StepSeconds(1.0f);
  c.show(mediator);
  EXPECT_TRUE(c.onScreen());
}

// The last lambda turns the case name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, FacebookExpiredAdTest,
                         testing::Values(ExpiredCase{"Banner", AdFormat::Banner,
                                                     [](Coinwell* cw) { cw->ShowBannerAd(PlacementNames::MainMenu); },
                                                     [] { return !platform::ads::ShownBanners().empty(); }},
                                         ExpiredCase{
                                             "RewardedVideo", AdFormat::Rewarded,
                                             [](Coinwell* cw) { cw->ShowRewardedVideo(PlacementNames::MainMenu); },
                                             [] { return platform::ads::TopShownAd().has_value(); }}),
                         [](const testing::TestParamInfo<ExpiredCase>& info) { return std::string(info.param.name); });

TEST_F(FacebookAdsTest, BannerLoadFailureIsLoggedWithTheNetworksText) {
  Configure([](platform::ads::FormatBehaviour& b, AdFormat f) {
    if (f == AdFormat::Banner) {
      // A fill of zero makes the banner request fail, and the text below it is what the log line
      // must carry.
      b.fill = 0.0f;
      b.failure = "No fill";
    }
  });
  CW_FacebookAds* facebook = StartLoaded();
  // A retry that failed within the same second would add a second line.
  EXPECT_EQ(LogCount("Coinwell: Facebook Banner failed to load :No fill"), 1u);
  EXPECT_FALSE(facebook->isBannerLoaded);
}

TEST_F(FacebookAdsTest, ANativeAdFillsTheGamesViewWithTheSdkTexts) {
  Settings().NativeAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LoadingScreen, std::vector<Native>{Native::FACEBOOKNATIVEAD}}};
  CW_FacebookAds* facebook = StartLoaded();
  CW_FacebookNative* view = facebook->NativeAd.get();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(view->NativeAdPanel->activeSelf());  // hidden until an ad goes in

  mediator->ShowNativeAd(PlacementNames::LoadingScreen);

  // The expected texts are read from the simulated network rather than written out here, so a
  // change of its defaults does not break the test.
  const platform::ads::NativeTexts texts = platform::ads::Behaviour(Network::Facebook).format(AdFormat::Native).texts;
  EXPECT_TRUE(view->NativeAdPanel->activeSelf());
  EXPECT_EQ(view->advertiserName->text, texts.advertiser);
  EXPECT_EQ(view->socialContext->text, texts.socialContext);
  EXPECT_EQ(view->body->text, texts.body);
  EXPECT_EQ(view->sponsored->text, texts.sponsored);
  EXPECT_EQ(view->callToActionButton->GetComponentInChildren<engine::Text>()->text, texts.callToAction);
  EXPECT_EQ(view->adChoices->ad(), facebook->nativeAd);
  EXPECT_EQ(fb::GetProbe().interactionViews, 3);

  // The raw `view` pointer cannot tell that its object has been destroyed; the Ref turns false
  // when it is.
  const engine::Ref<CW_FacebookNative> shown = view;
  mediator->HideNativeAd(PlacementNames::LoadingScreen);
  EXPECT_FALSE(shown);  // the shown view is gone, a fresh hidden one waits for the next ad
  ASSERT_TRUE(facebook->NativeAd);
  EXPECT_FALSE(facebook->NativeAd->NativeAdPanel->activeSelf());
  EXPECT_EQ(LogCount("Coinwell: Facebook NativeAd Destroyed."), 1u);
  // The start-up load plus the one that replaces the hidden ad.
  EXPECT_EQ(Tally(AdFormat::Native).loads, 2);
}

TEST_F(FacebookAdsTest, ALoadedNativeAdReportedInvalidAsksForANewOneWithANewView) {
  Configure([](platform::ads::FormatBehaviour& b, AdFormat f) {
    if (f == AdFormat::Native) b.validFor = 2.0f;
  });
  CW_FacebookAds* facebook = StartLoaded();
  const engine::Ref<CW_FacebookNative> firstView = facebook->NativeAd;
  // Asked while the ad is still valid, this must not request anything; otherwise the later count
  // of 2 would be exceeded.
  ASSERT_TRUE(facebook->IsNativeAdAvailable());
  StepSeconds(2.5f);  // still flagged loaded, but no longer valid
  // Time alone does not clear the flag. The adapter finds out that the ad has expired only when it
  // is asked.
  ASSERT_TRUE(facebook->isNativeAdLoaded);

  // This question does the work: it drops the old ad and its view and requests a new one in the
  // same call, as the checks below run without another frame.
  EXPECT_FALSE(facebook->IsNativeAdAvailable());

  EXPECT_EQ(Tally(AdFormat::Native).loads, 2);
  EXPECT_TRUE(facebook->NativeAd);
  EXPECT_NE(facebook->NativeAd, firstView);
  EXPECT_FALSE(firstView);  // the replaced ad's view does not linger
  StepSeconds(1.0f);
  EXPECT_TRUE(facebook->IsNativeAdAvailable());
}

TEST_F(FacebookAdsTest, ThePortraitScreenGetsThePortraitView) {
  // Set before start-up, since the view is created along with the native ad request.
  SharedUtils::SetGameOrientation(LumoraInteractive::Shared::Orientation::Portrait);
  CW_FacebookAds* facebook = StartLoaded();
  ASSERT_TRUE(facebook->NativeAd);
  EXPECT_EQ(facebook->NativeAd->gameObject()->name, "NativeAd (Portrait)");
}

TEST_F(FacebookAdsTest, AdsKeepLoadingWhileTheGameRunsAtThePauseTimeScale) {
  // Lowered before the mediator starts, so the requests and the whole wait run at the slow scale.
  engine::Time::timeScale = 0.01f;
  CW_FacebookAds* facebook = StartLoaded();  // one second of real time, a hundredth of game time
  EXPECT_TRUE(facebook->isInterstitialLoaded);
  EXPECT_TRUE(facebook->isRewardedVideoLoaded);
  EXPECT_TRUE(facebook->isBannerLoaded);
  // Put back by hand. The checks above are EXPECTs, which do not leave the test on failure, so
  // this line is still reached.
  engine::Time::timeScale = 1.0f;
}

}  // namespace
}  // namespace mediation_test

/*
 * Exercises the simulated Facebook ad objects through their whole life: create for a placement,
 * register with an owner object, set callbacks, load, show, dispose. The callbacks write to a
 * shared log, which is read after the simulation has been stepped, since answers to loads, closes
 * and clicks come through the frame loop. The owner matters as much as the ad: once it is
 * destroyed, a pending load no longer reports anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "platform/ads/facebook_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
namespace fb = platform::ads::facebook;

namespace {

class FacebookSdkTest : public ads_test::AdSimTest {
 protected:
  // Filled by callbacks that capture the fixture, and cleared between phases or table rows so that
  // each comparison starts from an empty log.
  std::vector<std::string> events_;
  engine::GameObject* owner_ = nullptr;
  void SetUp() override {
    AdSimTest::SetUp();
    owner_ = engine::GameObject::Create("Coinwell");
  }
};

TEST_F(FacebookSdkTest, BannerLoadsShowsAtItsPositionAndReportsNoFillText) {
  auto banner = fb::AdView::Create("YOUR_PLACEMENT_ID", fb::AdSize::BANNER_HEIGHT_50);
  banner->Register(owner_);
  banner->onLoad = [&] { events_.push_back("load"); };
  banner->onError = [&](const std::string& e) { events_.push_back("error:" + e); };
  banner->onImpression = [&] { events_.push_back("impression"); };
  EXPECT_FALSE(banner->Show(fb::AdPosition::TOP)) << "nothing loaded yet";
  banner->LoadAd();
  Settle();
  ASSERT_EQ(events_, std::vector<std::string>{"load"});
  // Loading does not put this banner on screen; it takes an explicit Show, which returns false
  // until a load has succeeded.
  ASSERT_TRUE(banner->Show(fb::AdPosition::TOP));
  Step();
  EXPECT_EQ(events_.back(), "impression");
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(ShownBanners()[0].position, BannerPosition::Top);
  // Disposal removes the banner at once, without a frame step in between.
  banner->Dispose();
  EXPECT_TRUE(ShownBanners().empty());

  TuneFormat(Network::Facebook, AdFormat::Banner, [](FormatBehaviour& f) {
    f.fill = 0.0f;
    f.failure = "No fill";
  });
  events_.clear();
  auto second = fb::AdView::Create("YOUR_PLACEMENT_ID", fb::AdSize::BANNER_HEIGHT_50);
  second->Register(owner_);
  second->onError = [&](const std::string& e) { events_.push_back("error:" + e); };
  second->LoadAd();
  Settle();
  EXPECT_EQ(events_, std::vector<std::string>{"error:No fill"});
  // Counts attempts over both banner objects, failed ones included: one load that succeeded plus
  // one without fill makes 2.
  EXPECT_EQ(fb::GetProbe().format(AdFormat::Banner).loads, 2);
}

TEST_F(FacebookSdkTest, InterstitialClosesOnceThroughTheFrameLoopAndCanBeDisposedInTheHandler) {
  auto ad = fb::InterstitialAd::Create("inter-1");
  ad->Register(owner_);
  ad->onLoad = [&] { events_.push_back("load"); };
  // The handler captures the test's own handle by reference and empties it, so nothing after
  // reset() may use ad. The ad has to cope with losing this handle while its notification is still
  // running.
  ad->onClose = [&] {
    events_.push_back("close");
    ad->Dispose();
    ad.reset();  // as the game does: let go of the closed ad inside the notification
  };
  ad->LoadAd();
  Settle();
  ASSERT_TRUE(ad->Show());
  EXPECT_FALSE(ad->Show()) << "an ad plays once";
  ASSERT_TRUE(TopShownAd().has_value());
  EXPECT_EQ(TopShownAd()->network, Network::Facebook);
  EXPECT_EQ(TopShownAd()->format, AdFormat::Interstitial);
  ASSERT_TRUE(CloseShownAd());
  // Closing only schedules the notification; onClose has not run until a frame passes.
  EXPECT_EQ(events_, std::vector<std::string>{"load"});
  // Extra frames give a second close the chance to show up, yet the log must hold exactly one.
  Step(3);
  EXPECT_EQ(events_, (std::vector<std::string>{"load", "close"}));
  EXPECT_EQ(ad, nullptr);
  // Dispose followed by dropping the handle counts as one disposal, not two.
  EXPECT_EQ(fb::GetProbe().format(AdFormat::Interstitial).disposals, 1);
}

TEST_F(FacebookSdkTest, RewardedOutcomes) {
  // overlay tells whether an ad is on screen right after Show. Only onClose and onError are set
  // below, so a finished and a skipped video both log just "close".
  struct Case {
    RewardedOutcome outcome;
    bool overlay;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {RewardedOutcome::Finished, true, {"close"}},
      {RewardedOutcome::Skipped, true, {"close"}},
      {RewardedOutcome::Failed, false, {"error:cannot play"}},
  };
  for (const Case& c : cases) {
    TuneFormat(Network::Facebook, AdFormat::Rewarded, [&](FormatBehaviour& f) {
      f.outcome = c.outcome;
      f.failure = "cannot play";
    });
    events_.clear();
    auto ad = fb::RewardedVideoAd::Create("rv");
    ad->Register(owner_);
    ad->onClose = [&] { events_.push_back("close"); };
    ad->onError = [&](const std::string& e) { events_.push_back("error:" + e); };
    ad->LoadAd();
    Settle();
    // Show accepts even the ad that is going to fail; the failure arrives later through onError.
    ASSERT_TRUE(ad->Show());
    EXPECT_EQ(TopShownAd().has_value(), c.overlay) << ToString(c.outcome);
    CloseShownAd();
    Step(2);
    EXPECT_EQ(events_, c.events) << ToString(c.outcome);
  }
}

TEST_F(FacebookSdkTest, NativeAdSuppliesTextsExpiresAndReportsClicksOnRegisteredViews) {
  TuneFormat(Network::Facebook, AdFormat::Native, [](FormatBehaviour& f) {
    f.validFor = 10.0f;
    f.texts.advertiser = "Tidewater Games";
    f.texts.callToAction = "Play";
  });
  // Nearly stops scaled time: the 10.5 s that pass below amount to about 0.01 s of it, so an
  // expiry measured in scaled time would not trigger.
  engine::Time::timeScale = 0.001f;
  auto ad = fb::NativeAd::Create("native");
  ad->Register(owner_);
  int clicks = 0;
  ad->onClick = [&] { ++clicks; };
  ad->LoadAd();
  EXPECT_FALSE(ad->IsValid());
  EXPECT_EQ(ad->advertiserName(), "");
  Settle();
  ASSERT_TRUE(ad->IsValid());
  EXPECT_EQ(ad->advertiserName(), "Tidewater Games");
  EXPECT_EQ(ad->callToAction(), "Play");
  // This text was not tuned above, so it keeps its default.
  EXPECT_EQ(ad->sponsoredTranslation(), NativeTexts{}.sponsored);

  auto* cta = engine::GameObject::CreateWith<engine::RectTransform>("CallToAction");
  auto* ctaButton = cta->AddComponent<engine::Button>();
  auto* icon = engine::GameObject::CreateWith<engine::RectTransform>("Icon");
  auto* unregistered = engine::GameObject::CreateWith<engine::RectTransform>("Other")->AddComponent<engine::Button>();
  // Covers both kinds of view, one with a button of its own and one without; the third object is
  // deliberately left off the list.
  ad->RegisterGameObjectsForInteraction({cta, icon});
  ctaButton->Click();
  ASSERT_NE(icon->GetComponent<engine::Button>(), nullptr) << "a view without a button gets one";
  icon->GetComponent<engine::Button>()->Click();
  unregistered->Click();
  EXPECT_EQ(clicks, 0) << "clicks are reported in the next frame";
  Step();
  // Three buttons were clicked, but the unregistered one adds nothing.
  EXPECT_EQ(clicks, 2);

  StepSeconds(9.0f);  // loaded half a second in, so 9.5 s old now
  EXPECT_TRUE(ad->IsValid());
  // Brings the age to about 10.5 s, past the validFor of 10.
  StepSeconds(1.0f);
  EXPECT_FALSE(ad->IsValid()) << "validity runs in unscaled time";

  ad->Dispose();
  // The button outlives the ad and can still be clicked; only the reporting has ended.
  ctaButton->Click();
  Step();
  EXPECT_EQ(clicks, 2) << "a disposed ad reports nothing";
}

TEST_F(FacebookSdkTest, NothingReachesAnOwnerThatIsGone) {
  auto ad = fb::RewardedVideoAd::Create("rv");
  ad->Register(owner_);
  ad->onLoad = [&] { events_.push_back("load"); };
  ad->LoadAd();
  // Destroyed between the request and its answer. The ad and its onLoad handler both still exist,
  // so the missing owner is what keeps the log empty.
  engine::Destroy(owner_);
  Settle();
  EXPECT_TRUE(events_.empty());
}

}  // namespace

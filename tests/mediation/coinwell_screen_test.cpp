// What the mediator lets onto the screen: one full-screen ad at a time (network or house), and one
// banner at a time, whichever network it comes from.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/ads_manager.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/facebook_sdk.h"
#include "platform/ads/vungle_sdk.h"
#include "project/fgl_settings.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace vg = platform::ads::vungle;
using platform::ads::ShownAds;
using platform::ads::ShownBanners;

constexpr const char* kRefusedLine = "a full-screen ad is already on screen";

class CoinwellScreenTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
    GiveFacebookIds();
    // Two ready networks for each full-screen format: a refused show must not fall through to the
    // second one.
    Settings().InterstitialAdSequences = {
        {IterationTypes::Sequential, PlacementNames::MainMenu,
         std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL, Inter::VUNGLEVIDEOINTERSTITIAL}}};
    Settings().RewardedAdSequences = {
        {IterationTypes::Sequential, PlacementNames::LevelFailed,
         std::vector<Rewarded>{Rewarded::FACEBOOKREWARDEDVIDEO, Rewarded::VUNGLEREWARDEDVIDEO}}};
    StartLoaded();
    crossPromo = mediator->gameObject()->AddComponent<FakeCrossPromo>();
    crossPromo->fetched = true;
    mediator->_LumoraAds = crossPromo;
  }
  FakeCrossPromo* crossPromo = nullptr;
};

// One row: what is on screen first, and the full-screen show asked for while it is.
struct StackCase {
  const char* name;
  std::function<void(Coinwell*, FakeCrossPromo*)> first;
  std::function<void(Coinwell*)> second;
};
void PrintTo(const StackCase& c, std::ostream* os) { *os << c.name; }

void NetworkInterstitial(Coinwell* cw, FakeCrossPromo*) { cw->ShowInterstitialAd(PlacementNames::MainMenu); }
void NetworkRewarded(Coinwell* cw, FakeCrossPromo*) { cw->ShowRewardedVideo(PlacementNames::LevelFailed); }
void HouseFullScreen(Coinwell*, FakeCrossPromo* house) { house->fullScreenShowing = true; }

class FullScreenStackTest : public CoinwellScreenTest, public testing::WithParamInterface<StackCase> {};

TEST_P(FullScreenStackTest, ASecondFullScreenShowDoesNothingButWarnOnce) {
  const StackCase& c = GetParam();
  c.first(mediator, crossPromo);
  const std::size_t shownBefore = ShownAds().size();
  const std::vector<std::string> houseCallsBefore = crossPromo->calls;
  engine::Log::ClearCaptured();

  c.second(mediator);

  EXPECT_EQ(ShownAds().size(), shownBefore);
  EXPECT_EQ(crossPromo->calls, houseCallsBefore);
  EXPECT_TRUE(vg::GetProbe().plays.empty()) << "the second network was asked to play";
  EXPECT_EQ(engine::Log::CountContaining(kRefusedLine), 1u);
  EXPECT_EQ(LinesStartingWith("Coinwell: (INTERSTITIAL) Showing").size() +
                LinesStartingWith("Coinwell: (REWARDED VIDEO) Showing").size(),
            0u);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, FullScreenStackTest,
    testing::Values(StackCase{"InterstitialOverInterstitial", NetworkInterstitial,
                              [](Coinwell* cw) { cw->ShowInterstitialAd(PlacementNames::MainMenu); }},
                    StackCase{"RewardedOverRewarded", NetworkRewarded,
                              [](Coinwell* cw) { cw->ShowRewardedVideo(PlacementNames::LevelFailed); }},
                    StackCase{"RewardedOverInterstitial", NetworkInterstitial,
                              [](Coinwell* cw) { cw->ShowRewardedVideo(PlacementNames::LevelFailed); }},
                    StackCase{"HouseInterstitialOverRewarded", NetworkRewarded,
                              [](Coinwell* cw) { EXPECT_FALSE(cw->ShowCrossPromoInterstitialAd()); }},
                    StackCase{"HouseVideoOverInterstitial", NetworkInterstitial,
                              [](Coinwell* cw) { EXPECT_FALSE(cw->ShowCrossPromoVideoAd()); }},
                    StackCase{"InterstitialOverHouseAd", HouseFullScreen,
                              [](Coinwell* cw) { cw->ShowInterstitialAd(PlacementNames::MainMenu); }},
                    StackCase{"RewardedOverHouseAd", HouseFullScreen,
                              [](Coinwell* cw) { cw->ShowRewardedVideo(PlacementNames::LevelFailed); }}),
    [](const testing::TestParamInfo<StackCase>& info) { return std::string(info.param.name); });

TEST_F(CoinwellScreenTest, TwoRewardedRequestsGiveOneVideoAndOneRewardThenTheNextShowWorksAgain) {
  mediator->ShowRewardedVideo(PlacementNames::LevelFailed);
  mediator->ShowRewardedVideo(PlacementNames::LevelFailed);
  ASSERT_EQ(ShownAds().size(), 1u);
  CloseAd();
  EXPECT_EQ(completions, std::vector<PlacementNames>{PlacementNames::LevelFailed});
  EXPECT_TRUE(ShownAds().empty());

  StepSeconds(1.0f);
  mediator->ShowInterstitialAd(PlacementNames::MainMenu);
  EXPECT_EQ(ShownAds().size(), 1u);
}

// A refused house interstitial does not fall back to a network interstitial behind the player's back:
// the facade's fallback would only be refused again.
TEST_F(CoinwellScreenTest, AHouseAdOnScreenRefusesTheHouseRequestAndItsNetworkFallbackWithOneWarning) {
  LumoraInteractive::Forgeline::FGLSettings settings;
  settings.EnableAdvertisements = true;
  settings.EnableCrossPromo = true;
  LumoraInteractive::Forgeline::FGLSettings::SetInstanceForTests(settings);
  crossPromo->fullScreenShowing = true;
  engine::Log::ClearCaptured();

  AdsManager::ShowHouseAdvertisement(PlacementNames::MainMenu);

  EXPECT_EQ(engine::Log::CountContaining(kRefusedLine), 1u);
  EXPECT_TRUE(ShownAds().empty());
  EXPECT_EQ(crossPromo->calls, std::vector<std::string>{});
}

TEST_F(CoinwellScreenTest, ARoundRobinBannerPlacementKeepsOneBannerOnScreen) {
  CWSettings::OverrideBannerAdSequences(
      {{IterationTypes::RoundRobin, PlacementNames::PauseScreen,
        std::vector<Banner>{Banner::FACEBOOKBANNER, Banner::IRONSOURCEBANNER, Banner::INMOBIBANNER}}});
  // InMobi loads its banner only when asked; one walk asks, the load takes half a second.
  EXPECT_FALSE(mediator->_InMobi->IsBannerAvailable());
  StepSeconds(1.0f);

  std::vector<platform::ads::Network> shown;
  for (int walk = 0; walk < 6; ++walk) {
    mediator->ShowBannerAd(PlacementNames::PauseScreen);
    ASSERT_EQ(ShownBanners().size(), 1u) << "walk " << walk;
    shown.push_back(ShownBanners()[0].network);
    StepSeconds(1.0f);  // a hidden network's next banner loads meanwhile
  }
  using N = platform::ads::Network;
  // InMobi's taken-down banner is destroyed, not replaced: at its second turn it has none ready (the
  // ready test asks for one) and the walk goes on to Facebook.
  EXPECT_EQ(shown, (std::vector<N>{N::Facebook, N::IronSource, N::InMobi, N::Facebook, N::IronSource, N::Facebook}));
  EXPECT_EQ(LogCount("Coinwell: (BANNER) INMOBIBANNER Failed to display at PauseScreen"), 1u);

  mediator->HideBanner();
  EXPECT_TRUE(ShownBanners().empty());
}

}  // namespace
}  // namespace mediation_test

/*
 * Exercises the simulated ad surfaces: full-screen overlays that answer through a close callback,
 * and banner strips that stay until hidden. The tests show an ad, inspect it through the lists of
 * shown ads and banners, then close it and step frames. Closing removes an overlay at once but
 * delivers its callback in the next frame, so a step is needed between a close and a check of its
 * report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;

namespace {

class AdDisplayTest : public ads_test::AdSimTest {
 protected:
  // Returns the first button below root with that name, or null. The callers click the result
  // directly, so the names must match those in the overlay.
  static engine::Button* FindButton(engine::GameObject* root, const std::string& name) {
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
      if (b->gameObject()->name == name) return b;
    }
    return nullptr;
  }
};

TEST_F(AdDisplayTest, OverlayCoversEverythingNamesTheAdAndReportsItsCloseNextFrame) {
  auto* gameCanvas =
      engine::GameObject::CreateWith<engine::RectTransform>("Pause Menu")->AddComponent<engine::Canvas>();
  // A high order for a game canvas, so the overlay has to place itself above what the game already
  // shows.
  gameCanvas->sortingOrder = 1000;
  std::vector<CloseInfo> closes;
  ShowFullscreen(Network::Vungle, AdFormat::Rewarded, [&](const CloseInfo& i) { closes.push_back(i); });

  const auto shown = TopShownAd();
  ASSERT_TRUE(shown.has_value());
  auto* canvas = shown->overlay->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->sortingOrder, gameCanvas->sortingOrder);
  std::string texts;
  for (auto* t : shown->overlay->GetComponentsInChildren<engine::Text>()) texts += t->text + "|";
  EXPECT_NE(texts.find("Vungle"), std::string::npos) << texts;
  EXPECT_NE(texts.find("Rewarded"), std::string::npos) << texts;

  // Following the ad does not close it. The click is remembered and reported later, in the
  // CloseInfo of the close.
  FindButton(shown->overlay, "Call To Action")->Click();
  FindButton(shown->overlay, "Close")->Click();
  EXPECT_FALSE(TopShownAd().has_value()) << "the overlay goes at once";
  EXPECT_TRUE(closes.empty()) << "the network hears of it in the next frame";
  Step();
  ASSERT_EQ(closes.size(), 1u);
  EXPECT_TRUE(closes[0].clicked);
  EXPECT_TRUE(closes[0].byPlayer);
  // Further frames must not deliver the same close again, and closing with nothing on screen
  // returns false.
  Step(3);
  EXPECT_EQ(closes.size(), 1u);
  EXPECT_FALSE(CloseShownAd());
}

// The first ad closes itself after 5 seconds and the second has no time limit. The newest one is
// on top, so CloseShownAd() takes Leadbolt and leaves the timed ad running underneath.
TEST_F(AdDisplayTest, OverlaysStackAndTimedOnesCloseThemselvesInUnscaledTime) {
  engine::Time::timeScale = 0.01f;
  std::vector<std::string> closed;
  ShowFullscreen(
      Network::AdColony, AdFormat::Interstitial,
      [&](const CloseInfo& i) { closed.push_back(std::string("AdColony:") + (i.byPlayer ? "player" : "timer")); },
      5.0f);
  ShowFullscreen(Network::Leadbolt, AdFormat::Rewarded, [&](const CloseInfo&) { closed.push_back("Leadbolt"); });
  ASSERT_EQ(ShownAds().size(), 2u);
  EXPECT_EQ(TopShownAd()->network, Network::Leadbolt);

  ASSERT_TRUE(CloseShownAd());
  Step();
  EXPECT_EQ(closed, std::vector<std::string>{"Leadbolt"});
  // This stops short of the 5 seconds and the next step passes them, at about 5.5. At a time scale
  // of 0.01 a scaled timer would have counted only some 0.055 seconds by then.
  StepSeconds(4.5f);
  EXPECT_EQ(closed.size(), 1u);
  StepSeconds(1.0f);
  EXPECT_EQ(closed, (std::vector<std::string>{"Leadbolt", "AdColony:timer"}));
  EXPECT_TRUE(ShownAds().empty());
}

TEST_F(AdDisplayTest, BannerStripSitsAtItsEdgeUntilHidden) {
  const BannerId top = ShowBannerStrip(Network::InMobi, BannerPosition::Top);
  const BannerId bottom = ShowBannerStrip(Network::Facebook, BannerPosition::Bottom);
  ASSERT_EQ(ShownBanners().size(), 2u);
  // Measures the strip's first child, whose rectangle is the one placed at the screen edge. World
  // y grows upwards, so the top banner ends at the screen height and the bottom one starts at 0.
  auto edgeOf = [](const ShownBanner& b) {
    auto* rt = static_cast<engine::RectTransform*>(b.strip->transform()->GetChild(0));
    return rt->WorldRect();
  };
  const auto topRect = edgeOf(ShownBanners()[0]);
  const auto bottomRect = edgeOf(ShownBanners()[1]);
  EXPECT_FLOAT_EQ(topRect.yMax(), static_cast<float>(engine::Screen::height));
  EXPECT_FLOAT_EQ(bottomRect.yMin(), 0.0f);
  EXPECT_FLOAT_EQ(topRect.width, static_cast<float>(engine::Screen::width));

  HideBannerStrip(top);
  Step();
  ASSERT_EQ(ShownBanners().size(), 1u);
  EXPECT_EQ(ShownBanners()[0].id, bottom);
}

}  // namespace

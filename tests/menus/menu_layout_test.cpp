// The five menu screens at 1280 × 720 and 720 × 1280, by their laid-out rects: every shown button lies
// on the screen, none overlaps another, and none sits where the ads go (the banner strip along the
// bottom; on the main menu the house icon and the house video in either orientation's views). Also a
// picture of the main menu in both shapes, which must show the screen and not a blank frame.

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "crosspromo/lumora_ads_templates.h"
#include "engine/application.h"
#include "engine/render/renderer.h"
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "menus/theme.h"
#include "tests/common/render_test.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

struct Shape {
  int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.width << " x " << s.height; }
constexpr Shape kLandscape{1280, 720};
constexpr Shape kPortrait{720, 1280};
constexpr float kBannerStrip = 50.0f;  // a network banner's height across the screen

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  const glm::vec2 lo = glm::max(a.min(), b.min());
  const glm::vec2 hi = glm::min(a.max(), b.max());
  return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;
}

std::string Describe(const engine::Rect& r) {
  return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
         std::to_string(r.height) + ")";
}

// Where a house view of `view` puts its panel `panel` on this screen: the landscape template's on a
// wide screen, either orientation's on a tall one (a portrait game may be shown the landscape views:
// the orientation they are picked by reads as landscape once the screen rotates freely).
std::vector<engine::Rect> HouseAdRects(const std::string& view, const std::string& panel) {
  LumoraInteractive::LumoraAds::RegisterLumoraAdsTemplates();
  std::vector<engine::Rect> rects;
  const bool tall = engine::Screen::height > engine::Screen::width;
  for (const bool portrait : {false, true}) {
    if (portrait && !tall) continue;
    engine::GameObject* root =
        engine::Resources::Instantiate(LumoraInteractive::LumoraAds::TemplatePath(view, portrait));
    const auto* rt = dynamic_cast<const engine::RectTransform*>(root->transform()->Find(panel));
    if (rt != nullptr) rects.push_back(rt->WorldRect());
    engine::DestroyImmediate(root);
  }
  return rects;
}

class MenuLayoutTest : public FlowTest, public ::testing::WithParamInterface<std::tuple<std::string, Shape>> {
 protected:
  void SetUp() override {
    savedWidth_ = engine::Screen::width;
    savedHeight_ = engine::Screen::height;
    const Shape shape = std::get<1>(GetParam());
    engine::Screen::width = shape.width;
    engine::Screen::height = shape.height;
    FlowTest::SetUp();
  }
  void TearDown() override {
    FlowTest::TearDown();
    engine::Screen::width = savedWidth_;
    engine::Screen::height = savedHeight_;
  }

 private:
  int savedWidth_ = 0, savedHeight_ = 0;
};

// Every shown button of the open scene on the screen of `shape`, apart from the others and clear
// of the ads.
void ExpectButtonsLaidOut(const std::string& scene, Shape shape, const std::vector<engine::Rect>& ads) {
  const engine::Rect screen{0.0f, 0.0f, static_cast<float>(shape.width), static_cast<float>(shape.height)};
  struct Shown {
    std::string name;
    engine::Rect rect;
  };
  std::vector<Shown> buttons;
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
    if (!b->gameObject()->activeInHierarchy() || b->rectTransform() == nullptr) continue;
    buttons.push_back({b->gameObject()->name, b->rectTransform()->WorldRect()});
  }
  ASSERT_GE(buttons.size(), scene == "MainMenu" ? 12u : (scene == "LevelSelection" ? 12u : 0u));
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    const Shown& a = buttons[i];
    EXPECT_GT(a.rect.width, 40.0f) << a.name;
    EXPECT_GT(a.rect.height, 30.0f) << a.name;
    EXPECT_TRUE(a.rect.x >= 0.0f && a.rect.y >= 0.0f && a.rect.x + a.rect.width <= screen.width &&
                a.rect.y + a.rect.height <= screen.height)
        << a.name << " lies off the screen at " << Describe(a.rect);
    for (std::size_t j = i + 1; j < buttons.size(); ++j) {
      EXPECT_FALSE(Overlap(a.rect, buttons[j].rect)) << a.name << " overlaps " << buttons[j].name;
    }
    for (const engine::Rect& ad : ads) {
      EXPECT_FALSE(Overlap(a.rect, ad)) << a.name << " at " << Describe(a.rect) << " is under an ad at "
                                        << Describe(ad);
    }
  }
}

std::vector<engine::Rect> AdsOn(const std::string& scene, Shape shape) {
  std::vector<engine::Rect> ads = HouseAdRects("BannerAd", "BannerPanel");
  ads.push_back(engine::Rect{0.0f, 0.0f, static_cast<float>(shape.width), kBannerStrip});
  if (scene == "MainMenu") {
    for (const engine::Rect& r : HouseAdRects("IconAd", "IconPanel")) ads.push_back(r);
    for (const engine::Rect& r : HouseAdRects("VideoAd", "VideoPanel")) ads.push_back(r);
  }
  return ads;
}

TEST_P(MenuLayoutTest, ShownButtonsStayOnScreenApartAndClearOfTheAds) {
  const auto& [scene, shape] = GetParam();
  Open(scene);
  ASSERT_EQ(Active(), scene);
  Step(2);
  ExpectButtonsLaidOut(scene, shape, AdsOn(scene, shape));
}

// A window turned while the screen shows lays the screen out for its new shape.
TEST_P(MenuLayoutTest, TurningTheWindowLaysTheScreenOutAgain) {
  const auto& [scene, shape] = GetParam();
  Open(scene);
  const Shape turned{shape.height, shape.width};
  engine::Screen::width = turned.width;
  engine::Screen::height = turned.height;
  Step(2);
  ExpectButtonsLaidOut(scene, turned, AdsOn(scene, turned));
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuLayoutTest,
                         ::testing::Combine(::testing::Values("SplashScreen", "MainMenu", "LevelSelection",
                                                              "PlayerSelection", "LoadingScreen"),
                                            ::testing::Values(kLandscape, kPortrait)),
                         [](const auto& info) {
                           return std::get<0>(info.param) +
                                  (std::get<1>(info.param).width > std::get<1>(info.param).height ? "Landscape"
                                                                                                  : "Portrait");
                         });

// The exit question and the settings panel, once open, keep their buttons apart and on the screen.
class MainMenuPanelLayoutTest : public MenuLayoutTest {};

TEST_P(MainMenuPanelLayoutTest, OpenPanelsKeepTheirButtonsApartAndOnTheScreen) {
  const auto& [scene, shape] = GetParam();
  Open(scene);
  for (const char* open : {"OpenExitScreen", "OpenSettingsScreen"}) {
    ASSERT_TRUE(mainMenu.Press(open));
    Step(1);
    const engine::GameObject* panel = std::string(open) == "OpenExitScreen" ? mainMenu.controller->ExitScreen.get()
                                                                            : mainMenu.controller->SettingsScreen.get();
    std::vector<engine::Rect> rects;
    for (engine::Button* b : panel->GetComponentsInChildren<engine::Button>()) {
      rects.push_back(b->rectTransform()->WorldRect());
      const engine::Rect r = rects.back();
      EXPECT_TRUE(r.x >= 0.0f && r.y >= kBannerStrip && r.x + r.width <= static_cast<float>(shape.width) &&
                  r.y + r.height <= static_cast<float>(shape.height))
          << b->gameObject()->name << " at " << Describe(r);
    }
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_FALSE(Overlap(rects[0], rects[1]));
    engine::GameObject* shown = const_cast<engine::GameObject*>(panel);
    shown->SetActive(false);
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, MainMenuPanelLayoutTest,
                         ::testing::Combine(::testing::Values("MainMenu"), ::testing::Values(kLandscape, kPortrait)),
                         [](const auto& info) {
                           return std::get<1>(info.param).width > std::get<1>(info.param).height ? "Landscape"
                                                                                                 : "Portrait";
                         });

// A picture of the main menu in the game's window at both shapes.
class MenuPictureTest : public testing_support::RenderTest, public ::testing::WithParamInterface<Shape> {};

TEST_P(MenuPictureTest, TheMainMenuDrawsItsScreenNotABlankFrame) {
  const Shape shape = GetParam();
  window_->SetSize(shape.width, shape.height);
  ASSERT_EQ(engine::Screen::width, shape.width);
  MainMenuScene scene;
  {
    engine::World::BuildScope build(engine::Engine::Current().world());
    scene = BuildMainMenuScene();
  }
  Step(3);
  const auto frame = Frame();
  ASSERT_EQ(frame->width(), shape.width);
  ASSERT_EQ(frame->height(), shape.height);
  // Many colours (the sky's gradient, the skyline's windows, the buttons and their captions) ...
  std::set<std::uint32_t> colours;
  for (int y = 0; y < frame->height(); y += 3) {
    for (int x = 0; x < frame->width(); x += 3) {
      const glm::u8vec4 p = frame->GetPixel(x, y);
      colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  }
  EXPECT_GT(colours.size(), 200u);
  // ... and the Play button's own blue at its centre.
  const engine::Rect play = scene.ButtonAt("PlayLevelsMode")->rectTransform()->WorldRect();
  const glm::u8vec4 centre =
      PixelUp(*frame, static_cast<int>(play.center().x), static_cast<int>(play.y + play.height * 0.25f));
  EXPECT_GT(centre.b, 180) << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  EXPECT_LT(centre.r, 100);
}

INSTANTIATE_TEST_SUITE_P(Menus, MenuPictureTest, ::testing::Values(kLandscape, kPortrait), [](const auto& info) {
  return info.param.width > info.param.height ? "Landscape" : "Portrait";
});

}  // namespace
}  // namespace flow_testing

/*
 * Puts small UI scenes through the renderer and checks the pixels that come out. The fixture makes
 * one canvas, the tests hang elements on it by their corners, and Frame() then draws the scene
 * into a texture that PixelUp reads in the same lower-left coordinates the elements were placed
 * in. Expected pixels can therefore be read straight off the corners given to Box and Element.
 * Several tests also send clicks through UiService to the scene they have just drawn, so that
 * drawing and hit testing are held to the same geometry. Others look at text layout or the
 * renderer's draw call count instead of colours.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/font.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"
#include "tests/common/render_test.h"

using namespace engine;
using testing_support::NearColor;

namespace {

RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// The window's own size canvas (160 × 120), nothing 3D: the frame is black but for the UI.
class UiRenderTest : public testing_support::RenderTest {
 protected:
  // The base set-up has to come first, since it prepares what the scene is created in. The canvas
  // gets no SetSize call, and the resize test depends on that: a canvas without a size of its own
  // follows the window.
  void SetUp() override {
    RenderTest::SetUp();
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    canvas_ = go->AddComponent<Canvas>();
  }

  // An element placed by its corners in canvas pixels (lower-left origin).
  static GameObject* Element(const std::string& name, Transform* parent, glm::vec2 min, glm::vec2 max) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    // With both anchors on the parent's lower-left corner the offsets are plain distances from it:
    // {20, 30} and {60, 50} give a 40 × 20 rectangle, which does not stretch when the parent is
    // resized.
    Rt(go)->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    Rt(go)->SetOffsets(min, max);
    return go;
  }
  Image* Box(const std::string& name, glm::vec2 min, glm::vec2 max, glm::vec4 color, Transform* parent = nullptr) {
    auto* image = Element(name, parent != nullptr ? parent : canvas_->transform(), min, max)->AddComponent<Image>();
    image->color = color;
    return image;
  }
  // How many pixels of the frame inside [min, max) (UI coordinates) are not black.
  static int Lit(const Texture& frame, glm::ivec2 min, glm::ivec2 max) {
    int n = 0;
    for (int y = min.y; y < max.y; ++y) {
      for (int x = min.x; x < max.x; ++x) {
        const glm::u8vec4 p = PixelUp(frame, x, y);
        // The channels are summed as int, so bright pixels do not wrap around. The limit leaves
        // out faint traces: (20, 20, 20) sums to 60 and is not counted, (21, 20, 20) is.
        if (p.r + p.g + p.b > 60) ++n;
      }
    }
    return n;
  }

  Canvas* canvas_ = nullptr;
};

TEST_F(UiRenderTest, AnImageShowsAtItsRectangleAndNowhereElse) {
  Box("Green", {20, 30}, {60, 50}, {0, 1, 0, 1});
  const auto frame = Frame();
  // The box covers x 20 to 59 and y 30 to 49. The green probes sit one pixel inside two opposite
  // corners and the black ones two or three pixels beyond the left, right and top edges, so
  // rounding at an edge cannot decide the result.
  EXPECT_TRUE(NearColor(PixelUp(*frame, 21, 31), {0, 255, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 58, 48), {0, 255, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 18, 40), {0, 0, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 62, 40), {0, 0, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 40, 52), {0, 0, 0, 255}, 1));
}

TEST_F(UiRenderTest, ASpriteFillAndAlphaDrawAsTheDrawListSays) {
  std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 0, 255, 255};  // 2 × 1: red left, blue right
  auto sprite = Sprite::Create(std::make_shared<Texture>(2, 1, std::move(px)));
  Image* image = Box("Bar", {0, 0}, {100, 20}, {1, 1, 1, 1});
  image->sprite = sprite;
  image->type = ImageType::Filled;
  // Half of a 100 pixel bar ends at x 50. The probe at x 75 would hit the sprite's blue half if
  // the fill were ignored, so black there shows that the bar was really cut.
  image->SetFillAmount(0.5f);
  Box("Faded", {0, 60}, {40, 80}, {1, 1, 1, 0.5f});
  // Pictures keep their top at the top.
  auto upright =
      Sprite::Create(std::make_shared<Texture>(1, 2, std::vector<std::uint8_t>{0, 255, 0, 255, 255, 0, 255, 255}));
  // The box spans y 60 to 100. The green texel comes first in the data, so it has to fill the
  // upper half, where the probe at y 95 lies, and the magenta one the lower half.
  Box("Upright", {120, 60}, {140, 100}, {1, 1, 1, 1})->sprite = upright;
  const auto frame = Frame();
  const glm::u8vec4 left = PixelUp(*frame, 5, 10);
  EXPECT_GT(left.r, 200);
  EXPECT_LT(left.b, 60);
  EXPECT_TRUE(NearColor(PixelUp(*frame, 75, 10), {0, 0, 0, 255}, 1));  // past the fill
  // White at alpha 0.5 over black gives 255 × 0.5 = 127.5, hence 128 with a little room for
  // rounding.
  EXPECT_TRUE(NearColor(PixelUp(*frame, 20, 70), {128, 128, 128, 255}, 2));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 130, 95), {0, 255, 0, 255}, 2));    // the picture's top row
  EXPECT_TRUE(NearColor(PixelUp(*frame, 130, 65), {255, 0, 255, 255}, 2));  // its bottom row
}

TEST_F(UiRenderTest, ATextLabelChangesThePixelsWhereItStandsInItsColours) {
  // The empty frame comes first to show that nothing is lit before the label exists, so the lit
  // pixels counted later must be the label's.
  const auto blank = Frame();
  EXPECT_EQ(Lit(*blank, {0, 0}, {kWidth, kHeight}), 0);
  auto* text = Element("Label", canvas_->transform(), {10, 60}, {150, 100})->AddComponent<Text>();
  text->fontSize = 20;
  text->text = "WWW<color=#ff0000ff>WWW</color>";
  const auto frame = Frame();
  EXPECT_GT(Lit(*frame, {10, 60}, {150, 100}), 100);
  EXPECT_EQ(Lit(*frame, {0, 0}, {kWidth, 58}), 0);
  // The tagged half is red, the rest white.
  int red = 0, white = 0;
  for (int y = 60; y < 100; ++y) {
    for (int x = 10; x < 150; ++x) {
      const glm::u8vec4 p = PixelUp(*frame, x, y);
      // Blended glyph edges fall into neither count: a half covered white pixel is about (128,
      // 128, 128) and a half covered red one about (128, 0, 0), both under the limit of 200.
      if (p.r > 200 && p.g < 40) ++red;
      if (p.r > 200 && p.g > 200 && p.b > 200) ++white;
    }
  }
  EXPECT_GT(red, 20);
  EXPECT_GT(white, 20);
}

TEST_F(UiRenderTest, TextThroughManySizesStillDrawsOnceTheAtlasesStartAfresh) {
  auto* text = Element("Label", canvas_->transform(), {0, 0}, {160, 120})->AddComponent<Text>();
  text->text = "Ag";
  // A frame is drawn at each of the 36 sizes, because glyphs are needed only once text is really
  // drawn. The ASSERT stops at the first size that comes out blank and prints it.
  for (int size = 40; size <= 110; size += 2) {  // well past the atlases' bound at these sizes
    text->fontSize = size;
    const auto frame = Frame();
    ASSERT_GT(Lit(*frame, {0, 0}, {kWidth, kHeight}), 50) << size;
  }
}

TEST_F(UiRenderTest, TextIsMeasuredByTheFontItIsDrawnWith) {
  ASSERT_TRUE(Font::Default().loaded());
  auto* text = Element("Label", canvas_->transform(), {0, 0}, {100, 100})->AddComponent<Text>();
  text->fontSize = 16;
  text->text = "Hello";
  EXPECT_FLOAT_EQ(text->preferredWidth(), Font::Default().MeasureWidth("Hello", 16));
  EXPECT_GT(text->preferredWidth(), 20.0f);

  // The fields are written directly, with no call to announce the change, so each layout() below
  // has to answer for the values set just before it. The same string wraps within 100 pixels first
  // and then runs past them on one line.
  text->text = "one two three four five six seven";
  EXPECT_GT(text->layout()->lineCount, 1);
  EXPECT_LE(text->preferredWidth(), 100.0f);
  text->horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(text->layout()->lineCount, 1);
  EXPECT_GT(text->preferredWidth(), 100.0f);

  text->alignment = TextAnchor::MiddleRight;
  text->text = "ab";
  const TextLayout& right = *text->layout();
  ASSERT_EQ(right.pieces.size(), 1u);
  // The rectangle starts at x 0 and is 100 wide, so a right-aligned line has to end at x 100
  // wherever it begins.
  EXPECT_NEAR(right.pieces[0].pen.x + right.pieces[0].width, 100.0f, 1.0f);

  text->horizontalOverflow = HorizontalWrapMode::Wrap;
  text->resizeTextForBestFit = true;
  text->resizeTextMinSize = 4;
  text->resizeTextMaxSize = 200;
  text->text = "Best fit";
  const TextLayout& fit = *text->layout();
  // A size above 16 shows that fontSize does not cap the fit, and one below 200 that the rectangle
  // stopped the growth before the maximum did.
  EXPECT_GT(fit.fontSize, 16);
  EXPECT_LT(fit.fontSize, 200);
  EXPECT_LE(fit.extent.y, 100.0f);
  EXPECT_LE(fit.extent.x, 100.0f);
}

TEST_F(UiRenderTest, ATurnedControlDrawsAndTakesClicksAsTurned) {
  GameObject* go = Element("Diamond", canvas_->transform(), {60, 40}, {100, 80});
  go->AddComponent<Image>()->color = {1, 1, 1, 1};
  int clicks = 0;
  go->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  go->transform()->SetLocalRotation(Euler({0, 0, 45}));
  const UiDrawItem& item = UiService::Get().DrawList().at(0);
  // The 40 × 40 square turns about its centre (80, 60). Its lower-left corner lies (-20, -20) from
  // there and swings to (0, -28.3), which puts it at about (80, 31.7).
  EXPECT_NEAR(item.corners[0].x, 80.0f, 0.01f);  // the lower-left corner has swung to the bottom
  const auto frame = Frame();
  EXPECT_TRUE(NearColor(PixelUp(*frame, 80, 60), {255, 255, 255, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 56, 36), {0, 0, 0, 255}, 1));  // a corner of its bounds
  // The point is 24 left of and 24 below the centre. That is inside the turned square's bounding
  // box, which reaches 28.3 each way, but outside the diamond, where the two distances may add up
  // to 28.3 at most. A hit test by bounds alone would count this click.
  UiService::Get().Click({56.0f, 36.0f});
  EXPECT_EQ(clicks, 0);
  UiService::Get().Click({80.0f, 60.0f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRenderTest, AMaskClipsWhatIsBelowItForDrawingAndForClicks) {
  GameObject* panel = Element("Panel", canvas_->transform(), {20, 20}, {80, 80});
  panel->AddComponent<RectMask2D>();
  // In canvas pixels the child covers x 0 to 120 and y 30 to 50, while the panel's mask leaves x
  // 20 to 80. The probes at x 10 and x 100 are therefore on the child but cut off by the mask.
  Image* inside = Box("Wide", {-20, 10}, {100, 30}, {1, 0, 0, 1}, panel->transform());
  int clicks = 0;
  inside->gameObject()->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  const auto frame = Frame();
  EXPECT_TRUE(NearColor(PixelUp(*frame, 50, 40), {255, 0, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 10, 40), {0, 0, 0, 255}, 1));
  EXPECT_TRUE(NearColor(PixelUp(*frame, 100, 40), {0, 0, 0, 255}, 1));
  UiService::Get().Click({10.0f, 40.0f});
  EXPECT_EQ(clicks, 0);
  UiService::Get().Click({50.0f, 40.0f});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRenderTest, ACanvasOfItsOwnSizeIsStretchedOverTheWindowAndClicksFollowAResize) {
  GameObject* go = GameObject::CreateWith<RectTransform>("Fixed");
  auto* fixed = go->AddComponent<Canvas>();
  fixed->SetSize({1000.0f, 500.0f});
  fixed->sortingOrder = 1;
  GameObject* corner = Element("Corner", go->transform(), {900, 400}, {1000, 500});
  corner->AddComponent<Image>()->color = {0, 0, 1, 1};
  int clicks = 0;
  corner->AddComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
  // A screen-sized element on the window's own canvas follows the window.
  Box("Follow", {0, 0}, {160, 10}, {0, 1, 0, 1});

  // The resize comes after the scene is built, so the layout has to follow it. The fixed canvas
  // keeps its 1000 × 500 units, and its corner element now covers x 288 to 320 and y 160 to 200 of
  // the frame.
  window_->SetSize(320, 200);
  EXPECT_EQ(canvas_->size(), glm::vec2(320.0f, 200.0f));
  const auto frame = Frame();
  EXPECT_TRUE(NearColor(PixelUp(*frame, 315, 195), {0, 0, 255, 255}, 1));  // top-right tenth of the window
  EXPECT_TRUE(NearColor(PixelUp(*frame, 280, 150), {0, 0, 0, 255}, 1));
  // A click near the window's top-right corner, in window coordinates (y down).
  const glm::vec2 size(window_->windowSize());
  // For a 320 × 200 window the point (316, 4) flips to (316, 196) and scales to (987.5, 490) on
  // the fixed canvas, inside the corner button. Without the flip it would land near the bottom and
  // miss.
  UiService::Get().WindowPointer(PointerPhase::Down, {size.x - 4, 4}, size);
  UiService::Get().WindowPointer(PointerPhase::Up, {size.x - 4, 4}, size);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiRenderTest, AFullHudTakesAFewDrawCalls) {
  for (int i = 0; i < 60; ++i) {
    // Ten columns 16 apart and six rows 20 apart fill the 160 × 120 window: number 37 is in column
    // 7, row 3, at (112, 60). Elements are 14 × 18, so neighbours do not overlap.
    const float x = static_cast<float>(i % 10) * 16.0f;
    const int row = i / 10;
    const float y = static_cast<float>(row) * 20.0f;
    Box("Panel" + std::to_string(i), {x, y}, {x + 14, y + 18}, {0.2f, 0.2f, 0.2f, 0.8f});
    auto* label =
        Element("Label" + std::to_string(i), canvas_->transform(), {x, y}, {x + 14, y + 18})->AddComponent<Text>();
    label->fontSize = 12;
    label->text = std::to_string(i);
  }
  (void)Frame();
  // Panels and labels alternate in the hierarchy, so a new draw call at each change from picture
  // to text would need 120 of them. The bound holds only if both kinds share a batch. The frame
  // above is drawn just to fill these numbers.
  EXPECT_LE(window_->renderer()->stats().uiDrawCalls, 2);
}

}  // namespace

/*
 * Checks the UI's logic without looking at pixels: who receives a click, when controls report
 * changes, how rectangles are laid out and what ends up in the draw list. The fixture gives its
 * canvas a fixed 1000 × 500 size, so expected places can be worked out by hand. Tests build a
 * small tree, drive it through UiService's pointer calls or the controls' own methods, and read
 * the outcome from listeners, WorldRect or DrawList. UiService is reached through one global
 * accessor, and pointer calls carry state from one to the next, so a press and its release must
 * come in order. Rules with many combinations are written as tables of cases, where each row names
 * its own test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/ui/ui.h"
#include "engine/world.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// Compares field by field, so a failure names the side that is off, with a tolerance because
// rectangles come out of float anchor arithmetic.
void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
  EXPECT_NEAR(actual.width, expected.width, 1e-3f);
  EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// A 1000 × 500 canvas; elements are placed by their corners in the parent's lower-left space.
class UiTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Order 0 is the reference for the other canvases: those made with -1 lie behind this one,
    // those with 1, 2 or 5 in front.
    canvas_ = MakeCanvas("Canvas", 0);
  }

  static Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->SetSize({1000.0f, 500.0f});
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  [[nodiscard]] Transform* root() const { return canvas_->transform(); }

  // Without the image the element only takes part in layout and grouping: it adds no item to the
  // draw list, which lets a test count just the graphics it cares about.
  static GameObject* Element(const std::string& name, Transform* parent, glm::vec2 min, glm::vec2 max,
                             bool withImage = true) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
    Rt(go)->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    Rt(go)->SetOffsets(min, max);
    if (withImage) go->AddComponent<Image>();
    return go;
  }

  // The listener keeps a reference to the caller's counter, so the button must not be clicked once
  // that variable has gone out of scope.
  static Button* CountingButton(GameObject* go, int& clicks) {
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener([&clicks] { ++clicks; });
    return button;
  }

  static std::vector<std::string> DrawOrder() {
    std::vector<std::string> names;
    // The source is followed without a null check, so this suits only scenes where each item
    // belongs to a graphic. The pieces of the focus ring have no source, hence no test that shows
    // the ring may use it.
    for (const UiDrawItem& item : UiService::Get().DrawList()) names.push_back(item.source->gameObject()->name);
    return names;
  }

  static UiService& ui() { return UiService::Get(); }

  Canvas* canvas_ = nullptr;
};

// --- Pointer routing ------------------------------------------------------------------------------

struct OverlayCase {
  const char* name;
  bool overlayIsButton;
  // Has an effect only when overlayIsButton is set; rows for a plain image leave it true.
  bool overlayInteractable;
  // The group sits on the overlay itself. The first flag decides whether the overlay can be hit at
  // all, the second whether its button answers once it has been hit.
  bool groupBlocks;
  bool groupInteractable;
  bool raycastTarget;
  // Expected counts after a single click. Both are 0 when the overlay catches the click but does
  // not answer it.
  int overlayClicks;
  int underClicks;
};

class UiPointerOverlayTest : public UiTest, public ::testing::WithParamInterface<OverlayCase> {};

// The click at (200, 150) lies inside both rectangles. The overlay is created second, so as the
// later sibling it is on top, and only the flags decide whether the click gets past it.
TEST_P(UiPointerOverlayTest, ClickGoesToTopmostTargetThatBlocks) {
  const OverlayCase& c = GetParam();
  int under = 0, over = 0;
  CountingButton(Element("Under", root(), {100, 100}, {300, 200}), under);
  GameObject* overlay = Element("Overlay", root(), {50, 50}, {400, 300});
  auto* group = overlay->AddComponent<CanvasGroup>();
  group->blocksRaycasts = c.groupBlocks;
  group->interactable = c.groupInteractable;
  overlay->GetComponent<Image>()->raycastTarget = c.raycastTarget;
  if (c.overlayIsButton) CountingButton(overlay, over)->interactable = c.overlayInteractable;

  ui().Click({200, 150});

  EXPECT_EQ(over, c.overlayClicks);
  EXPECT_EQ(under, c.underClicks);
}

// Being hit and answering are separate decisions. Turning off raycastTarget or blocksRaycasts lets
// the click through to the button below, even when the overlay is a working button itself. Turning
// off interactable does not: the overlay still takes the click, and nobody gets it.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiPointerOverlayTest,
    ::testing::Values(OverlayCase{"PlainImageBlocks", false, true, true, true, true, 0, 0},
                      OverlayCase{"GroupLetsRaycastsThrough", false, true, false, true, true, 0, 1},
                      OverlayCase{"ImageNotARaycastTarget", false, true, true, true, false, 0, 1},
                      OverlayCase{"TopmostButtonTakesIt", true, true, true, true, true, 1, 0},
                      OverlayCase{"NonInteractableButtonSwallows", true, false, true, true, true, 0, 0},
                      OverlayCase{"NonInteractableGroupSwallows", true, true, true, false, true, 0, 0},
                      OverlayCase{"ButtonInPassThroughGroup", true, true, false, true, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, UiPointerLabelPassesClickToItsButtonAndPressMustEndOnTheSameControl) {
  int first = 0, second = 0;
  GameObject* a = Element("A", root(), {100, 100}, {300, 200});
  CountingButton(a, first);
  GameObject* label = GameObject::CreateWith<RectTransform>("Label", a->transform());
  // The label covers the whole button and lies above it, so the pointer hits the text first. Text
  // has no click handler, and the click has to climb to the button on its parent.
  Rt(label)->Stretch();
  label->AddComponent<Text>()->text = "Play";
  CountingButton(Element("B", root(), {400, 100}, {600, 200}), second);

  ui().Click({150, 150});  // on the label
  EXPECT_EQ(first, 1);
  ui().Click({350, 150});  // between the buttons
  // A click needs press and release on the same control. This pair starts on A and ends on B, so
  // neither counter may move.
  ui().PointerDown({150, 150});
  ui().PointerUp({500, 150});  // released over the other button
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(UiTest, UiPointerSecondCanvasWithHigherSortingOrderIsHitFirst) {
  int back = 0, front = 0;
  // The canvas with the higher order is made first and its rival's button last, so creation order
  // and sorting order disagree and only the sorting order gives the expected result.
  Canvas* top = MakeCanvas("Top", 1);
  CountingButton(Element("Front", top->transform(), {0, 0}, {200, 200}), front);
  CountingButton(Element("Back", root(), {0, 0}, {200, 200}), back);  // created later, lower order
  ui().Click({100, 100});
  EXPECT_EQ(front, 1);
  EXPECT_EQ(back, 0);
}

TEST_F(UiTest, UiPointerWindowEventsAreFlippedAndScaledIntoCanvasPixels) {
  // The screen size is static and outlives the test, so it is put back before the check. Nothing
  // in between may leave the test early, or later tests would run with the changed size.
  const int w = Screen::width, h = Screen::height;
  Screen::width = 1000;
  Screen::height = 500;
  int clicks = 0;
  CountingButton(Element("LowerLeft", root(), {0, 0}, {100, 100}), clicks);
  // Near the window's bottom-left corner of a window twice the canvas size.
  ui().WindowPointer(PointerPhase::Down, {100, 900}, {2000, 1000});
  // Window y runs downwards: (100, 900) in 2000 × 1000 flips to (100, 100) and halves to (50, 50),
  // inside the button. Unflipped it would be (50, 450) and miss.
  ui().WindowPointer(PointerPhase::Up, {100, 900}, {2000, 1000});
  Screen::width = w;
  Screen::height = h;
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, UiInactiveParentHidesItsControlsAndTakesAwayTheirInput) {
  int clicks = 0;
  GameObject* panel = Element("Panel", root(), {0, 0}, {500, 500});
  Button* button = CountingButton(Element("Button", panel->transform(), {100, 100}, {200, 200}), clicks);
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"Panel", "Button"}));

  panel->SetActive(false);
  EXPECT_TRUE(DrawOrder().empty());
  ui().Click({150, 150});
  // Click() called from code has to obey the same rule as the pointer, so neither of these two
  // attempts counts. After reactivation both do, which makes the total 2.
  button->Click();
  EXPECT_EQ(clicks, 0);

  panel->SetActive(true);
  ui().Click({150, 150});
  button->Click();
  EXPECT_EQ(clicks, 2);
}

struct AutomationCase {
  const char* name;
  bool interactable;
  // Set on a group two levels above the button, so the answer depends on looking further up than
  // the direct parent.
  bool parentGroupInteractable;
  bool enabled;
  bool parentActive;
  bool fires;
};

class UiButtonClickTest : public UiTest, public ::testing::WithParamInterface<AutomationCase> {};

// Calls the button directly, with no pointer and no hit test, so a refused click can only come
// from the button's own state or that of its ancestors.
TEST_P(UiButtonClickTest, ClickFiresOnlyWhenTheButtonCanRespond) {
  const AutomationCase& c = GetParam();
  int clicks = 0;
  GameObject* panel = Element("Panel", root(), {0, 0}, {500, 500});
  panel->AddComponent<CanvasGroup>()->interactable = c.parentGroupInteractable;
  GameObject* child = GameObject::CreateWith<RectTransform>("Holder", panel->transform());
  Button* button = CountingButton(Element("Button", child->transform(), {0, 0}, {50, 50}), clicks);
  button->interactable = c.interactable;
  button->SetEnabled(c.enabled);
  panel->SetActive(c.parentActive);

  button->Click();

  EXPECT_EQ(clicks, c.fires ? 1 : 0);
  // CanRespond() must agree with what Click() really did, so that a caller can ask first and rely
  // on the answer.
  EXPECT_EQ(button->CanRespond(), c.fires);
}

// The first row is the one that fires. Each of the others switches off exactly one condition,
// which shows that any single one is enough to block the click.
INSTANTIATE_TEST_SUITE_P(Ui, UiButtonClickTest,
                         ::testing::Values(AutomationCase{"Responsive", true, true, true, true, true},
                                           AutomationCase{"NotInteractable", false, true, true, true, false},
                                           AutomationCase{"GroupTwoLevelsUpNotInteractable", true, false, true, true,
                                                          false},
                                           AutomationCase{"ComponentDisabled", true, true, false, true, false},
                                           AutomationCase{"InsideInactiveParent", true, true, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Events ---------------------------------------------------------------------------------------

int g_listenerCalls = 0;

class ListenerBase : public Component {
 public:
  // Counts in a global instead of a field, because the listener is destroyed during one test and
  // the count has to outlive it. Tests that use it reset it first.
  void OnClicked() { ++g_listenerCalls; }
};

// Inherits OnClicked on purpose: &Listener::OnClicked is a pointer to a member of ListenerBase, so
// AddListener has to accept a method whose class is only a base of the object's type.
class Listener : public ListenerBase {
 public:
  void OnChanged() { ++g_listenerCalls; }
};

TEST_F(UiTest, UiEventListenerBoundToDestroyedObjectIsSkipped) {
  g_listenerCalls = 0;
  int lambdaCalls = 0, plainCalls = 0;
  auto* button = Element("Button", root(), {0, 0}, {50, 50})->AddComponent<Button>();
  GameObject* holder = GameObject::Create("Holder");
  auto* listener = holder->AddComponent<Listener>();
  button->onClick.AddListener(listener, &Listener::OnClicked);
  // The listener passed after the lambda ties the lambda's life to that object, although the
  // lambda itself never touches it. The next one has no such tie and keeps being called.
  button->onClick.AddListener([&lambdaCalls] { ++lambdaCalls; }, listener);
  button->onClick.AddListener([&plainCalls] { ++plainCalls; });

  button->Click();
  Destroy(holder);
  button->Click();  // same frame: the object is already gone for the game
  Step();           // and now its memory too
  button->Click();

  // The first click reaches all three listeners, the second and third only the unbound lambda,
  // which gives 1, 1 and 3. The two bound entries have also left the list by the end, so the count
  // is 1.
  EXPECT_EQ(g_listenerCalls, 1);
  EXPECT_EQ(lambdaCalls, 1);
  EXPECT_EQ(plainCalls, 3);
  EXPECT_EQ(button->onClick.listenerCount(), 1u);
}

TEST_F(UiTest, UiEventRemoveListenerByPairAndNoArgumentHandlersOnValueEvents) {
  g_listenerCalls = 0;
  auto* listener = GameObject::Create("Holder")->AddComponent<Listener>();
  UiEvent<float> changed;
  // The event carries a float but both handlers take no argument, so the event has to drop the
  // value when it calls them.
  changed.AddListener(listener, &Listener::OnChanged);  // a handler that reads the control itself
  changed.AddListener(listener, &Listener::OnClicked);
  changed.Invoke(0.5f);
  EXPECT_EQ(g_listenerCalls, 2);

  // Removal matches object and method together: OnClicked on the same object stays, so the next
  // Invoke raises the count by one, from 2 to 3. The second attempt finds nothing and says so.
  EXPECT_TRUE(changed.RemoveListener(listener, &Listener::OnChanged));
  EXPECT_FALSE(changed.RemoveListener(listener, &Listener::OnChanged));
  changed.Invoke(0.5f);
  EXPECT_EQ(g_listenerCalls, 3);

  changed.RemoveAllListeners();
  changed.Invoke(0.5f);
  EXPECT_EQ(g_listenerCalls, 3);
}

// --- Slider and toggle ----------------------------------------------------------------------------

TEST_F(UiTest, UiSliderReportsEveryChangeClampedAndNeverARepeat) {
  GameObject* go = Element("Slider", root(), {100, 100}, {300, 120});
  auto* slider = go->AddComponent<Slider>();
  std::vector<float> got;
  slider->onValueChanged.AddListener([&got](float v) { got.push_back(v); });

  slider->SetValue(0.5f);
  slider->SetValue(0.5f);  // same value: silent
  slider->SetValue(2.0f);  // clamped to the maximum
  slider->SetValue(5.0f);  // clamps to what it already is: silent
  slider->SetValue(-1.0f);
  slider->SetValueWithoutNotify(0.25f);
  EXPECT_FLOAT_EQ(slider->value(), 0.25f);
  slider->SetMaxValue(0.2f);  // the new range moves the value
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  // In order: 0.5 is set, 2.0 is clamped to 1.0, -1.0 to 0.0, the new maximum pulls the silently
  // set 0.25 down to 0.2, and NaN becomes the minimum 0.0. The repeats and the call without
  // notification leave no entry.
  EXPECT_EQ(got, (std::vector<float>{0.5f, 1.0f, 0.0f, 0.2f, 0.0f}));

  got.clear();
  // Raising the maximum and switching to whole numbers leave the value at 0, so neither reports
  // anything. The only entry is 3.6 rounded to 4.
  slider->SetMaxValue(10.0f);
  slider->SetWholeNumbers(true);
  slider->SetValue(3.6f);
  EXPECT_EQ(got, (std::vector<float>{4.0f}));
}

TEST_F(UiTest, UiSliderStaysInItsRangeAfterRoundingAndRefusesANanRange) {
  GameObject* go = Element("Slider", root(), {100, 100}, {300, 120});
  auto* slider = go->AddComponent<Slider>();
  GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", go->transform());
  Rt(fill)->Stretch();
  slider->fillRect = Rt(fill);
  slider->SetMinValue(0.5f);
  slider->SetMaxValue(1.5f);
  slider->SetWholeNumbers(true);
  // Clamping before rounding is not enough: 1.5 lies in the range but rounds to 2, which does not.
  // The result has to be brought back into the range after rounding.
  for (const float v : {1.5f, 0.5f, 1.4f, 0.6f, 100.0f, -100.0f}) {
    slider->SetValue(v);
    EXPECT_GE(slider->value(), 0.5f) << v;
    EXPECT_LE(slider->value(), 1.5f) << v;
  }

  // A range with no whole number inside keeps the value at an end rather than leaving it.
  slider->SetMinValue(0.2f);
  slider->SetMaxValue(0.8f);
  EXPECT_GE(slider->value(), 0.2f);
  EXPECT_LE(slider->value(), 0.8f);

  // Whole numbers go off first, so that 0.5 can be held exactly and any change caused by the NaN
  // limits would show.
  slider->SetWholeNumbers(false);
  slider->SetValue(0.5f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  slider->SetMaxValue(nan);
  slider->SetMinValue(nan);
  // A NaN limit is refused outright: the old range and value stay and a message goes to the log.
  // Otherwise the NaN would spread through the value's share of the range into the fill's anchors
  // and its rectangle.
  EXPECT_FLOAT_EQ(slider->maxValue(), 0.8f);
  EXPECT_FLOAT_EQ(slider->minValue(), 0.2f);
  EXPECT_FLOAT_EQ(slider->value(), 0.5f);
  EXPECT_TRUE(LogHas("Slider"));
  EXPECT_FALSE(std::isnan(Rt(fill)->anchorMax().x));
  EXPECT_FALSE(std::isnan(Rt(fill)->WorldRect().width));
}

TEST_F(UiTest, UiCanvasGroupNanAlphaHidesItsBranch) {
  GameObject* panel = Element("Panel", root(), {0, 0}, {100, 100});
  // NaN compares false with everything, so a plain "alpha <= 0" check would not catch it. The
  // branch has to count as invisible, the child included, and no NaN may reach a drawn colour.
  panel->AddComponent<CanvasGroup>()->alpha = std::numeric_limits<float>::quiet_NaN();
  Element("Child", panel->transform(), {0, 0}, {50, 50});
  for (const UiDrawItem& item : ui().DrawList()) EXPECT_FALSE(std::isnan(item.color.a));
  EXPECT_TRUE(ui().DrawList().empty());
}

TEST_F(UiTest, UiSliderFollowsThePointerAcrossItsRect) {
  GameObject* go = Element("Slider", root(), {100, 100}, {300, 120});
  auto* slider = go->AddComponent<Slider>();
  GameObject* fill = GameObject::CreateWith<RectTransform>("Fill", go->transform());
  Rt(fill)->Stretch();
  slider->fillRect = Rt(fill);
  std::vector<float> got;
  slider->onValueChanged.AddListener([&got](float v) { got.push_back(v); });

  ui().PointerDown({150, 110});
  ui().PointerMove({250, 110});
  ui().PointerMove({900, 110});  // dragged past the end
  ui().PointerUp({900, 110});
  ui().PointerMove({150, 110});  // not pressed any more

  // The track runs from x 100 to 300, so x 150 gives 50 / 200 = 0.25 and x 250 gives 0.75. The
  // drag to x 900 stops at 1.0 although the pointer has left the track. The release repeats that
  // value and the move after it has no press behind it, so neither adds an entry.
  EXPECT_EQ(got, (std::vector<float>{0.25f, 0.75f, 1.0f}));
  slider->SetValue(0.5f);
  // The fill is stretched over the track and the slider moves its anchors: at 0.5 it covers half
  // of the 200 pixels, from x 100 to 200.
  ExpectRect(Rt(fill)->WorldRect(), {100, 100, 100, 20});
}

TEST_F(UiTest, UiToggleReportsChangesFromCodeAndClicksAndShowsItsCheckmark) {
  GameObject* go = Element("Toggle", root(), {100, 100}, {150, 150});
  auto* checkmark = GameObject::CreateWith<RectTransform>("Check", go->transform())->AddComponent<Image>();
  auto* toggle = go->AddComponent<Toggle>();
  toggle->graphic = checkmark;
  std::vector<bool> got;
  toggle->onValueChanged.AddListener([&got](bool on) { got.push_back(on); });

  toggle->SetIsOn(true);  // already on
  toggle->SetIsOn(false);
  // The toggle shows its state through the graphic's enabled flag; the checkmark's game object is
  // not switched off.
  EXPECT_FALSE(checkmark->enabled());
  ui().Click({125, 125});
  EXPECT_TRUE(checkmark->enabled());
  // Silent by design, so it adds nothing to the list. With interactable off, the pointer click and
  // the direct Click() below are both refused, and the toggle stays off.
  toggle->SetIsOnWithoutNotify(false);
  toggle->interactable = false;
  ui().Click({125, 125});
  toggle->Click();

  EXPECT_EQ(got, (std::vector<bool>{false, true}));
  EXPECT_FALSE(toggle->isOn());
}

// --- Rich text ------------------------------------------------------------------------------------

struct RichTextCase {
  const char* name;
  const char* text;
  // The expected runs in reading order. A run without a colour (nullopt) stands outside any tag
  // and is drawn in the label's own colour.
  std::vector<TextRun> runs;
};

const glm::vec4 kRed(1, 0, 0, 1);
// Runs are compared exactly, without a tolerance, so the constants divide by 255 just as the hex
// digits must be converted: 80 in hex is 128, hence 128 / 255.
const glm::vec4 kNavy(0, 0, 128 / 255.0f, 1);
const glm::vec4 kHalfGreen(0, 1, 0, 128 / 255.0f);

class UiRichTextTest : public ::testing::TestWithParam<RichTextCase> {};

// Parsing needs nothing but the string, so this suite runs without the engine fixture.
TEST_P(UiRichTextTest, ParsesIntoColouredRuns) { EXPECT_EQ(ParseRichText(GetParam().text), GetParam().runs); }

// Closing a nested tag returns to the colour around it, which is why "c" is red again. Six digits
// mean full alpha, while eight carry it in the last two. A tag that cannot be read stays in the
// text character for character, its closing tag included, and a tag pair with nothing between
// yields no run.
INSTANTIATE_TEST_SUITE_P(
    Ui, UiRichTextTest,
    ::testing::Values(
        RichTextCase{"Plain", "plain", {{"plain", std::nullopt}}}, RichTextCase{"Empty", "", {}},
        RichTextCase{"BrandInNavy",
                     "I accept <color=#000080ff>Tidewater's</color> Privacy Policy.",
                     {{"I accept ", std::nullopt}, {"Tidewater's", kNavy}, {" Privacy Policy.", std::nullopt}}},
        RichTextCase{"SixDigitsUpperCaseIsOpaque", "<color=#FF0000>red</color>", {{"red", kRed}}},
        RichTextCase{"Nested",
                     "<color=#ff0000>a<color=#00ff0080>b</color>c</color>",
                     {{"a", kRed}, {"b", kHalfGreen}, {"c", kRed}}},
        RichTextCase{"OpenColourRunsToTheEnd", "x<color=#ff0000>red", {{"x", std::nullopt}, {"red", kRed}}},
        RichTextCase{"StrayCloseIsText", "a</color>b", {{"a</color>b", std::nullopt}}},
        RichTextCase{"BadLengthIsText", "<color=#12345>x</color>", {{"<color=#12345>x</color>", std::nullopt}}},
        RichTextCase{"BadDigitIsText", "<color=#gg0000>x", {{"<color=#gg0000>x", std::nullopt}}},
        RichTextCase{"UnterminatedTagIsText", "<color=#ff0000", {{"<color=#ff0000", std::nullopt}}},
        RichTextCase{"NoEmptyRuns", "<color=#ff0000></color>", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, UiTextPlainTextDropsTheMarkupUnlessRichTextIsOff) {
  auto* text = GameObject::CreateWith<RectTransform>("Label", root())->AddComponent<Text>();
  text->text = "I accept <color=#000080ff>Tidewater's</color> Privacy Policy.";
  EXPECT_EQ(text->plainText(), "I accept Tidewater's Privacy Policy.");
  // With rich text off the tags are ordinary characters, so plainText() has to return them
  // unchanged.
  text->supportRichText = false;
  EXPECT_EQ(text->plainText(), text->text);
}

// --- Layout ---------------------------------------------------------------------------------------

struct LayoutCase {
  const char* name;
  // Anchors are fractions of the parent's size, offsets are pixels added to the anchored corners,
  // and the pivot is a fraction of the element's own size.
  glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax, pivot;
  Rect world;
  // Where the pivot ends up, not the lower-left corner; the two agree only for a pivot of {0, 0}.
  glm::vec2 position;
};

class UiLayoutTest : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

// Each corner is anchor × canvas size + offset. For StretchedWithMargins that gives (10, 20) and
// (1000 - 30, 500 - 40) = (970, 460), a size of 960 × 440, and the centre pivot lies at (10 + 480,
// 20 + 220) = (490, 240).
TEST_P(UiLayoutTest, WorldRectAndPositionInCanvasPixels) {
  const LayoutCase& c = GetParam();
  RectTransform* rt = Rt(GameObject::CreateWith<RectTransform>("E", root()));
  rt->SetPivot(c.pivot);
  rt->SetAnchors(c.anchorMin, c.anchorMax);
  rt->SetOffsets(c.offsetMin, c.offsetMax);
  ExpectRect(rt->WorldRect(), c.world);
  EXPECT_NEAR(rt->position().x, c.position.x, 1e-3f);
  EXPECT_NEAR(rt->position().y, c.position.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, UiLayoutTest,
    ::testing::Values(
        LayoutCase{"DefaultIsCentred",
                   {.5f, .5f},
                   {.5f, .5f},
                   {-50, -50},
                   {50, 50},
                   {.5f, .5f},
                   {450, 200, 100, 100},
                   {500, 250}},
        LayoutCase{
            "StretchedWithMargins", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {.5f, .5f}, {10, 20, 960, 440}, {490, 240}},
        LayoutCase{"LowerLeftCorner", {0, 0}, {0, 0}, {5, 5}, {55, 25}, {0, 0}, {5, 5, 50, 20}, {5, 5}},
        LayoutCase{"UpperRightCorner", {1, 1}, {1, 1}, {-60, -30}, {0, 0}, {1, 1}, {940, 470, 60, 30}, {1000, 500}},
        LayoutCase{
            "HorizontalBand", {0, .5f}, {1, .5f}, {0, -10}, {0, 10}, {.5f, .5f}, {0, 240, 1000, 20}, {500, 250}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, UiLayoutChildrenFollowTheirParentsSizeAndPlace) {
  GameObject* parent = Element("Parent", root(), {100, 100}, {500, 300});
  RectTransform* child = Rt(GameObject::CreateWith<RectTransform>("Child", parent->transform()));
  // The child spans the middle half of its parent's width and its full height. The parent is 400
  // wide from x 100, so the child starts at 100 + 0.25 × 400 = 200 and is 200 wide.
  child->SetAnchors({0.25f, 0.0f}, {0.75f, 1.0f});
  child->SetOffsets({0, 0}, {0, 0});
  ExpectRect(child->WorldRect(), {200, 100, 200, 200});

  Rt(parent)->SetOffsetMax({900, 300});  // twice as wide
  ExpectRect(child->WorldRect(), {300, 100, 400, 200});

  // Position means the pivot, here the centre, which was at (500, 200). Moving it 100 down has to
  // show in the parent's offsets too, not only in the child's place.
  parent->transform()->SetPosition({500, 100, 0});  // moved through the Transform
  ExpectRect(child->WorldRect(), {300, 0, 400, 200});
  EXPECT_EQ(Rt(parent)->offsetMin(), glm::vec2(100, 0));
}

TEST_F(UiTest, UiLayoutPanelPlacedByWorldPositionKeepsItsSize) {
  RectTransform* panel = Rt(GameObject::CreateWith<RectTransform>("NativeObject", root()));
  panel->SetSizeDelta({200, 100});
  panel->SetPosition({100, 200, 0});
  EXPECT_EQ(panel->position(), glm::vec3(100, 200, 0));
  // The pivot is the centre, so a 200 × 100 panel at (100, 200) starts at (0, 150). Its anchors
  // are at the canvas centre (500, 250), which makes the anchored position (-400, -50).
  ExpectRect(panel->WorldRect(), {0, 150, 200, 100});
  EXPECT_EQ(panel->anchoredPosition(), glm::vec2(-400, -50));

  panel->SetSizeDelta({50, 50});  // resizing keeps the place
  EXPECT_EQ(panel->position(), glm::vec3(100, 200, 0));
}

TEST_F(UiTest, UiLayoutElementPlacedWhileItsCanvasIsStillBeingBuiltStaysPut) {
  RectTransform* panel = nullptr;
  {
    // The inner braces end the build scope before the checks, so the position is set while the
    // canvas is still under construction and read once that is over. The panel has its default 100
    // × 100 size, hence the corner at (50, 150).
    World::BuildScope build(engine_->world());
    Canvas* canvas = MakeCanvas("Ads", 2);
    panel = Rt(GameObject::CreateWith<RectTransform>("VideoObject", canvas->transform()));
    panel->SetPosition({100, 200, 0});
  }
  EXPECT_EQ(panel->position(), glm::vec3(100, 200, 0));
  ExpectRect(panel->WorldRect(), {50, 150, 100, 100});
}

TEST_F(UiTest, UiLayoutSetParentKeepsTheRectOnScreenOrKeepsTheOffsets) {
  GameObject* a = Element("A", root(), {100, 100}, {300, 300});
  GameObject* b = Element("B", root(), {600, 100}, {900, 400});
  RectTransform* x = Rt(Element("X", a->transform(), {10, 10}, {60, 40}));
  ExpectRect(x->WorldRect(), {110, 110, 50, 30});

  // Keeping the offsets moves the element on screen: it was 10 right of and 10 above A's corner,
  // and now stands just so in B, at (600 + 10, 100 + 10).
  x->SetParent(b->transform(), false);  // offsets kept: laid out inside B now
  EXPECT_EQ(x->offsetMin(), glm::vec2(10, 10));
  ExpectRect(x->WorldRect(), {610, 110, 50, 30});

  x->SetParent(a->transform(), true);  // stays where it is on screen
  ExpectRect(x->WorldRect(), {610, 110, 50, 30});
  // Here the offsets change instead: the corner at (610, 110) is (510, 10) away from A's corner at
  // (100, 100). The element may lie far outside its new parent.
  EXPECT_EQ(x->offsetMin(), glm::vec2(510, 10));
  EXPECT_EQ(x->offsetMax(), glm::vec2(560, 40));

  Rt(a)->SetAnchoredPosition(Rt(a)->anchoredPosition() + glm::vec2(0, 50));  // and now moves with A
  ExpectRect(x->WorldRect(), {610, 160, 50, 30});
}

// --- Drawing --------------------------------------------------------------------------------------

TEST_F(UiTest, UiDrawListFollowsCanvasOrderAndHierarchyAfterReparenting) {
  Element("Target", root(), {0, 0}, {10, 10});
  GameObject* overlay = Element("Overlay", root(), {0, 0}, {1000, 500});
  GameObject* label = GameObject::CreateWith<RectTransform>("Label", overlay->transform());
  label->AddComponent<Text>()->text = "Step 1";
  Element("Hidden", root(), {0, 0}, {10, 10})->SetActive(false);
  Element("BackImage", MakeCanvas("Back", -1)->transform(), {0, 0}, {10, 10});
  Element("FrontImage", MakeCanvas("Front", 5)->transform(), {0, 0}, {10, 10});
  // Canvases come by sorting order, not by creation. Within one, a parent is drawn before its
  // children and siblings follow in order, so later ones cover earlier ones. The inactive element
  // is left out.
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"BackImage", "Target", "Overlay", "Label", "FrontImage"}));

  // A new child goes to the end of its parent's list and so is drawn after "Label". As first
  // sibling it moves before "Label", but never before "Overlay", which is its parent.
  GameObject::Find("Target")->transform()->SetParent(overlay->transform());
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"BackImage", "Overlay", "Label", "Target", "FrontImage"}));

  GameObject::Find("Target")->transform()->SetAsFirstSibling();
  EXPECT_EQ(DrawOrder(), (std::vector<std::string>{"BackImage", "Overlay", "Target", "Label", "FrontImage"}));
}

TEST_F(UiTest, UiCanvasGroupAlphaMultipliesDownTheTree) {
  GameObject* outer = Element("Outer", root(), {0, 0}, {100, 100}, false);
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  GameObject* inner = Element("Inner", outer->transform(), {0, 0}, {100, 100}, false);
  auto* innerGroup = inner->AddComponent<CanvasGroup>();
  innerGroup->alpha = 0.5f;
  auto* image = Element("Image", inner->transform(), {0, 0}, {100, 100})->GetComponent<Image>();
  image->color = {0.2f, 0.4f, 0.6f, 0.8f};
  auto* text = GameObject::CreateWith<RectTransform>("Text", inner->transform())->AddComponent<Text>();
  text->color = {0, 0, 0, 1};
  text->text = "a<color=#ff000080>b</color>";

  // A copy, so these items stay as they were drawn while the groups are changed further down.
  // Outer and Inner have no image, which leaves two items.
  const std::vector<UiDrawItem> items = ui().DrawList();
  ASSERT_EQ(items.size(), 2u);
  // The image's own 0.8 times both groups gives 0.8 × 0.5 × 0.5 = 0.2. Scaling by halves does not
  // round a float, so exact comparison works here.
  EXPECT_EQ(items[0].color, glm::vec4(0.2f, 0.4f, 0.6f, 0.2f));
  ASSERT_EQ(items[1].runs.size(), 2u);
  EXPECT_EQ(items[1].runs[0].color, glm::vec4(0, 0, 0, 0.25f));
  // The tag replaces the label's black and brings its own alpha, 128 / 255, which the groups then
  // scale by 0.25 like the rest.
  EXPECT_EQ(items[1].runs[1].color, glm::vec4(1, 0, 0, 128 / 255.0f * 0.25f));

  // The inner group now cuts off what lies above it: only its own 0.5 applies, and 0.8 × 0.5 =
  // 0.4.
  innerGroup->ignoreParentGroups = true;
  EXPECT_FLOAT_EQ(ui().DrawList()[0].color.a, 0.4f);
  innerGroup->alpha = 0.0f;  // fully transparent branches are not drawn at all
  EXPECT_TRUE(ui().DrawList().empty());
}

struct FillCase {
  float set;
  // What must be left after clamping to 0 to 1. It is also the amount expected in the draw list,
  // except that 0 means no item at all.
  float stored;
};

class UiImageFillTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiImageFillTest, FillAmountIsClampedAndReachesTheDrawList) {
  auto* image = Element("Bar", root(), {0, 0}, {100, 10})->GetComponent<Image>();
  image->type = ImageType::Filled;
  image->SetFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image->fillAmount(), GetParam().stored);
  const auto& items = ui().DrawList();
  // An empty bar is dropped from the list instead of being passed on with a zero width, so there
  // is no item to look at in that case.
  if (GetParam().stored == 0.0f) {
    EXPECT_TRUE(items.empty());
  } else {
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].fillAmount, GetParam().stored);
  }
}

// One value inside the range, one beyond each end, and NaN, which has to count as empty because
// clamping by comparisons alone could let it through.
INSTANTIATE_TEST_SUITE_P(Ui, UiImageFillTest,
                         ::testing::Values(FillCase{0.3f, 0.3f}, FillCase{-0.5f, 0.0f}, FillCase{1.7f, 1.0f},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

TEST_F(UiTest, UiImageSpriteReachesTheDrawListWithItsTextureRect) {
  auto* image = Element("Icon", root(), {0, 0}, {64, 64})->GetComponent<Image>();
  auto texture = Texture::Solid(8, 4, {255, 0, 0, 255});
  image->sprite = Sprite::Create(texture, Rect{2, 0, 4, 2});
  const auto& items = ui().DrawList();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].texture, texture);
  // The sprite's pixel rectangle is divided by the texture's 8 × 4 size: 2 / 8 = 0.25, 4 / 8 = 0.5
  // and 2 / 4 = 0.5.
  EXPECT_EQ(items[0].uv, (Rect{0.25f, 0.0f, 0.5f, 0.5f}));
}

// --- Line renderer --------------------------------------------------------------------------------

TEST_F(UiTest, UiLineRendererPointsInWorldOrLocalSpace) {
  GameObject* go = GameObject::Create("Rope");
  go->transform()->SetLocalPosition({10, 0, 0});
  auto* line = go->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 5, 0});
  // With two positions the valid indices are 0 and 1. Writing to 2 is reported in the log and must
  // neither grow the line nor touch its points.
  line->SetPosition(2, {1, 1, 1});
  EXPECT_TRUE(LogHas("LineRenderer.SetPosition index out of bounds: 2"));
  EXPECT_EQ(line->GetPosition(1), glm::vec3(0, 5, 0));
  // Point 0 was never set and stays at the origin. In world space the object's own place at x 10
  // plays no part; in local space it is added to both points.
  EXPECT_EQ(line->WorldPositions(), (std::vector<glm::vec3>{{0, 0, 0}, {0, 5, 0}}));
  line->useWorldSpace = false;
  EXPECT_EQ(line->WorldPositions(), (std::vector<glm::vec3>{{10, 0, 0}, {10, 5, 0}}));
  line->SetPositionCount(0);
  EXPECT_TRUE(line->WorldPositions().empty());
}

}  // namespace

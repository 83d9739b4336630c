// Keyboard and controller navigation of the UI: the focus moves by the controls' places, submit keys
// click, Escape / B takes the screen's back button, and controls that are hidden, locked, covered or
// out of the navigation are passed over. The state colours reach the draw list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

RectTransform* Rt(GameObject* go) { return static_cast<RectTransform*>(go->transform()); }

// A canvas the size of a 1280 × 720 screen; buttons placed by their corners in its pixels.
class UiNavigationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    savedWidth_ = Screen::width;
    savedHeight_ = Screen::height;
    Screen::width = 1280;
    Screen::height = 720;
    EngineTest::SetUp();
    GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
    canvas_ = go->AddComponent<Canvas>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Screen::width = savedWidth_;
    Screen::height = savedHeight_;
  }

  GameObject* Element(const std::string& name, glm::vec2 min, glm::vec2 max, Transform* parent = nullptr) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, parent != nullptr ? parent : canvas_->transform());
    Rt(go)->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    Rt(go)->SetOffsets(min, max);
    return go;
  }
  Button* MakeButton(const std::string& name, glm::vec2 min, glm::vec2 max, Transform* parent = nullptr) {
    GameObject* go = Element(name, min, max, parent);
    go->AddComponent<Image>()->color = glm::vec4(0.2f, 0.4f, 0.8f, 1.0f);
    auto* button = go->AddComponent<Button>();
    button->onClick.AddListener([this, name] { clicks.push_back(name); });
    return button;
  }
  // A key pressed and let go within one frame, as a quick tap.
  void Tap(const char* key) {
    Input::Get().InjectKeyDown(key);
    Input::Get().InjectKeyUp(key);
    Step();
  }
  void Pad(const char* button) {
    InputEvent e;
    e.type = InputEventType::ControllerButtonDown;
    e.name = button;
    Input::Get().Inject(e);
    e.type = InputEventType::ControllerButtonUp;
    Input::Get().Inject(e);
    Step();
  }
  static Selectable* Focus() { return UiService::Get().selected(); }
  // The colour the draw list gives `image` now.
  static glm::vec4 Drawn(const Image* image) {
    for (const UiDrawItem& item : UiService::Get().DrawList()) {
      if (item.source.get() == image) return item.color;
    }
    return glm::vec4(-1.0f);
  }

  Canvas* canvas_ = nullptr;
  std::vector<std::string> clicks;

 private:
  int savedWidth_ = 0, savedHeight_ = 0;
};

void ExpectColour(glm::vec4 actual, glm::vec4 expected) {
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "channel " << i;
}

// A 2 × 2 grid: the first key lands on the default, arrows go by place, Enter, Space and A click.
TEST_F(UiNavigationTest, ArrowsMoveTheFocusByPlaceAndSubmitKeysClick) {
  Button* topLeft = MakeButton("TopLeft", {100, 500}, {300, 580});
  Button* topRight = MakeButton("TopRight", {700, 500}, {900, 580});
  Button* bottomLeft = MakeButton("BottomLeft", {100, 200}, {300, 280});
  Button* bottomRight = MakeButton("BottomRight", {700, 200}, {900, 280});
  topLeft->defaultFocus = true;
  Step();

  Tap("Down");  // lands, does not move
  EXPECT_EQ(Focus(), topLeft);
  EXPECT_TRUE(UiService::Get().focusVisible());
  Tap("Right");
  EXPECT_EQ(Focus(), topRight);
  Tap("Down");
  EXPECT_EQ(Focus(), bottomRight);
  Tap("Right");  // nothing further right: the focus stays
  EXPECT_EQ(Focus(), bottomRight);
  Pad("dpleft");
  EXPECT_EQ(Focus(), bottomLeft);
  Tap("Return");
  Tap("Space");
  Pad("a");
  EXPECT_EQ(clicks, (std::vector<std::string>{"BottomLeft", "BottomLeft", "BottomLeft"}));

  // A held key moves at once.
  Input::Get().InjectKeyDown("Up");
  Step();
  EXPECT_EQ(Focus(), topLeft);
  Input::Get().InjectKeyUp("Up");
  Step();
}

// Hidden, locked, covered and opted-out controls are passed over; the locked one shows its disabled
// colour, the focused one its selected colour and a ring.
TEST_F(UiNavigationTest, NavigationSkipsWhatCannotBeClickedAndTheStatesShowInTheDrawList) {
  Button* a = MakeButton("A", {100, 300}, {200, 380});
  Button* locked = MakeButton("Locked", {300, 300}, {400, 380});
  Button* hidden = MakeButton("Hidden", {500, 300}, {600, 380});
  MakeButton("Covered", {700, 300}, {800, 380});
  Button* optedOut = MakeButton("OptedOut", {900, 300}, {1000, 380});
  Button* last = MakeButton("Last", {1100, 300}, {1200, 380});
  Element("Cover", {680, 280}, {820, 400})->AddComponent<Image>();  // a panel drawn over "Covered"
  locked->interactable = false;
  hidden->gameObject()->SetActive(false);
  optedOut->navigation = NavigationMode::None;
  a->defaultFocus = true;
  Step();

  Tap("Right");
  ASSERT_EQ(Focus(), a);
  Tap("Right");
  EXPECT_EQ(Focus(), last);
  const std::vector<Selectable*> targets = UiService::Get().NavigationTargets();
  EXPECT_EQ(targets, (std::vector<Selectable*>{a, last}));

  const auto* lockedImage = locked->gameObject()->GetComponent<Image>();
  ExpectColour(Drawn(lockedImage), glm::clamp(lockedImage->color * locked->colors.disabledColor, 0.0f, 1.0f));
  EXPECT_EQ(locked->currentSelectionState(), SelectionState::Disabled);
  EXPECT_EQ(last->currentSelectionState(), SelectionState::Selected);
  const auto* lastImage = last->gameObject()->GetComponent<Image>();
  ExpectColour(Drawn(lastImage), glm::clamp(lastImage->color * last->colors.selectedColor, 0.0f, 1.0f));
  const auto& list = UiService::Get().DrawList();
  const auto ring = std::count_if(list.begin(), list.end(), [&](const UiDrawItem& item) {
    return item.source.get() == nullptr && item.color == last->colors.focusOutline;
  });
  EXPECT_EQ(ring, 4);

  // Held down by the pointer, a button shows its pressed colour (and the pointer hides the ring).
  UiService::Get().PointerDown({150, 340});
  EXPECT_EQ(a->currentSelectionState(), SelectionState::Pressed);
  const auto* aImage = a->gameObject()->GetComponent<Image>();
  ExpectColour(Drawn(aImage), glm::clamp(aImage->color * a->colors.pressedColor, 0.0f, 1.0f));
  UiService::Get().PointerUp({150, 340});
  EXPECT_EQ(clicks, std::vector<std::string>{"A"});
  EXPECT_EQ(last->currentSelectionState(), SelectionState::Normal);

  // Unlocked, it takes part again.
  locked->interactable = true;
  Tap("Left");  // shows the ring again on "Last"
  Tap("Left");
  EXPECT_EQ(Focus(), locked);
  ExpectColour(Drawn(lockedImage), glm::clamp(lockedImage->color * locked->colors.selectedColor, 0.0f, 1.0f));
}

// Escape and B click the topmost back button the player could reach; one under a dialogue does not
// answer. Closing the dialogue gives the focus back to the control that opened it.
TEST_F(UiNavigationTest, BackGoesToTheTopmostReachableBackButtonAndFocusReturnsAfterADialogue) {
  Button* open = MakeButton("Open", {100, 300}, {300, 380});
  Button* screenBack = MakeButton("ScreenBack", {100, 600}, {300, 680});
  screenBack->isBackButton = true;
  open->defaultFocus = true;
  GameObject* dialogue = Element("Dialogue", {0, 0}, {1280, 720});
  dialogue->AddComponent<Image>()->color = glm::vec4(0.0f, 0.0f, 0.0f, 0.5f);
  Button* stay = MakeButton("Stay", {500, 300}, {700, 380}, dialogue->transform());
  stay->isBackButton = true;
  stay->defaultFocus = true;
  stay->onClick.AddListener([dialogue] { dialogue->SetActive(false); });
  open->onClick.AddListener([dialogue] { dialogue->SetActive(true); });
  dialogue->SetActive(false);
  Step();

  Tap("Down");
  ASSERT_EQ(Focus(), open);
  Tap("Return");  // opens the dialogue
  Step();
  EXPECT_EQ(Focus(), stay);  // the screen's button is covered: the dialogue's default takes over
  Tap("Escape");             // the dialogue's back, not the screen's
  EXPECT_EQ(clicks, (std::vector<std::string>{"Open", "Stay"}));
  Step();
  EXPECT_EQ(Focus(), open);
  Pad("b");
  EXPECT_EQ(clicks.back(), "ScreenBack");
}

// Without a control marked for the focus the keys stay the game's: arrows and Space do nothing to
// the UI. A pointer press hides the ring, and the next submit key only shows it again.
TEST_F(UiNavigationTest, NoDefaultMeansNoFocusAndThePointerTakesOverFromTheKeys) {
  Button* hud = MakeButton("Punch", {100, 100}, {200, 200});
  Step();
  Tap("Up");
  Tap("Space");
  EXPECT_EQ(Focus(), nullptr);
  EXPECT_TRUE(clicks.empty());

  hud->defaultFocus = true;
  Tap("Space");  // lands
  Tap("Space");  // clicks
  EXPECT_EQ(clicks.size(), 1u);
  UiService::Get().Click({150, 150});
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_FALSE(UiService::Get().focusVisible());
  Tap("Space");  // shows the ring only
  EXPECT_EQ(clicks.size(), 2u);
  EXPECT_TRUE(UiService::Get().focusVisible());
  Tap("Space");
  EXPECT_EQ(clicks.size(), 3u);
}

// A focused slider takes left and right for its value; up and down move on.
TEST_F(UiNavigationTest, AFocusedSliderStepsItsValueWithLeftAndRight) {
  GameObject* track = Element("Volume", {400, 400}, {800, 420});
  track->AddComponent<Image>();
  auto* slider = track->AddComponent<Slider>();
  slider->SetValue(0.5f);
  slider->defaultFocus = true;
  Button* below = MakeButton("Save", {500, 200}, {700, 260});
  Step();
  Tap("Right");  // lands
  Tap("Right");
  EXPECT_NEAR(slider->value(), 0.6f, 1e-5f);
  Tap("Left");
  Tap("Left");
  EXPECT_NEAR(slider->value(), 0.4f, 1e-5f);
  Tap("Down");
  EXPECT_EQ(Focus(), below);
}

}  // namespace

/*
 * Feeds keyboard, mouse, touch and controller events to the engine and reads the result through
 * Input's static queries. A test injects its events, calls Step to run a frame, and only then
 * asks, because presses, releases and movement are reported for a single frame. The click tests
 * follow the pointer further, to a UI button that counts its clicks. The last group hands SDL
 * events to the window instead, which passes them on as input or acts on them itself.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <limits>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "tests/common/render_test.h"

using namespace engine;

namespace {

class InputTest : public testing_support::EngineTest {
 protected:
  static Input& input() { return Input::Get(); }
  // Events made without a device number share device 7, so they act on one controller. The name
  // stays empty for adding and removing, where only the device matters.
  static InputEvent Pad(InputEventType type, const char* name, float value = 0.0f, int device = 7) {
    InputEvent e;
    e.type = type;
    e.name = name;
    e.value = value;
    e.device = device;
    return e;
  }
};

TEST_F(InputTest, AKeyPressedAndReleasedInOneFrameReadsAsBothThatFrameOnly) {
  // The spellings differ on purpose between injection and query: key names match whatever their
  // case.
  input().InjectKeyDown("Space");
  input().InjectKeyUp("space");
  Step();
  EXPECT_TRUE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKeyUp("SPACE"));
  // The key ends the frame released, so it does not read as held although both edges are reported.
  EXPECT_FALSE(Input::GetKey("space"));
  Step();
  EXPECT_FALSE(Input::GetKeyDown("space"));
  EXPECT_FALSE(Input::GetKeyUp("space"));
}

TEST_F(InputTest, AHeldKeyIsPressedOnceHeldThroughAndReleasedOnce) {
  input().InjectKeyDown("Left Shift");
  input().InjectKeyDown("Left Shift");  // a second down while held is no new press
  Step();
  EXPECT_TRUE(Input::GetKeyDown("left shift"));
  EXPECT_TRUE(Input::anyKeyDown());
  Step(3);
  EXPECT_TRUE(Input::GetKey("left shift"));
  EXPECT_FALSE(Input::GetKeyDown("left shift"));
  input().InjectKeyUp("Left Shift");
  // A second up for a key that is no longer held must change nothing.
  input().InjectKeyUp("Left Shift");
  Step();
  EXPECT_TRUE(Input::GetKeyUp("left shift"));
  EXPECT_FALSE(Input::GetKey("left shift"));
  EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, VirtualAxesCombineKeysAndTheStickWithinOne) {
  input().Inject(Pad(InputEventType::ControllerAdded, ""));
  input().InjectKeyDown("d");
  // The key gives 1 and the stick points the same way, so their sum would pass 1. The axis has to
  // stop at 1.
  input().Inject(Pad(InputEventType::ControllerAxis, "leftx", 0.6f));
  input().Inject(Pad(InputEventType::ControllerAxis, "lefty", 1.0f));  // stick pulled back (down)
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -1.0f);
  input().InjectKeyUp("d");
  // Left alone gives -1. If the 0.1 from the stick were counted, the axis would read -0.9.
  input().InjectKeyDown("Left");
  input().Inject(Pad(InputEventType::ControllerAxis, "leftx", 0.1f));  // inside the dead zone
  // A NaN from the stick has to read as rest, or it would spread into whatever the game computes
  // from the axis.
  input().Inject(Pad(InputEventType::ControllerAxis, "lefty", std::numeric_limits<float>::quiet_NaN()));
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.0f);
  input().InjectKeyUp("Left");
  // Travel beyond the dead zone is rescaled, so -0.595 reads as about -0.5, while the raw axis
  // jumps to the full -1.
  input().Inject(Pad(InputEventType::ControllerAxis, "leftx", -0.595f));
  Step();
  EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.5f, 0.01f);
  EXPECT_FLOAT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);

  // Asking twice shows that an unknown axis reads 0 and logs its line once, not on every query.
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Jump"), 0.0f);
  EXPECT_EQ(LogCount("Input axis Jump is not set up"), 1u);
}

TEST_F(InputTest, MouseAxesFollowTheMovementOfTheFrameUpPositive) {
  // This move gets a frame of its own, so the jump to the starting point stays out of the sums
  // below.
  input().InjectMouseMove({100, 100});
  Step();
  // Moves within a frame add up: 20 to the right and, as window y falls from 100 to 90, 10 up. The
  // axes report a tenth of that, 2 and 1.
  input().InjectMouseMove({110, 95});
  input().InjectMouseMove({120, 90});
  input().InjectWheel(2.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 2.0f);
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 1.0f);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 2.0f);
  EXPECT_FLOAT_EQ(Input::mousePosition().x, 120.0f);
  // mousePosition counts y from the bottom of the screen, the injected position from the top.
  EXPECT_FLOAT_EQ(Input::mousePosition().y, static_cast<float>(Screen::height) - 90.0f);
  Step();
  EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(Input::mouseScrollDelta().y, 0.0f);
}

TEST_F(InputTest, ControllersComeAndGoAndTheirButtonsWithThem) {
  EXPECT_EQ(Input::controllerCount(), 0);
  input().Inject(Pad(InputEventType::ControllerAdded, "", 0.0f, 1));
  input().Inject(Pad(InputEventType::ControllerAdded, "", 0.0f, 2));
  input().Inject(Pad(InputEventType::ControllerButtonDown, "a", 0.0f, 2));
  Step();
  EXPECT_EQ(Input::controllerCount(), 2);
  EXPECT_TRUE(Input::GetControllerButtonDown("a"));
  EXPECT_TRUE(Input::GetControllerButton("A"));
  // Device 2 leaves while its button is down and sends no button-up. The held state must go with
  // it, or the button would stay pressed.
  input().Inject(Pad(InputEventType::ControllerRemoved, "", 0.0f, 2));
  Step();
  EXPECT_EQ(Input::controllerCount(), 1);
  EXPECT_FALSE(Input::GetControllerButton("a"));
}

// A button in the lower-left corner of a screen-sized canvas.
struct ClickTarget {
  int clicks = 0;
  // The listener captures this, so the target must stay at the same address for as long as clicks
  // can arrive.
  explicit ClickTarget(Transform* canvas) {
    GameObject* go = GameObject::CreateWith<RectTransform>("Button", canvas);
    auto* rt = static_cast<RectTransform*>(go->transform());
    // With both anchors in the corner the offsets are plain distances from it: the button spans 0
    // to 40 across and 0 to 30 up.
    rt->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rt->SetOffsets({0, 0}, {40, 30});
    go->AddComponent<Image>();
    go->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
  }
};

Transform* MakeCanvas() {
  GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
  go->AddComponent<Canvas>();
  return go->transform();
}

TEST_F(InputTest, InjectedClicksAndTouchesReachTheUiWithoutAWindow) {
  ClickTarget target(MakeCanvas());
  const float bottom = static_cast<float>(Screen::height) - 5.0f;  // window y runs down
  input().InjectMouseButton(0, true, {10, bottom});
  input().InjectMouseButton(0, false, {10, bottom});
  input().InjectMouseButton(1, true, {10, bottom});  // the right button is no pointer
  input().InjectMouseButton(1, false, {10, bottom});
  Step();
  EXPECT_EQ(target.clicks, 1);
  InputEvent touch;
  touch.type = InputEventType::TouchDown;
  touch.device = 3;
  touch.position = {20, bottom};
  input().Inject(touch);
  touch.device = 4;  // a second finger meanwhile does not steal the press
  input().Inject(touch);
  touch.type = InputEventType::TouchUp;
  // The finger that pressed first lifts, which completes its click and takes the count from 1 to
  // 2. Finger 4 is still down and adds nothing.
  touch.device = 3;
  input().Inject(touch);
  Step();
  EXPECT_EQ(target.clicks, 2);
}

class WindowInputTest : public testing_support::RenderTest {};

// Coordinates are window pixels from the top left. SDL gives mouse events it makes from touches a
// special which value, so 0 stands for a real mouse.
SDL_Event MouseButton(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

TEST_F(WindowInputTest, AMouseClickOnAButtonOverTheThreeDViewReachesTheButton) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 0, -5});
  cam->AddComponent<Camera>();
  CreatePrimitive(PrimitiveType::Cube, {1, 0, 0, 1});
  ClickTarget target(MakeCanvas());
  window_->SetSize(320, 240);
  // The height is read back from the window rather than assumed to be the 240 asked for, so the
  // click lands 5 pixels above the real bottom edge.
  const int y = window_->windowSize().y - 5;
  window_->HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, y));
  window_->HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, y));
  Step();
  EXPECT_EQ(target.clicks, 1);
  // Keys from the window land in Input under their SDL names.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  window_->HandleEvent(key);
  Step();
  EXPECT_TRUE(Input::GetKeyDown("escape"));
}

TEST_F(WindowInputTest, F11AndAltEnterToggleFullScreenAndAreNotGameKeys) {
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_F11;
  // The window switches inside HandleEvent, so the mode is checked without a Step. The Step
  // further down is there to show that neither key turns up in Input.
  window_->HandleEvent(key);
  EXPECT_TRUE(window_->fullScreen());
  key.key.keysym.sym = SDLK_RETURN;
  key.key.keysym.mod = KMOD_LALT;
  window_->HandleEvent(key);
  EXPECT_FALSE(window_->fullScreen());
  Step();
  EXPECT_FALSE(Input::GetKeyDown("f11"));
  EXPECT_FALSE(Input::GetKeyDown("return"));
}

TEST_F(WindowInputTest, ClosingTheWindowAsksTheGameToQuit) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  window_->HandleEvent(e);
  EXPECT_TRUE(Application::quitRequested());
}

}  // namespace

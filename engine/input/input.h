#pragma once
// Input: keyboard, mouse, touch and game controllers as the game reads them in a frame.
//
// Events are queued as they arrive (from the window's SDL events, or injected by code: headless runs
// and automation have no other source) and take effect in the frame's first phase, so everything in
// a frame sees the same state. A key pressed and released within one frame reads as pressed this
// frame and released this frame, and not held afterwards.
//
// Keys go by SDL key name, any case ("w", "Left Shift", "Space", "Escape", "Return"). Mouse buttons are
// 0 left, 1 right, 2 middle. Controller buttons and axes go by SDL's game-controller names ("a", "b",
// "start", "leftx", "lefty", "righttrigger"...), combined over every connected controller.
// Virtual axes: "Horizontal" (a/d, left/right arrows, left stick), "Vertical" (w/s, up/down arrows,
// left stick, up positive), "Mouse X" and "Mouse Y" (the mouse's movement this frame, up positive).
// The left mouse button and touches also go to UiService::WindowPointer.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace engine {

enum class InputEventType : std::int32_t {
  KeyDown = 0,
  KeyUp = 1,
  MouseMove = 2,
  MouseButtonDown = 3,
  MouseButtonUp = 4,
  MouseWheel = 5,
  TouchDown = 6,
  TouchMove = 7,
  TouchUp = 8,
  ControllerAdded = 9,
  ControllerRemoved = 10,
  ControllerButtonDown = 11,
  ControllerButtonUp = 12,
  ControllerAxis = 13,
};
std::string ToString(InputEventType type);

struct InputEvent {
  InputEventType type = InputEventType::KeyDown;
  std::string name;          // key, controller button or controller axis
  glm::vec2 position{0.0f};  // window pixels from the top-left (mouse, touch)
  glm::vec2 delta{0.0f};     // mouse movement (window pixels, y down) or wheel steps (y up)
  int button = 0;            // mouse button
  int device = 0;            // controller or finger
  float value = 0.0f;        // controller axis, -1–1 (triggers 0–1)
};

class Input : public EngineService {
 public:
  static Input& Get();  // the current engine's

  // --- what the game reads ---
  static bool GetKey(std::string_view name);
  static bool GetKeyDown(std::string_view name);
  static bool GetKeyUp(std::string_view name);
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static glm::vec2 mousePosition();                // screen pixels, origin at the lower-left
  static glm::vec2 mouseScrollDelta();             // this frame
  static float GetAxis(std::string_view name);     // -1–1; an unknown name logs once and reads 0
  static float GetAxisRaw(std::string_view name);  // the same, each source rounded to -1, 0 or 1
  static bool GetControllerButton(std::string_view name);
  static bool GetControllerButtonDown(std::string_view name);
  static float GetControllerAxis(std::string_view name);  // dead zone applied
  static int controllerCount();
  static bool touchSeen();  // a finger has touched the screen since the engine started

  // --- where input comes from ---
  void Inject(InputEvent event);  // takes effect in the next frame's first phase
  void InjectKeyDown(std::string_view name);
  void InjectKeyUp(std::string_view name);
  void InjectMouseMove(glm::vec2 windowPixel);
  void InjectMouseButton(int button, bool down, glm::vec2 windowPixel);
  void InjectWheel(float steps);
  // The window's size in the coordinates its events use (for mapping to the screen and the UI).
  void SetWindowSize(glm::vec2 size) { windowSize_ = size; }
  // Called at the start of each frame's input phase to gather events (the window's pump).
  void SetEventSource(std::function<void()> pump) { pump_ = std::move(pump); }

  void EarlyFrame() override;

 private:
  struct Controller {
    std::set<std::string> held, pressed, released;
    std::map<std::string, float> axes;
  };
  void Apply(const InputEvent& e);
  [[nodiscard]] glm::vec2 windowSize() const;
  float Axis(std::string_view name, bool raw);

  std::vector<InputEvent> queue_;
  std::function<void()> pump_;
  std::set<std::string> held_, pressed_, released_;
  std::set<int> mouseHeld_, mouseDown_, mouseUp_;
  glm::vec2 mouse_{0.0f};  // window pixels, y down
  glm::vec2 mouseDelta_{0.0f};
  float wheel_ = 0.0f;
  int activeFinger_ = -1;
  bool touchSeen_ = false;
  std::map<int, Controller> controllers_;
  std::set<std::string> unknownAxes_;
  glm::vec2 windowSize_{0.0f};
};

}  // namespace engine

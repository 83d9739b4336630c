#pragma once
// The on-screen controls for what a player holds rather than clicks: a movement stick on the left
// and hold buttons (jump, brake, climb, descend, run). They feed the engine controls' reading of
// the control state (engine_controls.h), alongside the keyboard and the game controller, so every
// package sees one stick and one set of buttons whatever the player uses.
//
// The stick floats: a press anywhere in its zone puts the stick's centre there, dragging moves it;
// dragging past `runBeyond` radii runs (or boosts in flight). Its zone takes pointer input even while
// nothing is drawn, so the first touch or mouse drag on it brings the on-screen controls up; on a
// touch screen they come up at the first touch anywhere. Hold buttons stay hidden (and let the
// pointer through) until then.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/ui/selectable.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace platform {

enum class HeldControl : std::int32_t { Jump = 0, Descend = 1, Brake = 2, Run = 3 };
std::string ToString(HeldControl control);

// What the on-screen controls hold this frame.
struct TouchState {
  glm::vec2 move{0.0f};  // x right, y forward, length up to 1
  bool run = false;
  bool jump = false;
  bool descend = false;
  bool brake = false;
};

class TouchControls : public engine::EngineService {
 public:
  // The live engine's, created on first use.
  static TouchControls& Get();
  // The live engine's if any on-screen control has been made, else null (nothing to read).
  static TouchControls* Find();

  [[nodiscard]] const TouchState& state() const { return state_; }
  // Whether the on-screen controls are drawn: after the first touch, or a press on the stick.
  [[nodiscard]] bool shown() const;
  void Show() { shown_ = true; }

  void SetMove(glm::vec2 move, bool run);
  void SetHeld(HeldControl control, bool held);
  // An on-screen control is being held: the mouse dragging it is not looking round.
  [[nodiscard]] bool holdsPointer() const { return stickHeld_ || heldCount_ > 0; }
  void SetStickHeld(bool held) { stickHeld_ = held; }

 private:
  TouchState state_;
  bool stickHeld_ = false;
  int heldCount_ = 0;
  bool shown_ = false;
  bool stickRun_ = false;
  bool heldRun_ = false;
};

// Both controls keep out of keyboard and controller navigation: those have keys of their own.
class VirtualJoystick : public engine::Selectable {
 public:
  VirtualJoystick() { navigation = engine::NavigationMode::None; }
  engine::Ref<engine::Image> ring;  // drawn round the centre, radius × 2 a side
  engine::Ref<engine::Image> knob;  // follows the pointer, clamped to the ring
  float radiusShare = 0.3f;         // the ring's radius: this share of the zone's shorter side
  float runBeyond = 1.35f;          // radii from the centre past which the stick runs
  float idleAlpha = 0.35f;          // drawn when shown and not held
  float heldAlpha = 0.75f;

  [[nodiscard]] glm::vec2 value() const { return value_; }
  [[nodiscard]] bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;

 protected:
  void OnPointerDown(glm::vec2 canvasPixel) override;
  void OnPointerDrag(glm::vec2 canvasPixel) override;
  void OnPointerUp(glm::vec2 canvasPixel) override;

 private:
  [[nodiscard]] float Radius() const;
  void Place(glm::vec2 canvasPixel);
  void Release();
  void Draw();

  bool held_ = false;
  glm::vec2 centre_{0.0f};  // canvas pixels
  glm::vec2 value_{0.0f};
};

class HoldButton : public engine::Selectable {
 public:
  HoldButton() { navigation = engine::NavigationMode::None; }
  HeldControl control = HeldControl::Jump;

  [[nodiscard]] bool held() const { return held_; }

  void Update() override;
  void OnDisable() override;

 protected:
  void OnPointerDown(glm::vec2 canvasPixel) override;
  void OnPointerUp(glm::vec2 canvasPixel) override;

 private:
  bool held_ = false;
};

}  // namespace platform

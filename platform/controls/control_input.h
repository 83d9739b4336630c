#pragma once
// What the player asks of the movement packages this frame: one small record that every package's
// controller reads, filled once per frame by a source (the keyboard, mouse and game controller
// adapter of the windowed game, or an automation script). Tests write the record directly.
//
// Buttons are held states; each controller keeps the previous frame's value itself where it needs a
// press (jump, enter a vehicle, fly), so two readers never steal a press from each other.

#include <functional>

#include <glm/glm.hpp>

#include "engine/engine.h"

namespace platform {

struct ControlState {
  glm::vec2 move{0.0f};  // x: right, y: forward; each in -1..1
  glm::vec2 look{0.0f};  // degrees this frame: x turns right, y looks up
  bool jump = false;     // also climb while flying
  bool descend = false;  // sink while flying
  bool run = false;      // also the boost while flying
  bool fire = false;
  bool punch = false;     // on-screen button key, as below
  bool kick = false;      // on-screen button key, as below
  bool interact = false;  // get into or out of a vehicle, use an action point
  bool brake = false;     // a vehicle's hand brake, held
  // Keys of on-screen buttons: the HUD clicks the button itself, so a hidden button stays dead.
  bool fly = false;
  bool aim = false;
};

class ControlInput : public engine::EngineService {
 public:
  using Source = std::function<void(ControlState&)>;

  // The state of the live engine's frame (created with defaults on first use).
  [[nodiscard]] static ControlState& State();
  // The source that fills the state at the start of every frame; empty leaves the state as written.
  static void SetSource(Source source);

  void EarlyFrame() override;

 private:
  ControlState state_;
  Source source_;
};

// A held button's press: true in the frame the button went down.
class PressEdge {
 public:
  bool Pressed(bool held) {
    const bool pressed = held && !last_;
    last_ = held;
    return pressed;
  }

 private:
  bool last_ = false;
};

}  // namespace platform

#include "platform/controls/engine_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/time.h"
#include "platform/controls/touch_controls.h"

namespace platform {
namespace {

using engine::Input;

bool AnyKey(std::initializer_list<const char*> keys) {
  for (const char* k : keys) {
    if (Input::GetKey(k)) return true;
  }
  return false;
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

}  // namespace

void ReadEngineControls(ControlState& state, const ControlTuning& tuning) {
  glm::vec2 move(Finite(Input::GetAxis("Horizontal")), Finite(Input::GetAxis("Vertical")));
  if (glm::length(move) > 1.0f) move = glm::normalize(move);
  state.move = move;

  const float dt = engine::Time::unscaledDeltaTime;
  const TouchControls* touch = TouchControls::Find();
  glm::vec2 look(0.0f);
  // A mouse dragging the on-screen stick or holding one of its buttons is not looking round.
  if (touch == nullptr || !touch->holdsPointer()) {
    look =
        glm::vec2(Finite(Input::GetAxis("Mouse X")), Finite(Input::GetAxis("Mouse Y"))) * tuning.mouseDegreesPerPixel;
  }
  look.x += Finite(Input::GetControllerAxis("rightx")) * tuning.stickDegreesPerSecond * dt;
  // A controller's stick reads down as positive; looking up is positive here.
  look.y -= Finite(Input::GetControllerAxis("righty")) * tuning.stickDegreesPerSecond * dt;
  if (tuning.invertLookY) look.y = -look.y;
  state.look = look;

  state.run = AnyKey({"Left Shift", "Right Shift"}) || Input::GetControllerButton("leftstick");
  state.jump = Input::GetKey("Space") || Input::GetControllerButton("a");
  state.brake = state.jump;
  state.descend = AnyKey({"Left Ctrl", "Right Ctrl"}) || Input::GetControllerButton("leftshoulder");
  state.fire = Input::GetMouseButton(0) || Input::GetControllerAxis("righttrigger") > 0.5f;
  state.aim = Input::GetMouseButton(1) || Input::GetControllerAxis("lefttrigger") > 0.5f;
  state.punch = Input::GetKey("j") || Input::GetControllerButton("x");
  state.kick = Input::GetKey("k") || Input::GetControllerButton("y");
  state.interact = Input::GetKey("e") || Input::GetControllerButton("b");
  state.fly = Input::GetKey("f") || Input::GetControllerButton("rightshoulder");

  // The on-screen stick and hold buttons: the stronger stick wins, held buttons add.
  if (touch != nullptr) {
    const TouchState& t = touch->state();
    if (glm::length(t.move) > glm::length(state.move)) state.move = t.move;
    state.run = state.run || t.run;
    state.jump = state.jump || t.jump;
    state.descend = state.descend || t.descend;
    state.brake = state.brake || t.brake;
  }
}

void UseEngineControls(ControlTuning tuning) {
  // Services take their frame phase in the order they were made: the input first, so the state is
  // read from this frame's events, not the last frame's.
  (void)engine::Input::Get();
  ControlInput::SetSource([tuning](ControlState& state) { ReadEngineControls(state, tuning); });
}

}  // namespace platform

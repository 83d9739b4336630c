#pragma once
// The windowed game's controls: fills the packages' control state from the engine's input every
// frame. Keyboard and mouse, and any game controller, at once:
//
//   move        W A S D / arrows / left stick           look      mouse / right stick
//   run         Left Shift / left stick press            jump      Space / A (also climb in flight)
//   descend     Left Ctrl / left shoulder                fire      left mouse / right trigger
//   aim         right mouse / left trigger               punch     J / X
//   kick        K / Y                                    interact  E / B (get in or out of a car)
//   hand brake  Space / A                                fly       F / right shoulder
//
// The on-screen controls (touch_controls.h) add their stick and held buttons to the same reading.

#include "platform/controls/control_input.h"

namespace platform {

struct ControlTuning {
  float mouseDegreesPerPixel = 0.15f;
  float stickDegreesPerSecond = 180.0f;
  bool invertLookY = false;
};

// Makes the engine's input the control state's source for the live engine.
void UseEngineControls(ControlTuning tuning = {});
// One frame's reading, for the source and for tests that inject input events.
void ReadEngineControls(ControlState& state, const ControlTuning& tuning);

}  // namespace platform

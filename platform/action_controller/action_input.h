#pragma once
// The on-foot controls: turns the frame's control state into the character's movement relative to
// the camera's heading, jumps, shots and aiming. AimHandler is the aim button's handler (the HUD
// binds it to its aim button); aiming makes the hero face the camera's heading and lets it shoot.

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "platform/controls/control_input.h"

namespace platform::action_controller {

class ActionCamera;

class ActionInput : public engine::Component {
 public:
  engine::Ref<ActionCamera> cameraRig;  // heading of the movement; found in the scene when empty

  // The aim button: aiming on, or off again.
  void AimHandler();
  [[nodiscard]] bool isAiming() const { return aiming_; }

  void Update() override;
  void OnDisable() override;

 private:
  PressEdge jump_;
  bool aiming_ = false;
};

}  // namespace platform::action_controller

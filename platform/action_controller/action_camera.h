#pragma once
// The camera rig of the on-foot mode: orbits its target at a fixed distance from the look input and
// follows it with a little lag. It only moves its own transform; the renderer's camera sits on it.
// Without a target it takes the object tagged "Player".

#include "engine/component.h"
#include "engine/object.h"

namespace platform::action_controller {

class ActionCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float distance = 4.5f;    // m behind the target
  float height = 1.6f;      // m above the target's feet: the point looked at
  float followLag = 12.0f;  // 1/s: how fast the rig catches up (higher is stiffer)
  float minPitch = -35.0f;  // degrees
  float maxPitch = 60.0f;
  float lookSpeed = 1.0f;  // multiplies the look input

  [[nodiscard]] float yaw() const { return yaw_; }
  [[nodiscard]] float pitch() const { return pitch_; }
  void SetYaw(float degrees) { yaw_ = degrees; }

  void LateUpdate() override;

 private:
  float yaw_ = 0.0f;
  float pitch_ = 15.0f;
  bool placed_ = false;
};

}  // namespace platform::action_controller

/*
 * Accumulates look input into yaw and pitch each late update, then orbits its own transform around
 * a point above the target.
 */
#include "platform/action_controller/action_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/camera_rig.h"
#include "platform/controls/control_input.h"

namespace platform::action_controller {

void ActionCamera::LateUpdate() {
  if (!target) {
    if (engine::GameObject* player = engine::GameObject::FindWithTag("Player")) target = player->transform();
  }
  const engine::Transform* t = target.get();
  if (t == nullptr) return;
  const ControlState& input = ControlInput::State();
  yaw_ += input.look.x * lookSpeed;
  pitch_ = std::clamp(pitch_ - input.look.y * lookSpeed, minPitch, maxPitch);
  // A NaN slips through std::clamp, whose comparisons are then false, and would stick in the
  // running angles for good without these resets.
  if (!std::isfinite(yaw_)) yaw_ = 0.0f;
  if (!std::isfinite(pitch_)) pitch_ = 15.0f;
  const glm::vec3 focus = t->position() + glm::vec3(0.0f, height, 0.0f);
  // followLag applies only from the second placement on.
  rig::Orbit(*transform(), focus, yaw_, pitch_, distance, placed_ ? followLag : 0.0f, engine::Time::deltaTime);
  placed_ = true;
}

}  // namespace platform::action_controller

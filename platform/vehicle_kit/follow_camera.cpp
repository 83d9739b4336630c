/*
 * Chooses each frame between two orbits: round the driven car, with the yaw following its heading,
 * or round the hero, with yaw and pitch steered by the look input. Both share the yaw, so on
 * leaving a car the view carries on from where it pointed.
 */
#include "platform/vehicle_kit/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/camera_rig.h"
#include "platform/controls/character_motor.h"
#include "platform/controls/control_input.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace platform::vehicle_kit {

void FollowCamera::LateUpdate() {
  const engine::Transform* hero = target.get();
  if (hero == nullptr) return;
  const float dt = engine::Time::deltaTime;
  const VehicleManager* manager = VehicleManager::Instance();
  const Car* car = manager != nullptr ? manager->CurrentVehicle() : nullptr;
  if (car != nullptr) {
    const float carYaw = motor::YawOf(car->transform()->forward());
    // The turn allowance grows with the frame time but stays below 360 degrees: a 0.02 s frame
    // gives about 27.7. The first placement takes the car's heading outright, having no earlier
    // view to ease from.
    yaw_ = placed_ ? motor::TurnYaw(yaw_, carYaw, 360.0f * (1.0f - std::exp(-headingLag * dt))) : carYaw;
    rig::Orbit(*transform(), car->transform()->position() + glm::vec3(0.0f, carHeight, 0.0f), yaw_, carPitch,
               carDistance, placed_ ? followLag : 0.0f, dt);
  } else {
    const ControlState& input = ControlInput::State();
    yaw_ += input.look.x;
    pitch_ = std::clamp(pitch_ - input.look.y, -30.0f, 60.0f);
    // The angles accumulate, so one NaN from the input would otherwise stay for good.
    if (!std::isfinite(yaw_)) yaw_ = 0.0f;
    if (!std::isfinite(pitch_)) pitch_ = 15.0f;
    rig::Orbit(*transform(), hero->position() + glm::vec3(0.0f, height, 0.0f), yaw_, pitch_, distance,
               placed_ ? followLag : 0.0f, dt);
  }
  placed_ = true;
}

}  // namespace platform::vehicle_kit

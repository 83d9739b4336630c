#pragma once
// The vehicle kit's follow camera: behind the hero outside flight, and farther back and higher
// behind the car while the hero drives, swinging round with the car's heading. Moves only its own
// transform.

#include "engine/component.h"
#include "engine/object.h"

namespace platform::vehicle_kit {

class FollowCamera : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;  // the hero
  float distance = 5.0f;                  // m, on foot
  float height = 1.6f;
  float carDistance = 7.5f;  // m, behind a car
  float carHeight = 1.4f;
  float carPitch = 12.0f;   // degrees
  float followLag = 10.0f;  // 1/s: at top speed the car pulls 2.5 m further ahead
  float headingLag = 4.0f;  // 1/s: how fast it swings behind a turning car

  void LateUpdate() override;

 private:
  float yaw_ = 0.0f;
  float pitch_ = 15.0f;
  bool placed_ = false;
};

}  // namespace platform::vehicle_kit

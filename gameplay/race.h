#pragma once
// Race: the race start zone. What the vehicle kit records when the hero gets into a car, and what a
// running race shares with its checkpoints, lives in these scene-wide fields; handles read empty once
// the car is gone.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

class Race : public engine::Component {
 public:
  static inline engine::Ref<engine::GameObject> PlayerVehical;  // the hero's current vehicle (root)
  static inline engine::Ref<engine::GameObject> ColiderObj;     // its collider object
  static inline bool IsInRace = false;
  static inline std::int32_t RacePostion = 0;  // opponents over the finish so far
};

#pragma once
// ObjectiveManager: turns a reached objective point or a number of defeated enemies into an
// objective report. EventTrigger reports at once, hides the race start triggers and begins the
// level clock; `totalEnemies` counts down on every defeat, and from the defeat that brings it to 0
// each defeat reports the objective done.

#include <cstdint>

#include "engine/component.h"

class ObjectiveManager : public engine::Component {
 public:
  std::int32_t totalEnemies = 0;

  void EventTrigger();
  void Dead();
};

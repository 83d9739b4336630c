#pragma once
// ObjectiveManager: turns defeated enemies into an objective report. `totalEnemies` counts down on
// every defeat; from the defeat that brings it to 0, each defeat reports the objective done.

#include <cstdint>

#include "engine/component.h"

class ObjectiveManager : public engine::Component {
 public:
  std::int32_t totalEnemies = 0;

  void Dead();
};

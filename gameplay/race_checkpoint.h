#pragma once
// RaceCheckpoint: one gate of a race. While a race runs, the hero's car passing a gate shows the next
// one and hides this one; at the finish it ends the race and the HUD pays the prize of the hero's
// place. Opponents passing the finish leave the road and push the hero one place down.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

class RaceCheckpoint : public engine::Component {
 public:
  bool isLastPoint = false;
  engine::Ref<engine::GameObject> NextCheckPoint;  // may be empty
  std::int32_t coins = 0;                          // paid from the 6th place on

  void OnTriggerEnter(engine::Collider& other) override;
};

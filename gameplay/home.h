#pragma once
// Home: the zone that takes the hero back to the player-selection screen, at once (no fade, no
// loading screen).

#include "engine/component.h"

class Home : public engine::Component {
 public:
  void OnTriggerEnter(engine::Collider& other) override;
};

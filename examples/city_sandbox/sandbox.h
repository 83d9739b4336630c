#pragma once
// The city sandbox: the open city with the gameplay HUD and the hero standing at the start point,
// and nothing else (no level, no objectives), for trying out how moving through the city feels.
//
// FeelLog prints, twice a second, what a player would sense: the mode, the speed, the height and how
// far the camera sits from what it films.

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "game/scenes/city_world.h"
#include "gameplay/prefabs/hud_prefab.h"

namespace city_sandbox {

struct SandboxOptions {
  int trafficCars = 24;
  int parkedCars = 4;
  bool feelLog = false;  // the FeelLog lines
};

struct Sandbox {
  game::CityWorld world;
  gameplay_prefabs::Hud hud;
  engine::Ref<engine::GameObject> hero;
};

// Builds the city, the HUD and the hero, and hands the hero to the HUD as the level controller would.
Sandbox Build(const SandboxOptions& options = {});

class FeelLog : public engine::Component {
 public:
  engine::Ref<engine::GameObject> hero;
  float interval = 0.5f;  // s of game time between lines

  void LateUpdate() override;

 private:
  float next_ = 0.0f;
};

}  // namespace city_sandbox

#pragma once
// A block of the city built in code: the sun, flat ground in 100 m tiles, a ring road of two lanes (one each way) with
// traffic on it, cars parked by the kerb, the scene's vehicle manager and its traffic controller. The gameplay scene
// adds the HUD, the hero, enemies and the level's own pieces on top.

#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace gameplay_prefabs {

struct CityOptions {
  int tiles = 5;             // ground tiles per side, centred on the origin
  float ringHalfSize = 120;  // m from the centre to each side of the ring road
  int trafficCars = 8;       // shared between the two lanes
  int parkedCars = 3;        // next to the origin, along +X
};

struct City {
  engine::Ref<platform::vehicle_kit::VehicleManager> vehicles;
  engine::Ref<platform::vehicle_kit::TrafficController> traffic;
  std::vector<engine::Ref<platform::vehicle_kit::TrafficLane>> lanes;
  std::vector<engine::Ref<engine::GameObject>> cars;  // traffic first, then the parked ones
};

City BuildCity(const CityOptions& options = {});

}  // namespace gameplay_prefabs

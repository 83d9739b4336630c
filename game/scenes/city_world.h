#pragma once
// The open city as the gameplay scene holds it, laid out on the city map (city_layout.h): the ground,
// streets, buildings with "Hookable" rooftops, parks, the river tagged "Dead" with its bridges, street
// lamps, the sun, traffic on the streets and cars parked by the start point, with the scene's vehicle
// manager and traffic controller. The levels put their own pieces on top.

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "platform/minimap/minimap_view.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace game {

struct CityWorldOptions {
  int trafficCars = 24;  // spread over the streets' lanes
  int parkedCars = 4;    // along the kerb by the start point
};

struct CityWorld {
  engine::Ref<engine::GameObject> root;  // "City"
  engine::Ref<platform::vehicle_kit::VehicleManager> vehicles;
  engine::Ref<platform::vehicle_kit::TrafficController> traffic;
  std::vector<engine::Ref<platform::vehicle_kit::TrafficLane>> lanes;
  std::vector<engine::Ref<engine::GameObject>> cars;  // traffic first, then the parked ones
  engine::Ref<platform::minimap::MapPlan> plan;       // the minimap's picture of the city, on the root
};

// Builds the city inside a scene build.
CityWorld BuildCityWorld(const CityWorldOptions& options = {});

}  // namespace game

#include "game/scenes/city_world.h"

#include "engine/transform.h"
#include "gameplay/prefabs/city_prefab.h"

namespace game {

// First form: the ring-road block of the prefabs under one root; the city builder replaces it.
CityWorld BuildCityWorld(const CityWorldOptions& options) {
  CityWorld world;
  world.root = engine::GameObject::Create("City");
  gameplay_prefabs::CityOptions ring;
  ring.trafficCars = options.trafficCars;
  ring.parkedCars = options.parkedCars;
  gameplay_prefabs::City city = gameplay_prefabs::BuildCity(ring);
  world.vehicles = city.vehicles;
  world.traffic = city.traffic;
  world.lanes = city.lanes;
  world.cars = city.cars;
  return world;
}

}  // namespace game

#pragma once
// A car built in code: the root at ground level with the body and the Car, the solid box two levels
// down ("Body/Collider", which carries the car's tag as races expect of opponents), the driver's
// "Seat". Traffic cars add a TrafficCar on a lane.

#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"

namespace platform::vehicle_kit {

class TrafficLane;

struct CarOptions {
  std::string name = "Car";
  std::string tag = "Untagged";  // on the root and the collider object
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float mass = 1200.0f;  // kg
  glm::vec4 colour{0.75f, 0.1f, 0.1f, 1.0f};
};

engine::GameObject* BuildCar(const CarOptions& options = {});
// A car of the city's traffic driving `lane` from waypoint `waypoint`.
engine::GameObject* BuildTrafficCar(TrafficLane* lane, int waypoint, const std::string& name = "TrafficCar");

}  // namespace platform::vehicle_kit

#pragma once
// Traffic lanes of the open city: loops round rectangles of the street grid, each driven both ways
// on the right-hand lane, turning at the crossings of the rectangle's corners and going straight
// through the others. No loop runs along the river line; loops cross it on the bridges.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace game::city {

// A loop round the streets kx0..kx1 (along Z) and kz0..kz1 (along X), driven clockwise as seen from
// above or the other way.
struct TrafficLoop {
  int kx0, kz0, kx1, kz1;
  bool clockwise;
};

// The loops the city's traffic drives.
const std::vector<TrafficLoop>& TrafficLoops();

// The waypoints of a loop on its right-hand lane, on the ground: one on every crossing it goes
// straight through, three round every corner it turns, and one between crossings.
std::vector<glm::vec3> LaneWaypoints(const TrafficLoop& loop);

std::string LaneName(const TrafficLoop& loop);

}  // namespace game::city

#pragma once
// City traffic: cars that drive lanes of waypoints, and the controller that keeps them around the
// player.
//
// TrafficLane: an ordered list of waypoints (by default its children, in order), driven as a loop.
// TrafficCar: drives its Car along a lane: steers at the next waypoint, slows for corners, brakes
// for anything solid ahead (another car, the hero), and moves on once within reach of a waypoint.
// TrafficController: cars that fall too far behind the player are moved to a lane waypoint ahead in
// the player's surroundings, out of direct sight distance, so the streets never empty.

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace platform::vehicle_kit {

class Car;

class TrafficLane : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> waypoints;  // empty: the children, in order

  void Awake() override;
  [[nodiscard]] int count() const { return static_cast<int>(waypoints.size()); }
  [[nodiscard]] engine::Transform* At(int index) const;  // wraps round; null when empty
  [[nodiscard]] int Nearest(const glm::vec3& point) const;
};

class TrafficCar : public engine::Component {
 public:
  engine::Ref<TrafficLane> lane;
  int nextWaypoint = 0;
  float cruiseSpeed = 11.0f;    // m/s (about 40 km/h)
  float reachRadius = 4.0f;     // m: a waypoint counts as passed
  float lookAhead = 8.0f;       // m of clear road wanted, plus a second of travel
  float fullLockAngle = 35.0f;  // degrees off the heading that call for full steering

  [[nodiscard]] bool isBlocked() const { return blocked_; }
  // Places the car on a waypoint of its lane, heading for the one after.
  void PlaceAt(int waypoint);

  void FixedUpdate() override;
  void OnDisable() override;

 private:
  bool blocked_ = false;
};

class TrafficController : public engine::Component {
 public:
  engine::Ref<engine::Transform> player;  // the hero, given by the HUD
  float recycleDistance = 160.0f;         // m: a car this far away comes back
  float respawnMinDistance = 60.0f;       // m: never reappears closer than this
  float respawnMaxDistance = 140.0f;      // m
  float checkInterval = 0.5f;             // s of game time between looks at the traffic

  [[nodiscard]] int recycled() const { return recycled_; }
  void Update() override;

 private:
  int recycled_ = 0;
  double nextCheck_ = 0.0;
};

}  // namespace platform::vehicle_kit

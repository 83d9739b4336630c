#pragma once
// The waypoint movement package: a path container and movers that follow it.
//
// WaypointPath: an ordered list of points (by default its children, in order).
// WaypointMover: drives its object along a path from the first point to the last, turning to face
// where it goes, while enabled; a mover that reaches the end stops there (or starts over when it
// loops). A mover on an object with a kinematic Rigidbody moves it with MovePosition, so it pushes
// what it meets and its triggers report; without a body it moves the transform itself. Movers are
// placed disabled and enabled to start.

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace platform::waypoints {

class WaypointPath : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Transform>> points;  // empty: the children, in order

  void Awake() override;
  [[nodiscard]] int count() const { return static_cast<int>(points.size()); }
  [[nodiscard]] engine::Transform* At(int index) const;  // null out of range or when gone
};

class WaypointMover : public engine::Component {
 public:
  float speed = 14.0f;        // m/s
  float turnSpeed = 180.0f;   // degrees per second
  float reachRadius = 0.25f;  // m: a point counts as passed
  bool loop = false;

  // Follows `path` from its first point.
  void SetPath(WaypointPath* path);
  [[nodiscard]] WaypointPath* path() const { return path_.get(); }
  [[nodiscard]] int nextPoint() const { return next_; }
  [[nodiscard]] bool finished() const { return finished_; }

  void FixedUpdate() override;

 private:
  engine::Ref<WaypointPath> path_;
  int next_ = 0;
  bool finished_ = false;
};

}  // namespace platform::waypoints

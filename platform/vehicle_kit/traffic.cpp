/*
 * Drives cars round loops of waypoints and brings distant ones back near the player. TrafficCar
 * only writes throttle, steer and hand brake; the Car on the same object turns them into motion.
 * The controller moves a car with PlaceAt, which also sets the waypoint it heads for next, so
 * driving resumes from the new place.
 */
#include "platform/vehicle_kit/traffic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"
#include "platform/vehicle_kit/car.h"

namespace platform::vehicle_kit {

void TrafficLane::Awake() {
  // A list filled beforehand wins over the children.
  if (!waypoints.empty()) return;
  for (int i = 0; i < transform()->childCount(); ++i) waypoints.emplace_back(transform()->GetChild(i));
}

engine::Transform* TrafficLane::At(int index) const {
  if (waypoints.empty()) return nullptr;
  const int n = count();
  // The second modulo handles negative indices: with 5 waypoints, -1 gives 4 and 7 gives 2.
  return waypoints[static_cast<std::size_t>(((index % n) + n) % n)].get();
}

// Compares straight-line distance, height included; ties keep the earlier waypoint. An empty lane
// also gives 0, so check count() where that matters.
int TrafficLane::Nearest(const glm::vec3& point) const {
  int best = 0;
  float bestDistance = std::numeric_limits<float>::max();
  for (int i = 0; i < count(); ++i) {
    const engine::Transform* w = At(i);
    if (w == nullptr) continue;
    const float d = glm::length(w->position() - point);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

void TrafficCar::PlaceAt(int waypoint) {
  const TrafficLane* l = lane.get();
  if (l == nullptr || l->count() == 0) return;
  const engine::Transform* here = l->At(waypoint);
  const engine::Transform* next = l->At(waypoint + 1);
  if (here == nullptr || next == nullptr) return;
  transform()->SetPosition(here->position());
  const glm::vec3 way = next->position() - here->position();
  // Two waypoints at the same spot, or a lane with just one, give no direction, so the car keeps
  // its rotation.
  if (glm::length(glm::vec2(way.x, way.z)) > 1e-3f) {
    transform()->SetRotation(engine::Euler(glm::vec3(0.0f, motor::YawOf(way), 0.0f)));
  }
  if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(glm::vec3(0.0f));
  nextWaypoint = (waypoint + 1) % l->count();
}

void TrafficCar::FixedUpdate() {
  Car* car = GetComponent<Car>();
  const TrafficLane* l = lane.get();
  if (car == nullptr) return;
  if (l == nullptr || l->count() == 0) {
    car->throttle = 0.0f;
    car->handBrake = true;
    return;
  }
  const engine::Transform& t = *transform();
  engine::Transform* target = l->At(nextWaypoint);
  if (target == nullptr) return;
  glm::vec3 local = t.InverseTransformPoint(target->position());
  if (glm::length(glm::vec2(local.x, local.z)) < reachRadius) {
    // Moves on by at most one waypoint per step, even if the next is also within reach.
    nextWaypoint = (nextWaypoint + 1) % l->count();
    if ((target = l->At(nextWaypoint)) == nullptr) return;
    local = t.InverseTransformPoint(target->position());
  }
  // In the car's own space z is ahead and x is right: a target at x 2, z 10 is 11.3 degrees off,
  // which gives a steer of 0.32.
  const float angle = glm::degrees(std::atan2(local.x, local.z));
  car->steer = std::clamp(angle / fullLockAngle, -1.0f, 1.0f);

  // Something solid in the lane ahead: stop behind it.
  const glm::vec3 forward = t.forward();
  // BuildCar's box reaches 2.1 m ahead of the root, so starting at 2.4 m keeps the ray clear of
  // the car's own collider.
  const glm::vec3 nose = t.position() + forward * 2.4f + glm::vec3(0.0f, 0.7f, 0.0f);
  const float speed = car->forwardSpeed();
  // At 11 m/s the ray is 8 + 11 = 19 m long.
  blocked_ = engine::Physics::Raycast(nose, forward, lookAhead + std::max(0.0f, speed)).has_value();
  // At full lock the target falls to 45% of the cruise speed, 4.95 m/s by default.
  const float wanted = cruiseSpeed * (1.0f - 0.55f * std::abs(car->steer));
  car->handBrake = false;
  if (blocked_) {
    // Negative throttle makes a nearly standing Car reverse, so braking is let go at 0.3 m/s.
    car->throttle = speed > 0.3f ? -1.0f : 0.0f;
  } else if (speed > wanted + 1.0f) {
    car->throttle = -0.3f;
  } else {
    // Full throttle from 3 m/s below the target, fading to none at it. Up to 1 m/s above it the
    // car coasts, which keeps it from switching between gas and brake.
    car->throttle = std::clamp((wanted - speed) / 3.0f, 0.0f, 1.0f);
  }
}

void TrafficCar::OnDisable() {
  if (Car* car = GetComponent<Car>()) {
    car->throttle = car->steer = 0.0f;
  }
  blocked_ = false;
}

void TrafficController::Update() {
  const engine::Transform* p = player.get();
  if (p == nullptr || engine::Time::timeAsDouble < nextCheck_) return;
  nextCheck_ = engine::Time::timeAsDouble + static_cast<double>(checkInterval);
  const glm::vec3 at = p->position();
  for (TrafficCar* car : engine::FindObjectsOfType<TrafficCar>()) {
    if (!car->isActiveAndEnabled()) continue;  // a car the hero took is not traffic any more
    // The default ring ends at 140 m, inside this 160 m limit, so a car just moved is not due
    // again at once.
    if (glm::length(car->transform()->position() - at) < recycleDistance) continue;
    const TrafficLane* lane = car->lane.get();
    if (lane == nullptr) continue;
    // The first waypoint in the ring round the player, walking the lane from the car's next one.
    for (int i = 0; i < lane->count(); ++i) {
      // May run past the end of the lane; At and PlaceAt both wrap it. If no waypoint lies in the
      // ring, the car stays and is tried again at the next check.
      const int index = car->nextWaypoint + i;
      const engine::Transform* w = lane->At(index);
      if (w == nullptr) continue;
      const float d = glm::length(w->position() - at);
      if (d >= respawnMinDistance && d <= respawnMaxDistance) {
        car->PlaceAt(index);
        ++recycled_;
        break;
      }
    }
  }
}

}  // namespace platform::vehicle_kit

#pragma once
// Rigidbody: puts its object (and the colliders on it and below it) under physics. A dynamic body
// is moved by the simulation, which writes its pose back to the transform after every fixed step;
// moving its transform from code teleports it. A kinematic body is not pushed itself; setting its
// transform from code teleports it too (it lands with no velocity and flings nothing it lands
// against), while MovePosition/MoveRotation sweep it there over the next step, carrying velocity and
// pushing dynamic bodies aside. Either kind makes its colliders' trigger pairs report.
//
// Fields may be changed at any time; the change reaches physics before the next fixed step.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace engine {

class PhysicsService;
namespace physics_detail {
struct BodyRecord;
}

enum class CollisionDetectionMode : int { Discrete = 0, Continuous = 1, ContinuousDynamic = 2 };

enum class ForceMode : int {
  Force = 0,           // mass × length / s², spread over the next fixed step
  Acceleration = 1,    // length / s², spread over the next fixed step, whatever the mass
  Impulse = 2,         // mass × length / s, at once
  VelocityChange = 3,  // length / s, at once, whatever the mass
};

class Rigidbody : public Component {
 public:
  ~Rigidbody() override;

  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotation = false;  // collisions never turn the body (a standing character)
  float drag = 0.0f;            // share of the linear velocity lost per second, roughly
  float angularDrag = 0.05f;
  // The continuous modes sweep the body between steps, so a fast small body cannot pass through a
  // thin wall.
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;

  [[nodiscard]] glm::vec3 velocity() const;
  void SetVelocity(const glm::vec3& velocity);
  [[nodiscard]] glm::vec3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const glm::vec3& angularVelocity);

  // Dynamic bodies only; a kinematic body ignores forces.
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

  // Moves the body to a pose at the next fixed step (a kinematic body sweeps there, carrying what it
  // touches; a dynamic one is placed there).
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  // The body's pose as physics has it.
  [[nodiscard]] glm::vec3 position() const;
  [[nodiscard]] glm::quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsService;
  physics_detail::BodyRecord* record_ = nullptr;  // set while physics knows the body
  // Kept while physics does not know the body, and handed over when it does.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
};

}  // namespace engine

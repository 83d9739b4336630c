#pragma once
// The action controller's fighting parts.
//
// MeleeManager: plays the hit triggers ("Punch", "PunchCombo", "Kick", "KickCombo") on the
// character's animator. Which hit a press of the punch or kick button becomes is the HUD's decision.
//
// ShooterManager: one ray-cast shot at a time, no faster than its fire interval, from the chest along
// the aim; whatever takes damage on the struck object (or above it) takes `damage`. Plays "Shoot".

#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/physics/physics.h"

namespace platform::action_controller {

class MeleeManager : public engine::Component {
 public:
  // Sets the named hit trigger on the character's animator.
  void PlayHitTrigger(const std::string& trigger);
  [[nodiscard]] int hitsPlayed() const { return hits_; }

 private:
  int hits_ = 0;
};

class ShooterManager : public engine::Component {
 public:
  int damage = 20;
  float range = 60.0f;         // m
  float fireInterval = 0.25f;  // s between shots (game time)
  float muzzleHeight = 1.4f;   // m above the feet

  // Fires along `direction` unless the last shot was too recent; returns what was struck.
  std::optional<engine::RaycastHit> Shoot(const glm::vec3& direction);
  [[nodiscard]] int shotsFired() const { return shots_; }

 private:
  double lastShot_ = -1e9;
  int shots_ = 0;
};

}  // namespace platform::action_controller

/*
 * Plays and counts melee hits and shots; a shot also casts one ray and damages what it strikes.
 */
#include "platform/action_controller/action_combat.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "platform/controls/damageable.h"

namespace platform::action_controller {

void MeleeManager::PlayHitTrigger(const std::string& trigger) {
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetTrigger(trigger);
  ++hits_;
}

std::optional<engine::RaycastHit> ShooterManager::Shoot(const glm::vec3& direction) {
  // With a 0.25 s interval, a shot at 10.0 blocks one at 10.2 but not at 10.25.
  if (engine::Time::timeAsDouble - lastShot_ < static_cast<double>(fireInterval)) return std::nullopt;
  // The negated test also rejects a NaN length; returning before lastShot_ is set means a bad
  // direction costs no cooldown.
  if (!(glm::length(direction) > 1e-4f)) return std::nullopt;
  lastShot_ = engine::Time::timeAsDouble;
  ++shots_;
  if (engine::Animator* anim = GetComponent<engine::Animator>()) anim->SetTrigger("Shoot");
  const glm::vec3 origin = transform()->position() + glm::vec3(0.0f, muzzleHeight, 0.0f);
  std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(origin, direction, range);
  if (hit && hit->collider != nullptr) {
    if (auto* target = hit->collider->gameObject()->GetComponentInParent<IDamageable>()) target->TakeDamage(damage);
  }
  // A miss returns empty too, just like a refused shot.
  return hit;
}

}  // namespace platform::action_controller

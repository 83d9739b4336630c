#pragma once
// CharacterHealth: health of the hero or of an enemy, 100 points at the start. Every hit subtracts
// its damage; the hero's bar shows what is left as a share of 100. At or below 0 the hero's death
// is reported once as the level's loss (reason 0, through the HUD named "Manager") and the hero's
// object destroyed; an enemy's object is destroyed and one defeat reported to its objective counter,
// also after the level is lost. A character already dead takes no further hits.
//
// It is also what the packages' weapons strike (platform::IDamageable).

#include "engine/component.h"
#include "engine/object.h"
#include "platform/controls/damageable.h"

namespace engine {
class Image;
}

class ObjectiveManager;

class CharacterHealth : public engine::Component, public platform::IDamageable {
 public:
  bool isPlayer = false;
  engine::Ref<::ObjectiveManager> ObjectiveManager;  // where an enemy's defeat is counted
  engine::Ref<engine::Image> HealthBar;              // the hero's bar

  void Start() override;
  void Damage(int value);
  void TakeDamage(int amount) override { Damage(amount); }

  [[nodiscard]] float currentHealth() const { return health; }

 private:
  void Die();

  float health = 100.0f;
  bool dead_ = false;
};

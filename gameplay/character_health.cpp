/*
 * Takes hits until health runs out, then reports the death and destroys the object. The hero's
 * death goes to the HUD, an enemy's to its objective counter.
 */
#include "gameplay/character_health.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/image.h"
#include "gameplay/objective_manager.h"
#include "gameplay/ui_manager.h"

void CharacterHealth::Start() {
  health = 100.0f;
  if (isPlayer) {
    if (engine::Image* bar = HealthBar.get()) bar->SetFillAmount(1.0f);
  }
}

void CharacterHealth::Damage(int value) {
  if (dead_ || !gameObject()->IsAlive()) return;
  // Health may fall below zero and only the bar is clamped: 5 left less a hit of 12 gives -7 and
  // an empty bar.
  health -= static_cast<float>(value);
  if (isPlayer) {
    if (engine::Image* bar = HealthBar.get()) bar->SetFillAmount(std::clamp(health / 100.0f, 0.0f, 1.0f));
  }
  if (health <= 0.0f) Die();
}

void CharacterHealth::Die() {
  if (isPlayer) {
    // Once the game is over the hero is neither reported nor destroyed, and `dead_` stays false.
    if (UiManager::GameIsOver) return;
    dead_ = true;
    engine::GameObject* manager = engine::GameObject::Find("Manager");
    if (UiManager* hud = manager != nullptr ? manager->GetComponent<UiManager>() : nullptr) {
      hud->GameLoose(0);
    } else {
      engine::Log::Warning("CharacterHealth: no HUD controller \"Manager\" to report the hero's death to");
    }
    engine::Destroy(gameObject());
    return;
  }
  dead_ = true;
  engine::Destroy(gameObject());
  if (::ObjectiveManager* counter = ObjectiveManager.get()) counter->Dead();
}

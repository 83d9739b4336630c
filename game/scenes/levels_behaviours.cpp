/*
 * Decides when the running level reacts: a zone that ends it, an action held back until play
 * begins, and a stream of attackers round the hero. The level controller is looked up by name on
 * each use and no pointer to it is kept. Without one the zone still reports the loss, while the
 * action and the attackers wait, as they also do while the game is paused.
 */
#include "game/scenes/levels_behaviours.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/ui_manager.h"
#include "platform/minimap/minimap.h"

namespace {

namespace FG = LumoraInteractive::Forgeline;

FG::FGL_GameController* Controller() {
  engine::GameObject* go = engine::GameObject::Find("FGL_GameController");
  return go != nullptr ? go->GetComponent<FG::FGL_GameController>() : nullptr;
}

// The hero's body, or the car the hero drives: both carry the hero into a zone.
bool IsHero(const engine::Collider& other) {
  // The hero's reach is itself a trigger volume, so only solid colliders count; otherwise a zone
  // would strike before the body entered it.
  if (other.isTrigger()) return false;
  if (other.CompareTag("Player") || other.CompareTag("PlayerVehicle")) return true;
  // A car's collider may sit on an untagged part, so the tag is also looked for on the object
  // holding the rigidbody.
  const engine::Rigidbody* body = other.attachedRigidbody();
  return body != nullptr && body->gameObject()->CompareTag("PlayerVehicle");
}

}  // namespace

void DeadlyZone::OnTriggerEnter(engine::Collider& other) {
  if (!IsHero(other)) return;
  const FG::FGL_GameController* gc = Controller();
  if (gc != nullptr && gc->IsLevelDecided()) return;
  engine::GameObject* manager = engine::GameObject::Find("Manager");
  if (UiManager* hud = manager != nullptr ? manager->GetComponent<UiManager>() : nullptr) hud->GameLoose(reason);
}

void OnPlay::Update() {
  if (done_) return;
  const FG::FGL_GameController* gc = Controller();
  if (gc == nullptr || gc->IsLevelDecided()) return;
  if (FG::GameManager::Instance().CurrentGameState == FG::GameState::GamePaused) return;
  done_ = true;
  if (action) action();
}

void EnemyWaves::Update() {
  const FG::FGL_GameController* gc = Controller();
  if (gc == nullptr || gc->IsLevelDecided()) return;
  if (FG::GameManager::Instance().CurrentGameState == FG::GameState::GamePaused) return;
  const engine::GameObject* hero = gc->MainPlayer.get();
  if (hero == nullptr) return;
  // Negative means the countdown has not begun. It is set on the first frame of play, so with the
  // defaults attackers are due after 3 s and then every 12 s.
  if (untilNext_ < 0.0f) untilNext_ = firstAfter;
  untilNext_ -= engine::Time::deltaTime;
  if (untilNext_ > 0.0f) return;
  // Restarted before the limit is checked: with maxAlive standing, this arrival is skipped and the
  // next chance comes a whole interval later, however soon one falls.
  untilNext_ = interval;
  std::erase_if(alive_, [](const engine::Ref<engine::GameObject>& e) { return !e; });
  if (static_cast<int>(alive_.size()) >= maxAlive) return;

  // Round the hero by the golden angle, so arrivals never stack on one side.
  const float angle = glm::radians(137.5f * static_cast<float>(spawned_));
  const bool melee = spawned_ % 2 == 0;
  const float distance = melee ? meleeDistance : shooterDistance;
  glm::vec3 at = hero->transform()->position() + distance * glm::vec3(std::sin(angle), 0.0f, std::cos(angle));
  at.y = 0.0f;
  gameplay_prefabs::EnemyOptions options;
  options.name = "Attacker " + std::to_string(spawned_ + 1);
  options.kind = melee ? gameplay_prefabs::EnemyKind::Melee : gameplay_prefabs::EnemyKind::Shooter;
  options.position = at;
  // The enemy stands in direction `angle` from the hero, so half a turn more looks back at him:
  // 137.5 becomes 317.5 degrees.
  options.yaw = glm::degrees(angle) + 180.0f;
  engine::GameObject* enemy = gameplay_prefabs::BuildEnemy(options);
  enemy->transform()->SetParent(transform(), true);
  enemy->AddComponent<platform::minimap::MapItem>()->colour = glm::vec4(0.9f, 0.15f, 0.1f, 1.0f);
  alive_.emplace_back(enemy);
  ++spawned_;
}

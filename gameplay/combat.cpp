/*
 * Turns contacts with trigger volumes into animator states, turns of the body and damage. The hero
 * strikes on request: static flags in UiManager announce a blow, and a contact step with an enemy
 * spends them. Enemies strike on timers that the hero's presence starts and his leaving cancels.
 * Both sides' damage ends in CharacterHealth.
 */
#include "gameplay/combat.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/random.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "gameplay/character_health.h"
#include "gameplay/ui_manager.h"

namespace {

constexpr const char* kPlayerTag = "Player";

// The collider struck may belong to a child of the body, so the health is searched for upwards
// through the parents.
CharacterHealth* HealthOf(engine::Collider& collider) {
  return collider.gameObject()->GetComponentInParent<CharacterHealth>();
}

void SetBool(const engine::Ref<engine::Animator>& anim, const char* name, bool value) {
  if (engine::Animator* a = anim.get()) a->SetBool(name, value);
}

}  // namespace

void FaceTowards(engine::Transform* body, const engine::Transform& target) {
  if (body == nullptr) return;
  // The target's height is replaced by the body's own, so the body turns without tipping. Closer
  // than about 1 mm there is no direction to face, and the body keeps its heading.
  glm::vec3 at = target.position();
  at.y = body->position().y;
  const glm::vec3 way = at - body->position();
  if (glm::dot(way, way) > 1e-6f) body->LookAt(at);
}

// --- the hero -------------------------------------------------------------------------------------

void PlayerFight::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag("Enemy") && UiManager::playerIsHitting) {
    if (CharacterHealth* health = HealthOf(other)) health->Damage(UiManager::hitIsCombo ? ComboDamage : hitDamage);
    // Spent on the first enemy met, even one without health, so a single request cannot strike
    // again on the next step or hit a second enemy.
    UiManager::playerIsHitting = false;
    UiManager::hitIsCombo = false;
  }
  if (other.CompareTag("Dead") && !leaving_) {
    leaving_ = true;
    engine::SceneManager::LoadScene("LoadingScreen");
  }
}

void PlayerFigthModeController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Enemy")) SetBool(anim, "FightMode", true);
}

void PlayerFigthModeController::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag("Enemy")) SetBool(anim, "FightMode", false);
}

// --- enemies --------------------------------------------------------------------------------------

void EnemyFigthModeController::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag(kPlayerTag)) SetBool(anim, "FightMood", true);
}

void EnemyFigthModeController::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag(kPlayerTag)) FaceTowards(transform()->parent(), *other.transform());
}

void EnemyFight::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  // Contact is reported on every physics step; the flag keeps one repeating timer running instead
  // of adding one per step.
  if (!isFigthing) {
    isFigthing = true;
    InvokeRepeating(&EnemyFight::DoAction, 1.0f, 2.0f);
  }
  // Taken on every step, so a hero that replaced a fallen one inside the zone is the one attacked.
  tempObject = other.gameObject();
}

void EnemyFight::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  tempObject.reset();
  CancelInvoke(&EnemyFight::DoAction);
  isFigthing = false;
  SetBool(anim, "FightMood", false);
}

void EnemyFight::DoAction() {
  ++actions_;
  // The draw is 0 to 4 and indexes kTriggers: 0 is a pause, 1 and 3 are single blows, 2 and 4
  // combos. With the default damage, 3 costs the hero 5 points and 4 costs 12.
  const int r = engine::Random::Range(0, 5);
  engine::GameObject* hero = tempObject.get();
  // The reference is empty once the hero's object is destroyed; the timer keeps running, but its
  // turns do nothing until a hero is in the zone again.
  if (hero == nullptr || r == 0) return;
  static constexpr const char* kTriggers[] = {"", "Punch", "PunchCombo", "Kick", "KickCombo"};
  if (engine::Animator* a = anim.get()) a->SetTrigger(kTriggers[r]);
  const bool combo = r == 2 || r == 4;
  if (CharacterHealth* health = hero->GetComponentInParent<CharacterHealth>()) {
    health->Damage(combo ? ComboDamage : HitDamage);
  }
}

void EnemyShoot::Start() {
  // The animator belongs to the enemy's body, the parent of this zone. Without one the shots still
  // do damage, only unanimated.
  if (engine::Transform* parent = transform()->parent()) Anim = parent->gameObject()->GetComponent<engine::Animator>();
}

void EnemyShoot::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  SetBool(Anim, "ShootingMode", true);
  enableShoot = true;
}

void EnemyShoot::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag(kPlayerTag)) FaceTowards(transform()->parent(), *other.transform());
}

void EnemyShoot::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(kPlayerTag)) return;
  // A reload still pending would set `enableShoot` again after the hero has left, and the enemy
  // would fire at nobody.
  CancelInvoke(&EnemyShoot::Reload);
  SetBool(Anim, "ShootingMode", false);
  enableShoot = false;
}

void EnemyShoot::Update() {
  if (!enableShoot) return;
  // Serves as the loaded flag: cleared with each shot and set again by Reload, so by default shots
  // are at least 1.5 s apart.
  enableShoot = false;
  if (engine::Animator* a = Anim.get()) a->SetTrigger("Shoot");
  const engine::Transform& t = *transform();
  // The aim is this zone's own forward, which follows the body as OnTriggerStay turns it.
  if (std::optional<engine::RaycastHit> hit = engine::Physics::Raycast(t.position(), t.forward(), range)) {
    if (hit->collider != nullptr) {
      if (CharacterHealth* health = HealthOf(*hit->collider)) health->Damage(shootDamage);
    }
  }
  Invoke(&EnemyShoot::Reload, ReloadTime);
}

void EnemyShoot::Reload() { enableShoot = true; }

#pragma once
// Combat between the hero and the enemies, all driven by trigger volumes. The hero's colliders carry
// the tag "Player", the enemies' "Enemy", deadly zones "Dead"; each component sits on a trigger
// object: the hero's reach (PlayerFight, PlayerFigthModeController), an enemy's fight zone
// (EnemyFight, EnemyFigthModeController) and shooting zone (EnemyShoot), each a child of its body.
//
// PlayerFight: a punch or kick the HUD has requested lands on the first enemy inside the reach, on
// the first physics step it is there, once; a deadly zone in reach leaves for the loading screen.
// PlayerFigthModeController: the hero's "FightMode" while an enemy is in reach.
// EnemyFigthModeController: the enemy's "FightMood" on the hero's arrival; the enemy's body faces
// the hero while the hero stays in the zone.
// EnemyFight: one attack cycle while the hero stays in the zone: after 1 s, then every 2 s, a random
// choice of nothing, a punch, a punch combo, a kick or a kick combo, each with its damage. Leaving
// ends the cycle.
// EnemyShoot: while the hero is in the zone the enemy faces the hero and shoots along its aim every
// ReloadTime seconds; the ray damages whatever character it strikes first, hero or not.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Animator;
}

class PlayerFight : public engine::Component {
 public:
  std::int32_t hitDamage = 10;
  std::int32_t ComboDamage = 25;

  void OnTriggerStay(engine::Collider& other) override;

 private:
  bool leaving_ = false;  // the loading screen has been asked for
};

class PlayerFigthModeController : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
};

class EnemyFigthModeController : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  float speed = 0.0f;  // not used

  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
};

class EnemyFight : public engine::Component {
 public:
  engine::Ref<engine::Animator> anim;
  std::int32_t HitDamage = 5;
  std::int32_t ComboDamage = 12;

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;
  void DoAction();

  [[nodiscard]] bool isFighting() const { return isFigthing; }
  [[nodiscard]] int actionsDone() const { return actions_; }  // DoAction runs so far

 private:
  bool isFigthing = false;
  int actions_ = 0;
  engine::Ref<engine::GameObject> tempObject;
};

class EnemyShoot : public engine::Component {
 public:
  std::int32_t shootDamage = 8;
  float range = 25.0f;      // m
  float ReloadTime = 1.5f;  // s

  void Start() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  void Reload();

  bool enableShoot = false;
  engine::Ref<engine::Animator> Anim;
};

// Turns `body` about the vertical to face `target`, staying upright.
void FaceTowards(engine::Transform* body, const engine::Transform& target);

#pragma once
// The small behaviours the levels of the city are made of, beside the gameplay components (level
// triggers, objective counters, races, enemies):
//
//   DeadlyZone        fire, live wires, toxic spills: the hero walking (or driving) into one loses
//                     the level with the zone's failure reason, once, through the HUD controller
//   OnPlay            runs its action once, in the first frame the level is really being played
//                     (the briefing closed, the game not paused, the level not decided): the
//                     tutorial starts then, and the survival clock
//   EnemyWaves        survival's attackers: every `interval` seconds of game time, while fewer than
//                     `maxAlive` of its enemies stand, a new one appears by the hero, melee and
//                     shooting in turn: a brawler at arm's length, a gunman within his range

#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

class DeadlyZone : public engine::Component {
 public:
  int reason = 1;  // index into the level controller's failure reasons

  void OnTriggerEnter(engine::Collider& other) override;
};

class OnPlay : public engine::Component {
 public:
  std::function<void()> action;

  void Update() override;

 private:
  bool done_ = false;
};

class EnemyWaves : public engine::Component {
 public:
  float interval = 12.0f;  // s of game time between arrivals
  float firstAfter = 3.0f;
  int maxAlive = 4;
  float meleeDistance = 2.5f;  // m from the hero
  float shooterDistance = 15.0f;

  void Update() override;
  [[nodiscard]] int spawned() const { return spawned_; }

 private:
  float untilNext_ = -1.0f;
  int spawned_ = 0;
  std::vector<engine::Ref<engine::GameObject>> alive_;
};

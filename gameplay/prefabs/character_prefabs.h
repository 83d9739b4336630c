#pragma once
// The hero and the enemies built in code, as the gameplay scene holds them.
//
// Hero (tag "Player"), standing on its feet at its transform: a dynamic body with frozen rotation,
// a capsule, the animator, every movement package's components (on foot switched on, driving and
// flight switched off), its health, and the child "FightReach": the trigger in front of the chest
// that punches and kicks reach, with PlayerFight and PlayerFigthModeController. The reach carries no
// tag, so enemies see only the hero's body.
//
// Enemy (tag "Enemy"): a kinematic body with a capsule, the "_Animator/Enemy" controller and its
// health; a melee enemy has the child "FightZone" (EnemyFight, EnemyFigthModeController), a
// shooting one the child "ShootZone" at chest height (EnemyShoot), whose radius is its range.

#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/object.h"

class ObjectiveManager;
namespace engine {
class Image;
}

namespace gameplay_prefabs {

struct HeroOptions {
  std::string name = "Hero";
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  engine::Ref<engine::Image> healthBar;
};

engine::GameObject* BuildHero(const HeroOptions& options = {});

enum class EnemyKind : int { Melee = 0, Shooter = 1 };

struct EnemyOptions {
  std::string name = "Enemy";
  EnemyKind kind = EnemyKind::Melee;
  glm::vec3 position{0.0f};
  float yaw = 0.0f;
  float fightZoneRadius = 1.8f;  // m
  float shootRange = 20.0f;      // m: the zone's radius and the ray's reach
  engine::Ref<ObjectiveManager> objective;
};

engine::GameObject* BuildEnemy(const EnemyOptions& options = {});

}  // namespace gameplay_prefabs

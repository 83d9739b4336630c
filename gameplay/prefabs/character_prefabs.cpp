/*
 * Assembles the hero and the enemies from components, with shared helpers for the pose, the body
 * capsule, the visible model and the trigger children. Each builder makes the root with its body
 * and animator first, then hangs a trigger child on it whose fight components are handed that same
 * animator. The root's origin lies at the feet, and the heights of the capsule, model and triggers
 * are measured from there.
 */
#include "gameplay/prefabs/character_prefabs.h"

#include "engine/animation/animator.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "gameplay/character_health.h"
#include "gameplay/combat.h"
#include "gameplay/objective_manager.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_combat.h"
#include "platform/action_controller/action_extras.h"
#include "platform/action_controller/action_input.h"
#include "platform/flight/flight.h"
#include "platform/third_person/third_person_character.h"
#include "platform/vehicle_kit/vehicle_driver.h"

namespace gameplay_prefabs {
namespace {

using engine::GameObject;

constexpr float kHeight = 1.8f;
constexpr float kRadius = 0.35f;

// Takes a yaw only, so a character cannot be placed leaning.
void Upright(GameObject* go, const glm::vec3& position, float yaw) {
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
}

// What the renderer shows of a character: a capsule of the collider's size.
void AddModel(GameObject* go, const glm::vec4& colour) {
  GameObject* model = engine::CreatePrimitive(engine::PrimitiveType::Capsule, colour, "Model");
  model->transform()->SetParent(go->transform(), false);
  model->transform()->SetLocalPosition(glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
  // The scale is set against a primitive 2 high and 1 wide: 0.9 gives the height of 1.8 m and 0.7
  // the width of 0.7 m. Change it together with AddBodyCapsule, or picture and collider drift
  // apart.
  model->transform()->SetLocalScale(glm::vec3(kRadius * 2.0f, kHeight * 0.5f, kRadius * 2.0f));
}

void AddBodyCapsule(GameObject* go) {
  auto* capsule = go->AddComponent<engine::CapsuleCollider>();
  capsule->SetRadius(kRadius);
  capsule->SetHeight(kHeight);
  // Half the height up, so the capsule runs from 0 to 1.8 m above the origin.
  capsule->SetCenter(glm::vec3(0.0f, kHeight * 0.5f, 0.0f));
}

GameObject* TriggerChild(const char* name, GameObject* parent, const glm::vec3& at, float radius) {
  GameObject* go = GameObject::Create(name, parent->transform());
  go->transform()->SetLocalPosition(at);
  // Keeps these volumes out of ray casts that skip this layer; a shooter's zone is 20 m in radius
  // by default and would enclose much of its surroundings.
  go->layer = 2;  // "Ignore Raycast"
  auto* sphere = go->AddComponent<engine::SphereCollider>();
  sphere->SetRadius(radius);
  sphere->SetIsTrigger(true);
  return go;
}

template <class T>
T* AddOff(GameObject* go) {
  // Added but switched off: other code can find the component and enable it when its mode begins.
  T* c = go->AddComponent<T>();
  c->SetEnabled(false);
  return c;
}

}  // namespace

GameObject* BuildHero(const HeroOptions& options) {
  using namespace platform;
  GameObject* hero = GameObject::Create(options.name);
  hero->tag = "Player";
  Upright(hero, options.position, options.yaw);
  auto* body = hero->AddComponent<engine::Rigidbody>();
  body->mass = 1.0f;
  // Without this, contacts could tip the capsule over, since it is a dynamic body.
  body->freezeRotation = true;
  AddBodyCapsule(hero);
  AddModel(hero, glm::vec4(0.15f, 0.35f, 0.9f, 1.0f));
  auto* anim = hero->AddComponent<engine::Animator>();
  // GragglingHook::ReturHook sets this controller again by the same name, so change both together.
  anim->SetController("_Animator/ActionShooterMeleev2");

  hero->AddComponent<action_controller::ActionCharacter>();
  hero->AddComponent<action_controller::ActionInput>();
  hero->AddComponent<action_controller::GenericAction>();
  hero->AddComponent<action_controller::MeleeManager>();
  hero->AddComponent<action_controller::ShooterManager>();
  hero->AddComponent<action_controller::HeadTrack>();
  hero->AddComponent<action_controller::CollectControl>();
  hero->AddComponent<action_controller::Ragdoll>();
  AddOff<third_person::ThirdPersonCharacter>(hero);
  AddOff<third_person::ThirdPersonUserControl>(hero);
  AddOff<vehicle_kit::VehicleDriver>(hero);
  AddOff<flight::FlightController>(hero);
  AddOff<flight::FlyBehaviourBase>(hero);
  AddOff<flight::FlyMovement>(hero);

  auto* health = hero->AddComponent<CharacterHealth>();
  health->isPlayer = true;
  health->HealthBar = options.healthBar;

  // Centred 0.6 m ahead with a radius of 0.8 m, it reaches from 0.2 m behind the hero's axis to
  // 1.4 m in front, about 1 m beyond the body capsule.
  GameObject* reach = TriggerChild("FightReach", hero, glm::vec3(0.0f, 1.0f, 0.6f), 0.8f);
  reach->AddComponent<PlayerFight>();
  reach->AddComponent<PlayerFigthModeController>()->anim = anim;
  return hero;
}

GameObject* BuildEnemy(const EnemyOptions& options) {
  GameObject* enemy = GameObject::Create(options.name);
  enemy->tag = "Enemy";
  Upright(enemy, options.position, options.yaw);
  auto* body = enemy->AddComponent<engine::Rigidbody>();
  // Kinematic, so neither forces nor hits push the enemy about; only code moves it.
  body->isKinematic = true;
  body->useGravity = false;
  AddBodyCapsule(enemy);
  AddModel(enemy, options.kind == EnemyKind::Melee ? glm::vec4(0.85f, 0.2f, 0.15f, 1.0f)
                                                   : glm::vec4(0.55f, 0.1f, 0.45f, 1.0f));
  auto* anim = enemy->AddComponent<engine::Animator>();
  anim->SetController("_Animator/Enemy");
  // The default options leave this reference empty, so a level that counts defeats has to pass its
  // ObjectiveManager in.
  enemy->AddComponent<CharacterHealth>()->ObjectiveManager = options.objective;

  if (options.kind == EnemyKind::Melee) {
    GameObject* zone = TriggerChild("FightZone", enemy, glm::vec3(0.0f, 1.0f, 0.0f), options.fightZoneRadius);
    zone->AddComponent<EnemyFight>()->anim = anim;
    zone->AddComponent<EnemyFigthModeController>()->anim = anim;
  } else {
    GameObject* zone = TriggerChild("ShootZone", enemy, glm::vec3(0.0f, 1.3f, 0.0f), options.shootRange);
    // The zone and the range take the same option, so a target is noticed at the distance the shot
    // can cover.
    zone->AddComponent<EnemyShoot>()->range = options.shootRange;
  }
  return enemy;
}

}  // namespace gameplay_prefabs

/*
 * Four independent components driven by engine callbacks. Head tracking recomputes its target and
 * angle after the frame's updates, and the interact key is polled in Update against a point that
 * trigger callbacks remember. Weapon pickup and going limp are one-off events that enable or
 * disable sibling or parent components.
 */
#include "platform/action_controller/action_extras.h"

#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_combat.h"
#include "platform/action_controller/action_input.h"
#include "platform/controls/character_motor.h"

namespace platform::action_controller {

void HeadTrack::LateUpdate() {
  const glm::vec3 at = transform()->position();
  engine::GameObject* best = nullptr;
  // Starting at range with a strict comparison means an object exactly 12 m away is ignored by
  // default, and of two equally near ones the first found wins.
  float bestDistance = range;
  for (const std::string& tag : tags) {
    for (engine::GameObject* go : engine::GameObject::FindGameObjectsWithTag(tag)) {
      const float d = glm::length(go->transform()->position() - at);
      if (d < bestDistance) {
        bestDistance = d;
        best = go;
      }
    }
  }
  target_ = best;
  headYaw_ = 0.0f;
  if (best == nullptr) return;
  const glm::vec3 to = best->transform()->position() - at;
  const float rel = motor::TurnYaw(0.0f, motor::YawOf(to) - motor::YawOf(transform()->forward()), 360.0f);
  // With maxYaw 70, a target 100 degrees to one side gives 70 and one at -30 gives -30.
  headYaw_ = std::clamp(rel, -maxYaw, maxYaw);
}

void HeadTrack::OnDisable() {
  headYaw_ = 0.0f;
  target_.reset();
}

void CollectControl::OnTriggerEnter(engine::Collider& other) {
  engine::GameObject* item = other.gameObject();
  if (!other.isTrigger() || !item->CompareTag("Weapon")) return;
  item->SetActive(false);
  ++collected_;
  if (ShooterManager* shooter = GetComponentInParent<ShooterManager>()) shooter->SetEnabled(true);
}

void Ragdoll::ActivateRagdoll() {
  if (active_) return;
  active_ = true;
  if (auto* input = GetComponent<ActionInput>()) input->SetEnabled(false);
  if (auto* character = GetComponent<ActionCharacter>()) character->SetEnabled(false);
  if (auto* anim = GetComponent<engine::Animator>()) anim->SetEnabled(false);
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    body->isKinematic = false;
    body->freezeRotation = false;
  }
}

void GenericAction::Update() {
  // The key is sampled before the point is checked, so the edge detector also sees frames spent
  // outside a point.
  const bool pressed = interact_.Pressed(ControlInput::State().interact);
  if (pressed) {
    if (GenericActionPoint* point = point_.get(); point != nullptr && point->gameObject()->activeInHierarchy()) {
      point->onDoAction.Invoke(gameObject());
    }
  }
}

void GenericAction::OnTriggerEnter(engine::Collider& other) {
  if (auto* point = other.gameObject()->GetComponent<GenericActionPoint>()) point_ = point;
}

void GenericAction::OnTriggerExit(engine::Collider& other) {
  // If point B was entered before A is left, point_ already holds B and leaving A must not clear
  // it.
  if (point_ && point_->gameObject() == other.gameObject()) point_.reset();
}

}  // namespace platform::action_controller

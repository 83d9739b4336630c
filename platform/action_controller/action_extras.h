#pragma once
// The action controller's smaller parts.
//
// HeadTrack: the head turns (within its limits) towards the nearest object carrying one of its tags
// within range; the renderer bends the head by `headYaw`.
// CollectControl: weapons lying in the city (trigger objects tagged "Weapon") are picked up when the
// character walks into them; picking one up hides it and arms the shooter manager.
// Ragdoll: on death the character goes limp: no more input or steering, rotation free, animator off.
// GenericAction: action points (triggers carrying a GenericActionPoint) run their action when the
// interact key is pressed inside them.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "platform/controls/control_input.h"

namespace platform::action_controller {

class HeadTrack : public engine::Component {
 public:
  std::vector<std::string> tags{"Enemy"};
  float range = 12.0f;   // m
  float maxYaw = 70.0f;  // degrees either side of the body's forward

  [[nodiscard]] float headYaw() const { return headYaw_; }  // degrees, relative to the body
  [[nodiscard]] const engine::Ref<engine::GameObject>& lookTarget() const { return target_; }

  void LateUpdate() override;
  void OnDisable() override;

 private:
  float headYaw_ = 0.0f;
  engine::Ref<engine::GameObject> target_;
};

class CollectControl : public engine::Component {
 public:
  [[nodiscard]] int collected() const { return collected_; }
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  int collected_ = 0;
};

class Ragdoll : public engine::Component {
 public:
  void ActivateRagdoll();
  [[nodiscard]] bool isRagdolled() const { return active_; }

 private:
  bool active_ = false;
};

class GenericActionPoint : public engine::Component {
 public:
  std::string actionName = "Use";
  engine::Event<engine::GameObject*> onDoAction;  // the character that used it
};

class GenericAction : public engine::Component {
 public:
  [[nodiscard]] GenericActionPoint* currentPoint() const { return point_.get(); }

  void Update() override;
  void OnTriggerEnter(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  engine::Ref<GenericActionPoint> point_;
  PressEdge interact_;
};

}  // namespace platform::action_controller

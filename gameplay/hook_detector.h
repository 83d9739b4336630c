#pragma once
// HookDetector: on the thrown hook, whose trigger (with the hook's kinematic body) meets the city.
// A "Hookable" surface makes the hero's GragglingHook stick to it and puts the hero on the swing
// controller.

#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Animator;
}

class HookDetector : public engine::Component {
 public:
  engine::Ref<engine::GameObject> player;  // the hero with the GragglingHook
  engine::Ref<engine::Animator> anim;

  void OnTriggerEnter(engine::Collider& other) override;
};

#pragma once
// GragglingHook, the thrown hook: the button throws `Hook` towards `HookAim`. A hook that touches a
// "Hookable" surface sticks (its HookDetector says so) and the hero is pulled to it; within a metre
// the hero vaults forward and up and the hook comes back 0.1 s later. A hook that flies
// `maxDistance` from the hero without sticking comes back at once. The hero's animator rests while
// the hook flies and takes the swing controller once it sticks.

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
}
class UiManager;

class GragglingHook : public engine::Component {
 public:
  engine::Ref<engine::GameObject> Hook;  // carries the rope and the HookDetector
  engine::Ref<engine::GameObject> hookHolder;
  static inline bool isSwinging = false;
  float hookTravelSpeed = 40.0f;    // m/s
  float playerTravelSpeed = 18.0f;  // m/s
  static inline bool fired = false;
  bool hooked = false;
  float maxDistance = 40.0f;
  engine::Ref<engine::GameObject> HookedObj;
  engine::Ref<UiManager> uiScript;  // not used
  engine::Ref<engine::GameObject> HookAim;
  engine::Ref<engine::Animator> anim;

  void HookBtn();
  void ReturHook();
  void CheckIfGround();

  [[nodiscard]] float distanceToHook() const { return currentDistance; }
  [[nodiscard]] bool isGrounded() const { return grounded; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  engine::Routine Climb();
  void SetGravity(bool on);

  float currentDistance = 0.0f;
  bool hookBtnStatus = false;
  bool grounded = false;
  bool climbing_ = false;         // the climb's wait is running
  bool gravityTakenOff_ = false;  // this hook switched the hero's gravity off
};

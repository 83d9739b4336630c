#pragma once
// Graggling, the aimed pull (the other hook a hero may carry is GragglingHook); the hook button is
// bound to HookBtn: every physics step a ray from `Hook` along `cameraRay`'s forward looks
// for a "Hookable" surface. The button pulls the hero along the ray to the point aimed at, rope drawn
// and gravity off, with the swing controller; when the surface touches the hero's trigger the hero
// vaults forward and up for 0.045 s and stands upright again on foot.
//
// The hero is moved by its transform; its body only has gravity switched off while it is pulled.

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class LineRenderer;
class Rigidbody;
}  // namespace engine
class UiManager;

class Graggling : public engine::Component {
 public:
  float maxDistance = 60.0f;
  engine::Ref<engine::GameObject> crossHead;  // turned to when the pull starts
  engine::Ref<engine::GameObject> Hook;       // where the aiming ray starts
  engine::Ref<engine::GameObject> AimObj;     // the hookable object aimed at, or empty
  engine::Ref<engine::Animator> anim;
  float rayCastOffSetY = 0.0f;  // not used
  float MoveSpeed = 20.0f;      // m/s
  engine::Ref<engine::LineRenderer> line;
  float upforce = 0.0f;  // drift along the hero's up axis during the pull, × 0.001 per second
  engine::Ref<engine::Transform> cameraRay;
  engine::Ref<UiManager> uiScript;  // not used

  void HookBtn();
  void ResetHook();

  [[nodiscard]] bool isPulling() const { return MoveToward; }
  [[nodiscard]] bool isVaulting() const { return ClimbBool; }

  void FixedUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  engine::Routine Vault();
  void SetGravity(bool on);

  std::int32_t layerMask = 1;  // the first layer only
  bool MoveToward = false;
  bool ClimbBool = false;
  glm::vec3 hitPoint_{0.0f};  // where the ray last met the hookable surface
};

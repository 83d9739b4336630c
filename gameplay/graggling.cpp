/*
 * Moves the hero through a pull and then a short vault, stepped in FixedUpdate. The ray keeps
 * `AimObj` and `hitPoint_` up to date, HookBtn starts the pull only when there is a target, and
 * touching a hookable surface hands over to Vault, which ends in ResetHook. `MoveToward` and
 * `ClimbBool` mark the two phases and are not set together.
 */
#include "gameplay/graggling.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/line_renderer.h"
#include "platform/controls/character_motor.h"

void Graggling::SetGravity(bool on) {
  if (auto* body = GetComponent<engine::Rigidbody>()) body->useGravity = on;
}

void Graggling::FixedUpdate() {
  const float dt = engine::Time::deltaTime;
  const engine::GameObject* origin = Hook.get();
  const engine::Transform* aim = cameraRay.get();
  if (origin != nullptr && aim != nullptr) {
    // The ray starts at the hook but takes its direction from the camera, so it runs parallel to
    // the view and not exactly through the screen's centre.
    const auto hit = engine::Physics::Raycast(origin->transform()->position(), aim->forward(), maxDistance, layerMask);
    if (!hit) {
      AimObj.reset();
    } else if (hit->collider->CompareTag("Hookable")) {
      AimObj = hit->collider->gameObject();
      hitPoint_ = hit->point;
    }
  } else {
    AimObj.reset();
  }

  engine::Transform& t = *transform();
  if (MoveToward) {
    if (AimObj) {
      t.SetPosition(platform::motor::Approach(t.position(), hitPoint_, MoveSpeed * dt));
      t.Translate(glm::vec3(0.0f, dt * upforce * 0.001f, 0.0f));
      if (engine::LineRenderer* rope = line.get()) {
        rope->SetPositionCount(2);
        rope->SetPosition(0, rope->transform()->position());
        rope->SetPosition(1, hitPoint_);
      }
      SetGravity(false);
    } else {
      // With the target lost in mid-pull the hero falls, but the pull stays on and resumes if the
      // ray finds a surface again.
      SetGravity(true);
    }
    return;
  }
  // At 10 m/s up and 20 m/s forward along the hero's own axes, 0.045 s of vault gives roughly 0.45
  // m of height and 0.9 m of advance.
  if (ClimbBool) t.Translate(glm::vec3(0.0f, dt * 10.0f, dt * 20.0f));
}

void Graggling::HookBtn() {
  if (!AimObj) return;
  MoveToward = true;
  if (const engine::GameObject* target = crossHead.get()) transform()->LookAt(target->transform()->position());
  if (engine::Animator* a = anim.get()) a->SetController("_Animator/StickMan");
}

void Graggling::OnTriggerEnter(engine::Collider& other) {
  if (MoveToward && other.CompareTag("Hookable")) StartCoroutine(Vault());
}

engine::Routine Graggling::Vault() {
  // FixedUpdate returns early while pulling, so this must be cleared for the vault to move the
  // hero; it also keeps a second contact from starting another vault.
  MoveToward = false;
  ClimbBool = true;
  co_await engine::WaitForSeconds(0.045f);
  ResetHook();
}

void Graggling::ResetHook() {
  // Read before the flags are cleared, since gravity is restored below only if a pull or vault was
  // under way.
  const bool wasHooked = MoveToward || ClimbBool;
  MoveToward = false;
  ClimbBool = false;
  // Only the heading is kept: turning to the crosshair may have tipped the hero up or down.
  transform()->SetRotation(engine::Euler(glm::vec3(0.0f, transform()->eulerAngles().y, 0.0f)));
  if (engine::LineRenderer* rope = line.get()) rope->SetPositionCount(0);
  if (engine::Animator* a = anim.get()) a->SetController("_Animator/ActionShooterMeleev2");
  // The pull took gravity away; standing on foot again needs it back, or the hero floats off the
  // ledge for good.
  if (wasHooked) SetGravity(true);
}

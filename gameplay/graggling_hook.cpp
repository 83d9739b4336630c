/*
 * Runs the hook on two flags, `fired` and `hooked`. HookBtn records a press; Update turns it into
 * a throw, flies the hook and, once HookDetector has set `hooked`, pulls the hero. Out of range,
 * after the climb's wait, on the ground or with the hook lost, the way back is ReturHook, which
 * undoes what the throw changed. `fired` and `isSwinging` are static, so all instances share them.
 */
#include "gameplay/graggling_hook.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/process_wide.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/line_renderer.h"
#include "platform/controls/character_motor.h"

namespace {

void RegisterStaticsReset() {
  // A function-local static, so the reset is registered on the first Start and later ones add
  // nothing.
  static const engine::ResetHook hook("gameplay.GragglingHook", [] {
    GragglingHook::isSwinging = false;
    GragglingHook::fired = false;
  });
}

void SetRope(engine::GameObject* hook, const engine::GameObject* holder) {
  engine::LineRenderer* rope = hook != nullptr ? hook->GetComponent<engine::LineRenderer>() : nullptr;
  if (rope == nullptr) return;
  if (holder == nullptr) {
    rope->SetPositionCount(0);
    return;
  }
  rope->SetPositionCount(2);
  rope->SetPosition(0, holder->transform()->position());
  rope->SetPosition(1, hook->transform()->position());
}

}  // namespace

void GragglingHook::SetGravity(bool on) {
  auto* body = GetComponent<engine::Rigidbody>();
  if (body == nullptr) return;
  if (!on) {
    body->useGravity = false;
    gravityTakenOff_ = true;
  } else if (gravityTakenOff_) {
    // Only gravity this hook took away: flight switches it off too, and must keep it off.
    body->useGravity = true;
    gravityTakenOff_ = false;
  }
}

void GragglingHook::Start() {
  RegisterStaticsReset();
  isSwinging = false;
  if (engine::GameObject* hook = Hook.get()) hook->SetActive(false);
}

void GragglingHook::HookBtn() {
  // Only noted here: Update makes the throw once no hook is out.
  hookBtnStatus = true;
  if (engine::GameObject* hook = Hook.get()) hook->SetActive(true);
}

void GragglingHook::Update() {
  engine::GameObject* hook = Hook.get();
  if (hook == nullptr) {
    // The hook went with what it stuck to: give the hero back its feet.
    if (fired || hooked) ReturHook();
    return;
  }
  const float dt = engine::Time::deltaTime;
  engine::Transform& hero = *transform();

  if (hookBtnStatus && !fired) {
    hookBtnStatus = false;
    fired = true;
    if (engine::Animator* a = anim.get()) a->SetEnabled(false);
    // The flight below moves along the hook's own Z axis, so it has to be turned to the aim first.
    if (const engine::GameObject* aim = HookAim.get()) hook->transform()->LookAt(aim->transform()->position());
  }

  if (fired) {
    SetRope(hook, hookHolder.get());
    if (!hooked) {
      // At 40 m/s a 0.02 s frame moves the hook 0.8 m; with the hero standing still, 40 m take
      // about a second.
      hook->transform()->Translate(glm::vec3(0.0f, 0.0f, dt * hookTravelSpeed));
      currentDistance = glm::length(hero.position() - hook->transform()->position());
      if (currentDistance >= maxDistance) {
        ReturHook();
        hook = Hook.get();
      }
    }
  }

  if (hook != nullptr && hooked && fired) {
    // Riding on the surface keeps the target right when the surface moves.
    if (engine::GameObject* stuck = HookedObj.get();
        stuck != nullptr && hook->transform()->parent() != stuck->transform())
      hook->transform()->SetParent(stuck->transform());
    const glm::vec3 target = hook->transform()->position();
    hero.SetPosition(platform::motor::Approach(hero.position(), target, dt * playerTravelSpeed));
    SetGravity(false);
    if (glm::length(target - hero.position()) < 1.0f) {
      // Added on each frame until the wait ends: 0.02 s gives 0.2 m up and 0.14 m forward.
      if (!grounded) hero.Translate(glm::vec3(0.0f, dt * 10.0f, dt * 7.0f));
      // One climb per pull: a second wait would send back a hook thrown again in the meantime.
      if (!climbing_) {
        climbing_ = true;
        StartCoroutine(Climb());
      }
    }
  } else if (hook != nullptr) {
    // Also runs while the hook is in flight, so a flying hook stays a child of the holder.
    if (engine::GameObject* holder = hookHolder.get();
        holder != nullptr && hook->transform()->parent() != holder->transform())
      hook->transform()->SetParent(holder->transform());
    SetGravity(true);
  }
}

engine::Routine GragglingHook::Climb() {
  co_await engine::WaitForSeconds(0.1f);
  // Cleared first, or ReturHook would take the wait as still running and stop the very coroutine
  // that is calling it.
  climbing_ = false;
  ReturHook();
}

void GragglingHook::ReturHook() {
  if (climbing_) {
    StopAllCoroutines();
    climbing_ = false;
  }
  engine::GameObject* hook = Hook.get();
  if (hook != nullptr) hook->SetActive(false);
  isSwinging = false;
  if (const engine::GameObject* holder = hookHolder.get(); hook != nullptr && holder != nullptr) {
    if (hook->transform()->parent() != holder->transform()) hook->transform()->SetParent(holder->transform());
    hook->transform()->SetRotation(holder->transform()->rotation());
    hook->transform()->SetPosition(holder->transform()->position());
  }
  fired = false;
  hooked = false;
  HookedObj.reset();
  if (engine::Animator* a = anim.get()) a->SetEnabled(true);
  SetRope(hook, nullptr);
  // Replaces the swing controller HookDetector set; BuildHero starts the hero on this same one.
  if (engine::Animator* a = anim.get()) a->SetController("_Animator/ActionShooterMeleev2");
  SetGravity(true);
}

void GragglingHook::CheckIfGround() {
  // Ground within 1 m below the transform ends any throw or pull under way.
  if (engine::Physics::Raycast(transform()->position(), glm::vec3(0.0f, -1.0f, 0.0f), 1.0f)) {
    grounded = true;
    ReturHook();
  } else {
    grounded = false;
  }
}

void GragglingHook::OnDisable() {
  // Switched off mid-pull (the hero gets into a car, takes off): nothing would give gravity back.
  if (gravityTakenOff_) SetGravity(true);
}

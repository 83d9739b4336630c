/*
 * Passes a hit on to the hero's GragglingHook, whose Update then does the pulling.
 */
#include "gameplay/hook_detector.h"

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "gameplay/graggling_hook.h"

void HookDetector::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag("Hookable")) return;
  const engine::GameObject* hero = player.get();
  GragglingHook* hook = hero != nullptr ? hero->GetComponent<GragglingHook>() : nullptr;
  if (hook == nullptr) return;
  hook->hooked = true;
  hook->HookedObj = other.gameObject();
  // True until ReturHook clears it, so a second surface touched in the same pull changes HookedObj
  // without restarting the controller.
  if (!GragglingHook::isSwinging) {
    if (engine::Animator* a = anim.get()) {
      a->SetController("_Animator/StickMan");
      a->SetEnabled(true);
    }
    GragglingHook::isSwinging = true;
  }
}

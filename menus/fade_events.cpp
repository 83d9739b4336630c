/*
 * Links the fader's animation to the fade system and to the screen: the clip's event is passed on
 * to whoever waits for the fade-out, and the clip's curve is copied to the canvas group.
 */
#include "menus/fade_events.h"

#include <optional>

#include "engine/animation/animation_event.h"
#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "menus/fade_system.h"

namespace LumoraInteractive::Forgeline {

void FadeEvents::Awake() { engine::AnimationEvents::Add(this, "OnFadeCompleted", &FadeEvents::OnFadeCompleted); }

void FadeEvents::OnFadeCompleted() {
  FadeSystem* fade = FadeSystem::Instance();
  if (fade != nullptr && fade->OnSceneLoaded) fade->OnSceneLoaded.Invoke();
}

void FaderScreen::Apply() {
  auto* group = GetComponent<engine::CanvasGroup>();
  const auto* animator = GetComponent<engine::Animator>();
  if (group == nullptr || animator == nullptr) return;
  // With no curve value the fader counts as clear and lets touches through.
  const float alpha = animator->GetCurveValue("alpha").value_or(0.0f);
  group->alpha = alpha;
  group->blocksRaycasts = alpha > 0.0f;
}

}  // namespace LumoraInteractive::Forgeline

/*
 * Advances the registered animators and delivers clip events to the handlers kept for each game
 * object. Animators and handler owners are held by references that stop resolving once the object
 * is destroyed, and such entries are dropped along the way. Animate and Dispatch loop over copies,
 * since a handler may change the lists.
 */
#include "engine/animation/animation_service.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

void AnimationService::Register(Animator* animator) {
  const Ref<Animator> ref(animator);
  // A second entry would advance the animator twice per frame.
  if (std::find(animators_.begin(), animators_.end(), ref) == animators_.end()) animators_.push_back(ref);
}

void AnimationService::Animate() {
  std::erase_if(animators_, [](const Ref<Animator>& a) { return !a; });
  // Event handlers may wake new animators; they join from the next frame.
  const std::vector<Ref<Animator>> snapshot = animators_;
  for (const Ref<Animator>& ref : snapshot) {
    Animator* animator = ref.get();
    // A handler run earlier in this loop may have destroyed or disabled it.
    if (animator == nullptr || !animator->isActiveAndEnabled()) continue;
    const GameObject* go = animator->gameObject();
    if (go == nullptr || !go->activeInHierarchy()) continue;
    const float dt =
        animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
    animator->Advance(dt);
  }
}

void AnimationService::EndFrame() {
  for (auto it = handlers_.begin(); it != handlers_.end();) {
    std::erase_if(it->second, [](const HandlerEntry& e) { return detail::ResolveObject(e.owner) == nullptr; });
    // Erasing yields the next iterator, so the loop must not advance again. This also clears lists
    // that RemoveHandlers left empty.
    it = it->second.empty() ? handlers_.erase(it) : std::next(it);
  }
}

void AnimationService::AddHandler(Component* owner, std::string functionName, AnimationEventHandler handler) {
  if (owner == nullptr || owner->gameObject() == nullptr || !handler) return;
  handlers_[owner->gameObject()->GetInstanceID()].push_back(
      {owner->handle(), std::move(functionName), std::move(handler)});
}

void AnimationService::RemoveHandlers(const Component* owner) {
  if (owner == nullptr || owner->gameObject() == nullptr) return;
  const auto it = handlers_.find(owner->gameObject()->GetInstanceID());
  if (it == handlers_.end()) return;
  std::erase_if(it->second, [owner](const HandlerEntry& e) { return e.owner == owner->handle(); });
}

// Returns true if at least one handler ran, false if none answers to the name.
bool AnimationService::Dispatch(const GameObject& target, const AnimationEvent& event) {
  const auto it = handlers_.find(target.GetInstanceID());
  if (it == handlers_.end()) return false;
  std::erase_if(it->second, [](const HandlerEntry& e) { return detail::ResolveObject(e.owner) == nullptr; });
  // A handler may register or remove handlers while it runs.
  const std::vector<HandlerEntry> snapshot = it->second;
  bool handled = false;
  for (const HandlerEntry& e : snapshot) {
    if (e.functionName != event.functionName) continue;
    // Checked again because a previous handler in this pass may have destroyed the owner, whose
    // method would then run on a dead object.
    if (detail::ResolveObject(e.owner) == nullptr) continue;
    handled = true;
    e.handler(event);
  }
  return handled;
}

}  // namespace engine

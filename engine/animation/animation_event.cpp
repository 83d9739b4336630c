/*
 * Passes handler registrations and removals on to the current engine's AnimationService, which
 * keeps them.
 */
#include "engine/animation/animation_event.h"

#include "engine/animation/animation_service.h"
#include "engine/engine.h"

namespace engine {

void AnimationEvents::Add(Component* owner, std::string functionName, AnimationEventHandler handler) {
  Engine::Current().Service<AnimationService>().AddHandler(owner, std::move(functionName), std::move(handler));
}

// Without an animation service there is nothing to remove, so the call does nothing.
void AnimationEvents::RemoveAll(const Component* owner) {
  if (auto* service = Engine::Current().FindService<AnimationService>()) service->RemoveHandlers(owner);
}

}  // namespace engine

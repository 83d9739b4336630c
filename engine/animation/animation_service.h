#pragma once
// AnimationService: the engine service behind animators and animation events. In the Animate phase
// of every frame it advances each enabled animator of an active object, in the order the animators
// woke, by its own clock (scaled or unscaled). It also keeps the components' animation-event
// handlers (see animation_event.h).

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/animation/animation_event.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

class AnimationService : public EngineService {
 public:
  void Animate() override;
  void EndFrame() override;  // forgets the handlers of destroyed components

  void Register(Animator* animator);  // from Animator::Awake; registering twice is harmless

  void AddHandler(Component* owner, std::string functionName, AnimationEventHandler handler);
  void RemoveHandlers(const Component* owner);
  // Calls every live handler on `target` registered for the event's function; false when none exists.
  bool Dispatch(const GameObject& target, const AnimationEvent& event);

 private:
  struct HandlerEntry {
    Handle owner;
    std::string functionName;
    AnimationEventHandler handler;
  };

  std::vector<Ref<Animator>> animators_;
  std::unordered_map<std::uint64_t, std::vector<HandlerEntry>> handlers_;  // by object instance id
};

}  // namespace engine

#pragma once
// Animation events: a clip names a function at a moment of its timeline, and the animator calls it on
// the components of its own object that answer to that name.
//
// A component opts in, usually from its Awake, by registering the operations that clips may call:
//
//   void FadeEvents::Awake() {
//     engine::AnimationEvents::Add(this, "OnFadeCompleted", &FadeEvents::OnFadeCompleted);
//   }
//
// Registrations belong to the running engine and to their component: a destroyed component's
// handlers are skipped and dropped, and a new engine starts with none. Registering works whether or
// not the object has an animator yet, and survives the animator's controller being replaced.

#include <functional>
#include <string>

#include "engine/component.h"

namespace engine {

// What a clip's event carries to its receiver.
struct AnimationEvent {
  std::string functionName;     // the operation called
  float time = 0.0f;            // seconds into the clip
  std::string stringParameter;  // the optional arguments; empty or zero when the clip gives none
  float floatParameter = 0.0f;
  int intParameter = 0;
};

using AnimationEventHandler = std::function<void(const AnimationEvent&)>;

class AnimationEvents {
 public:
  // Registers `handler` under `functionName` for animators on `owner`'s object. Several components of
  // one object may answer to the same name; all are called, in registration order.
  static void Add(Component* owner, std::string functionName, AnimationEventHandler handler);

  template <class T>
  static void Add(T* owner, std::string functionName, void (T::*method)()) {
    Add(static_cast<Component*>(owner), std::move(functionName),
        [owner, method](const AnimationEvent&) { (owner->*method)(); });
  }
  template <class T>
  static void Add(T* owner, std::string functionName, void (T::*method)(const AnimationEvent&)) {
    Add(static_cast<Component*>(owner), std::move(functionName),
        [owner, method](const AnimationEvent& e) { (owner->*method)(e); });
  }

  // Drops every handler `owner` registered (not needed on destruction, which drops them anyway).
  static void RemoveAll(const Component* owner);
};

}  // namespace engine

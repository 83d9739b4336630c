#pragma once
// The creation rule of the framework's persistent single-instance components (fade system, audio
// controller, coin store): the first one created wins and survives every scene load; a later one,
// say from a scene that carries its own copy, removes its whole object at creation.

#include <string>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/process_wide.h"

namespace LumoraInteractive::Forgeline {

// Call first thing in Awake. Returns false when `self` was a duplicate and its object is going away;
// the caller then does nothing more.
template <class T>
bool ClaimPersistentInstance(engine::Ref<T>& slot, T* self, const std::string& resetName) {
  if (slot && slot.get() != self) {
    engine::Destroy(self->gameObject());
    return false;
  }
  // One slot per component type, so the reset registers once, on the first claim.
  static const engine::ResetHook reset(resetName.c_str(), [&slot] { slot.reset(); });
  slot = self;
  engine::DontDestroyOnLoad(self->gameObject());
  return true;
}

// Call from OnDestroy so that a destroyed winner frees the slot for the next one.
template <class T>
void ReleasePersistentInstance(engine::Ref<T>& slot, const T* self) {
  if (slot.get() == self) slot.reset();
}

}  // namespace LumoraInteractive::Forgeline

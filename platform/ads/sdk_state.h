#pragma once
// Internal to platform/ads: the process-wide state of one simulated SDK, made on first use and put
// back to new by engine::ResetRegistry, so no test sees another's ads, ids or subscribers.

#include <memory>

#include "engine/reset_registry.h"

namespace platform::ads::detail {

template <class T>
T& SdkState(const char* resetName) {
  static std::unique_ptr<T> state;
  if (!state) {
    state = std::make_unique<T>();
    engine::ResetRegistry::Add(resetName, [] { state = std::make_unique<T>(); });
  }
  return *state;
}

}  // namespace platform::ads::detail

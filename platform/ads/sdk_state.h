#pragma once
// Internal to platform/ads: the process-wide state of one simulated SDK, made on first use and put
// back to new on reset (engine/process_wide.h), so no test sees another's ads, ids or subscribers.

#include <memory>

#include "engine/process_wide.h"

namespace platform::ads::detail {

template <class T>
T& SdkState(const char* resetName) {
  static engine::ProcessWide<std::unique_ptr<T>> state(resetName, [] { return std::make_unique<T>(); });
  return **state;
}

}  // namespace platform::ads::detail

#pragma once
// One ad of a network that loads, stays ready until it is shown or runs out of validity, and can be
// loaded again: the common core of the simulated SDKs that keep their ads inside themselves.
// A slot must stay where it is while a load runs (it is kept in the SDK's state, never moved).

#include <functional>

#include "platform/ads/ad_sim_runtime.h"

namespace platform::ads {

class AdSlot {
 public:
  AdSlot(Network network, AdFormat format) : network_(network), format_(format) {}
  ~AdSlot() { Reset(); }
  AdSlot(const AdSlot&) = delete;
  AdSlot& operator=(const AdSlot&) = delete;

  // Starts a load unless one is already running or a valid ad is waiting; returns whether it did.
  // `done` runs with the result after the load delay, after the slot has taken the ad in.
  bool Load(std::function<void(const LoadResult&)> done = {});
  [[nodiscard]] bool loading() const { return pending_ != 0; }
  [[nodiscard]] bool ready() const;                      // loaded and still valid
  [[nodiscard]] bool loaded() const { return loaded_; }  // loaded, valid or not
  [[nodiscard]] double loadedAt() const { return loadedAt_; }
  [[nodiscard]] float validFor() const { return validFor_; }
  // The ad goes on screen and is no longer ready. False when none was ready.
  bool Take();
  // The same for networks whose ads of this format never run out: any loaded ad goes.
  bool TakeLoaded();
  // Cancels a running load and forgets the ad.
  void Reset();

  [[nodiscard]] Network network() const { return network_; }
  [[nodiscard]] AdFormat format() const { return format_; }

 private:
  Network network_;
  AdFormat format_;
  TaskId pending_ = 0;
  bool loaded_ = false;
  double loadedAt_ = 0.0;
  float validFor_ = 0.0f;
};

// Runs `fn` in the next frame: how the simulated SDKs deliver notifications that follow an action.
inline void Notify(std::function<void()> fn) { After(0.0f, std::move(fn)); }

// Calls a copy of a callback, so a handler may replace the callback it runs from.
template <class Fn, class... Args>
void RaiseCopy(const Fn& fn, Args&&... args) {
  const Fn copy = fn;
  if (copy) copy(std::forward<Args>(args)...);
}

}  // namespace platform::ads

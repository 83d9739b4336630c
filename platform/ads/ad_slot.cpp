/*
 * Carries one ad from load to use: Load fills the slot from StartLoad's callback, and Take,
 * TakeLoaded or Reset empties it.
 */
#include "platform/ads/ad_slot.h"

namespace platform::ads {

bool AdSlot::Load(std::function<void(const LoadResult&)> done) {
  if (pending_ != 0 || ready()) return false;
  loaded_ = false;
  pending_ = StartLoad(network_, format_, [this, done = std::move(done)](const LoadResult& r) {
    // Cleared before `done` runs, so after a no-fill the callback can call Load again at once.
    pending_ = 0;
    loaded_ = r.filled;
    loadedAt_ = r.loadedAt;
    validFor_ = r.validFor;
    if (done) done(r);
  });
  return true;
}

bool AdSlot::ready() const { return loaded_ && StillValid(loadedAt_, validFor_); }

bool AdSlot::Take() {
  if (!ready()) return false;
  loaded_ = false;
  return true;
}

bool AdSlot::TakeLoaded() {
  if (!loaded_) return false;
  loaded_ = false;
  return true;
}

void AdSlot::Reset() {
  Cancel(pending_);
  pending_ = 0;
  loaded_ = false;
}

}  // namespace platform::ads

/*
 * Publishes each change to the subscriber list as a whole new list and calls handlers from a
 * snapshot. Add, RemoveBound and Core::Remove each hand a small edit to Core::Replace, which
 * copies, edits and swaps. Invoke and Count load the list once and work on that copy, so later
 * changes don't disturb them. The returned connection holds both the core and the record it added.
 */
#include "mediation/rewarded_video_event.h"

#include <algorithm>
#include <utility>

#include "engine/process_wide.h"

namespace LumoraInteractive::Coinwell {

using Record = engine::detail::Subscription<OnRewardedVideoComplete>;

void RewardedVideoCompletedEvent::EnsureResetRegistered() {
  // The event is process-wide; tests must not see each other's subscribers. Registered on the first
  // subscription: a function-local static is made once even when subscriptions come from any thread.
  static const engine::ResetHook hook("mediation.OnRewardedVideoCompleted", [this] { Clear(); });
}

bool RewardedVideoCompletedEvent::Core::Replace(const std::function<bool(List&)>& edit) {
  std::shared_ptr<const List> current = list.load();
  for (;;) {
    auto next = std::make_shared<List>(*current);
    const bool pruned = engine::detail::DropEnded(*next);
    const bool changed = edit(*next);
    // Dropping ended subscribers is reason enough to publish, but the result reports just what the
    // edit did: an unsubscribe that finds no match returns false even if the list got shorter.
    if (!changed && !pruned) return false;
    if (list.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return changed;
    // Another change won the race: `current` now holds it; build again on top of it.
  }
}

void RewardedVideoCompletedEvent::Core::Remove(const engine::detail::SubscriptionState& subscription) {
  Replace([&subscription](List& l) { return engine::detail::EraseSubscription(l, subscription); });
}

bool RewardedVideoCompletedEvent::Core::Contains(const engine::detail::SubscriptionState& subscription) const {
  return engine::detail::HasSubscription(*list.load(), subscription);
}

engine::Connection RewardedVideoCompletedEvent::Add(engine::detail::Binding binding, OnRewardedVideoComplete handler) {
  EnsureResetRegistered();
  auto record = std::make_shared<Record>();
  record->binding = binding;
  record->call = std::move(handler);
  // The edit may run several times, each on a new copy, so a retry still leaves the record in the
  // published list once.
  core_->Replace([&record](List& l) {
    l.push_back(record);
    return true;
  });
  return {core_, record};
}

engine::UnownedConnection RewardedVideoCompletedEvent::Subscribe(OnRewardedVideoComplete handler) {
  return engine::UnownedConnection(Add(engine::detail::Binding(), std::move(handler)));
}

engine::Connection RewardedVideoCompletedEvent::Subscribe(OnRewardedVideoComplete handler,
                                                          const engine::Object* owner) {
  return Add(engine::detail::Binding::OwnedBy(owner), std::move(handler));
}

bool RewardedVideoCompletedEvent::RemoveBound(const void* target, const engine::MethodKey& key) {
  return core_->Replace([target, &key](List& l) { return engine::detail::RemoveNewest(l, target, key); });
}

void RewardedVideoCompletedEvent::Invoke(PlacementNames Placement) const {
  // The shared pointer keeps this list alive even if a handler replaces the current one during the
  // loop.
  const std::shared_ptr<const List> snapshot = core_->list.load();
  for (const auto& s : *snapshot) {
    // Calling an empty std::function would throw, so such a record is passed over.
    if (s->Callable() && s->call) s->call(Placement);
  }
}

std::size_t RewardedVideoCompletedEvent::Count() const {
  const std::shared_ptr<const List> snapshot = core_->list.load();
  return static_cast<std::size_t>(
      std::count_if(snapshot->begin(), snapshot->end(), [](const auto& s) { return s->Callable(); }));
}

// Stores without a retry: a Replace under way then fails its swap and rebuilds from the empty
// list.
void RewardedVideoCompletedEvent::Clear() { core_->list.store(std::make_shared<const List>()); }

}  // namespace LumoraInteractive::Coinwell

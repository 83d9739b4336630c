#pragma once
// The mediator's class-level "a rewarded video was earned" event.
//
// Subscribers are kept in an immutable list that subscribe and unsubscribe replace by compare-and-swap
// in a retry loop, so a subscription made from another thread (an SDK callback thread, a loader) can
// never lose a concurrent one; raising the event reads one snapshot and calls it in subscription order.
// Everything else follows the engine's events (engine/event.h): the same owners, pair keys and
// connections, and the same rules for a handler that subscribes or unsubscribes while the event runs.
// A connection may end its subscription from any thread.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/event.h"
#include "engine/object.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using OnRewardedVideoComplete = std::function<void(::LumoraInteractive::Shared::PlacementNames Placement)>;

class RewardedVideoCompletedEvent {
 public:
  using PlacementNames = ::LumoraInteractive::Shared::PlacementNames;

  // A free handler: only its connection ends it.
  engine::UnownedConnection Subscribe(OnRewardedVideoComplete handler);
  // A handler tied to an owner whose destruction ends it.
  engine::Connection Subscribe(OnRewardedVideoComplete handler, const engine::Object* owner);

  // Bound to an object and one of its member functions; the same pair removes it (the newest such).
  template <class T, class M>
  requires engine::detail::MemberHandler<M, T, PlacementNames> engine::MemberConnection<T> Subscribe(T* object,
                                                                                                     M method) {
    if (engine::detail::RefusedNullTarget(object)) return engine::MemberConnection<T>();
    return engine::MemberConnection<T>(Add(engine::detail::Binding::Member(object, method),
                                           engine::detail::MemberCall<PlacementNames>::Of(object, method)));
  }
  template <class T, class M>
  requires engine::detail::MemberHandler<M, T, PlacementNames>
  bool Unsubscribe(T* object, M method) { return RemoveBound(object, engine::KeyOf(method)); }

  // Calls every live subscriber, in subscription order, with `Placement`.
  void Invoke(PlacementNames Placement) const;

  // The subscriptions it would call now.
  [[nodiscard]] std::size_t Count() const;
  // Removes every subscription.
  void Clear();

 private:
  using List = engine::detail::Subscribers<OnRewardedVideoComplete>;

  struct Core final : engine::detail::SubscriptionList {
    std::atomic<std::shared_ptr<const List>> list{std::make_shared<const List>()};

    // Replaces the list by `edit(copy)` with a compare-and-swap retry loop. `edit` runs once per try
    // on a fresh copy of the current list, ended subscribers already dropped; it returns whether it
    // changed anything worth publishing.
    bool Replace(const std::function<bool(List&)>& edit);
    void Remove(const engine::detail::SubscriptionState& subscription) override;
    [[nodiscard]] bool Contains(const engine::detail::SubscriptionState& subscription) const override;
  };

  engine::Connection Add(engine::detail::Binding binding, OnRewardedVideoComplete handler);
  bool RemoveBound(const void* target, const engine::MethodKey& key);
  void EnsureResetRegistered();

  const std::shared_ptr<Core> core_ = std::make_shared<Core>();
};

}  // namespace LumoraInteractive::Coinwell

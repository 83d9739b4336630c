#pragma once
// The mediator's class-level "a rewarded video was earned" event.
//
// Subscribers are kept in an immutable list that subscribe and unsubscribe replace by compare-and-swap
// in a retry loop, so a subscription made from another thread (an SDK callback thread, a loader) can
// never lose a concurrent one; raising the event reads one snapshot and calls it in subscription order.
// A handler may subscribe or unsubscribe while the event runs: the running call keeps its snapshot.
//
// A subscriber bound to an object is skipped once that object is destroyed and dropped at the next
// change of the list.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using OnRewardedVideoComplete = std::function<void(::LumoraInteractive::Shared::PlacementNames Placement)>;

class RewardedVideoCompletedEvent {
 public:
  using Token = std::uint64_t;
  using PlacementNames = ::LumoraInteractive::Shared::PlacementNames;

  // A free handler, optionally tied to an owner whose destruction drops it. Returns its token.
  Token Subscribe(OnRewardedVideoComplete handler, const engine::Object* owner = nullptr);
  bool Unsubscribe(Token token);

  // Bound to an object and one of its member functions; the same pair removes it (the newest such).
  template <class T>
  Token Subscribe(T* object, void (T::*method)(PlacementNames)) {
    Subscriber s;
    s.call = [object, method](PlacementNames p) { (object->*method)(p); };
    s.target = object;
    s.key = engine::Component::KeyOf(method);
    s.hasKey = true;
    if constexpr (std::is_base_of_v<engine::Object, T>) {
      s.owner = object->handle();
      s.hasOwner = true;
    }
    return Add(std::move(s));
  }
  template <class T>
  bool Unsubscribe(T* object, void (T::*method)(PlacementNames)) {
    return RemoveBound(object, engine::Component::KeyOf(method));
  }

  // Calls every live subscriber, in subscription order, with `Placement`.
  void Invoke(PlacementNames Placement) const;

  [[nodiscard]] std::size_t Count() const;
  void Clear();

 private:
  struct Subscriber {
    Token token = 0;
    OnRewardedVideoComplete call;
    const void* target = nullptr;
    engine::Component::MethodKey key;
    bool hasKey = false;
    engine::Handle owner;
    bool hasOwner = false;
  };
  using List = std::vector<Subscriber>;

  Token Add(Subscriber subscriber);
  bool RemoveBound(const void* target, const engine::Component::MethodKey& key);
  // Replaces the list by `edit(copy)` with a compare-and-swap retry loop. `edit` runs once per try on
  // a fresh copy of the current list, dead subscribers already dropped; it returns whether it changed
  // anything worth publishing.
  bool Replace(const std::function<bool(List&)>& edit);
  void EnsureResetRegistered();

  std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
  std::atomic<Token> nextToken_{1};
  std::once_flag resetRegistered_;
};

}  // namespace LumoraInteractive::Coinwell

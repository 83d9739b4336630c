#pragma once
// Multicast events with ordered subscribers, and the connections that end a subscription.
//
// Every Subscribe hands back a Connection. A subscription tied to an engine object (a member function
// of it, or a function given it as owner) ends with that object, so its connection may be dropped. One
// that nothing else ends (a function without owner, a member function of a type the engine does not
// track) hands back an UnownedConnection, which must be kept: hold it in a ScopedConnection and the
// subscription ends with its holder. A subscription bound to (object, member function) can also be
// removed by the same pair, which is how a handler removes itself; with several equal ones, the newest
// goes first.
//
// A connection reaches its subscription through weak references only, so disconnecting twice, after
// the event is gone, or from inside the subscription's own callback is safe. Invoke works on a
// snapshot: a subscription added while the event runs is first called in the next run, and one removed
// by its pair (or by Clear) is still called in the run in progress, as a multicast delegate is. A
// disconnected one, or one whose owner has been destroyed, is never called again, not even later in
// the same run: its holder may be gone with it. A copy of an event raises the same subscriptions; a
// connection ends its subscription in every copy.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "engine/object.h"

namespace engine {

// Opaque key of a member function: with its object, what finds a binding (a subscription, a delayed
// call) again.
struct MethodKey {
  unsigned char bytes[16] = {};
  friend bool operator==(const MethodKey& a, const MethodKey& b) {
    return std::memcmp(a.bytes, b.bytes, sizeof(a.bytes)) == 0;
  }
};
template <class M>
MethodKey KeyOf(M method) {
  static_assert(std::is_member_function_pointer_v<M> && sizeof(M) <= sizeof(MethodKey::bytes));
  MethodKey key;
  std::memcpy(key.bytes, &method, sizeof(M));
  return key;
}

namespace detail {

// The engine object that `object` is, if any: its destruction ends what is bound to it.
template <class T>
const Object* OwnerOf(T* object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return object;
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<const Object*>(object);
  } else {
    return nullptr;
  }
}

// Who a subscription belongs to and how the pair form finds it again: the one rule of every event.
struct Binding {
  const void* target = nullptr;
  MethodKey key;
  bool hasKey = false;
  Handle owner;
  bool hasOwner = false;

  static Binding OwnedBy(const Object* object) {
    Binding b;
    if (object != nullptr) {
      b.owner = object->handle();
      b.hasOwner = true;
    }
    return b;
  }
  template <class T, class M>
  static Binding Member(T* object, M method) {
    Binding b = OwnedBy(OwnerOf(object));
    b.target = object;
    b.key = KeyOf(method);
    b.hasKey = true;
    return b;
  }
  [[nodiscard]] bool OwnerGone() const { return hasOwner && ResolveObject(owner) == nullptr; }
  [[nodiscard]] bool Is(const void* object, const MethodKey& method) const {
    return hasKey && target == object && key == method;
  }
};

// The part of a subscription its connections see. `live` is atomic because some events take
// subscriptions from other threads.
struct SubscriptionState {
  Binding binding;
  std::atomic<bool> live{true};

  [[nodiscard]] bool Callable() const { return live.load(std::memory_order_acquire) && !binding.OwnerGone(); }
  void End() { live.store(false, std::memory_order_release); }
};

template <class Fn>
struct Subscription : SubscriptionState {
  Fn call;
};
template <class Fn>
using Subscribers = std::vector<std::shared_ptr<Subscription<Fn>>>;

// The list a subscription sits in, as its connections reach it.
class SubscriptionList {
 public:
  virtual void Remove(const SubscriptionState& subscription) = 0;
  [[nodiscard]] virtual bool Contains(const SubscriptionState& subscription) const = 0;

 protected:
  SubscriptionList() = default;
  SubscriptionList(const SubscriptionList&) = default;
  SubscriptionList& operator=(const SubscriptionList&) = default;
  ~SubscriptionList() = default;
};

// The list rules every event shares.
template <class Fn>
bool EraseSubscription(Subscribers<Fn>& list, const SubscriptionState& subscription) {
  return std::erase_if(list, [&subscription](const auto& s) { return s.get() == &subscription; }) > 0;
}
template <class Fn>
bool HasSubscription(const Subscribers<Fn>& list, const SubscriptionState& subscription) {
  return std::any_of(list.begin(), list.end(), [&subscription](const auto& s) { return s.get() == &subscription; });
}
// Removes the newest live subscription bound to (object, method).
template <class Fn>
bool RemoveNewest(Subscribers<Fn>& list, const void* object, const MethodKey& method) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    // A destroyed owner's subscription is no match: a new object may sit at its address.
    if (!(*it)->binding.Is(object, method) || !(*it)->Callable()) continue;
    list.erase(std::next(it).base());
    return true;
  }
  return false;
}
template <class Fn>
bool DropEnded(Subscribers<Fn>& list) {
  return std::erase_if(list, [](const auto& s) { return !s->Callable(); }) > 0;
}

// The call of a member function bound as a handler: one taking the event's arguments, or (on an
// event with arguments) one taking none, such as a handler that reads the control itself.
template <class... Args>
struct MemberCall {
  template <class T, class U>
  requires std::is_base_of_v<U, T>
  static std::function<void(Args...)> Of(T* object, void (U::*method)(Args...)) {
    return [object, method](Args... args) { (object->*method)(args...); };
  }
  template <class T, class U>
  requires(std::is_base_of_v<U, T> && sizeof...(Args) > 0) static std::function<void(Args...)> Of(T* object,
                                                                                                  void (U::*method)()) {
    return [object, method](Args...) { (object->*method)(); };
  }
};
// A member function of no object would fail only when the event is raised, far from the mistake.
inline bool RefusedNullTarget(const void* object) {
  if (object != nullptr) return false;
  Log::Error("Event: a member function of a null object cannot subscribe");
  return true;
}
template <class M, class T, class... Args>
concept MemberHandler = requires(T* object, M method) {
  MemberCall<Args...>::Of(object, method);
};

}  // namespace detail

// A handle on one subscription. Copies are handles on the same subscription; a default one is on none.
class Connection {
 public:
  Connection() = default;
  Connection(std::weak_ptr<detail::SubscriptionList> list, std::weak_ptr<detail::SubscriptionState> subscription)
      : list_(std::move(list)), subscription_(std::move(subscription)) {}

  // Ends the subscription. Nothing happens if it has ended already or its event is gone.
  void Disconnect() {
    const std::shared_ptr<detail::SubscriptionState> subscription = subscription_.lock();
    const std::shared_ptr<detail::SubscriptionList> list = list_.lock();
    subscription_.reset();
    list_.reset();
    if (subscription == nullptr) return;
    subscription->End();  // a run of the event in progress holds it: it must skip it from now on
    if (list != nullptr) list->Remove(*subscription);
  }
  // Whether its event will still call it.
  [[nodiscard]] bool connected() const {
    const std::shared_ptr<detail::SubscriptionState> subscription = subscription_.lock();
    const std::shared_ptr<detail::SubscriptionList> list = list_.lock();
    return subscription != nullptr && list != nullptr && subscription->Callable() && list->Contains(*subscription);
  }

 private:
  std::weak_ptr<detail::SubscriptionList> list_;
  std::weak_ptr<detail::SubscriptionState> subscription_;
};

// The connection of a subscription that only the connection can end.
class [[nodiscard(
    "nothing else ends this subscription: keep its connection, e.g. in a ScopedConnection")]] UnownedConnection
    : public Connection {
 public:
  UnownedConnection() = default;
  explicit UnownedConnection(Connection connection) : Connection(std::move(connection)) {}
};

// What a member-function subscription on an object of type T hands back.
template <class T>
using MemberConnection = std::conditional_t<std::is_base_of_v<Object, T>, Connection, UnownedConnection>;

// Owns one connection and ends it on destruction, or when it is given another.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  // Implicit, so that `held = event.Subscribe(...)` reads as what it does.
  ScopedConnection(Connection connection) : connection_(std::move(connection)) {}  // NOLINT(*-explicit-*)
  ScopedConnection(ScopedConnection&& other) noexcept : connection_(other.Release()) {}
  ScopedConnection& operator=(ScopedConnection&& other) noexcept {
    if (this != &other) {
      Connection next = other.Release();
      connection_.Disconnect();
      connection_ = std::move(next);
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { connection_.Disconnect(); }

  void Disconnect() { connection_.Disconnect(); }
  [[nodiscard]] bool connected() const { return connection_.connected(); }
  // Gives the connection up without ending it.
  Connection Release() { return std::exchange(connection_, Connection()); }

 private:
  Connection connection_;
};

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  Event(const Event& other) : core_(other.core_ ? std::make_shared<Core>(*other.core_) : nullptr) {}
  Event& operator=(const Event& other) {
    if (this != &other) core_ = other.core_ ? std::make_shared<Core>(*other.core_) : nullptr;
    return *this;
  }
  Event(Event&&) noexcept = default;
  Event& operator=(Event&&) noexcept = default;
  ~Event() = default;

  // Bound to an object and one of its member functions (which may be declared in a base of T).
  template <class T, class M>
  requires detail::MemberHandler<M, T, Args...> MemberConnection<T> Subscribe(T* object, M method) {
    if (detail::RefusedNullTarget(object)) return MemberConnection<T>();
    return MemberConnection<T>(
        Add(detail::Binding::Member(object, method), detail::MemberCall<Args...>::Of(object, method)));
  }
  template <class T, class M>
  requires detail::MemberHandler<M, T, Args...>
  bool Unsubscribe(T* object, M method) {
    return core_ != nullptr && detail::RemoveNewest(core_->list, object, KeyOf(method));
  }

  // A function without owner: only its connection ends it.
  UnownedConnection Subscribe(Fn fn) { return UnownedConnection(Add(detail::Binding(), std::move(fn))); }
  // A function tied to an owner whose destruction ends it.
  Connection Subscribe(Fn fn, const Object* owner) { return Add(detail::Binding::OwnedBy(owner), std::move(fn)); }

  void Invoke(Args... args) {
    if (core_ == nullptr) return;
    const detail::CallbackScope inCallback;
    // Held here: a handler may destroy the object that holds this event.
    const std::shared_ptr<Core> core = core_;
    const detail::Subscribers<Fn> snapshot = core->list;
    bool sawEnded = false;
    for (const auto& s : snapshot) {
      if (!s->Callable()) {
        sawEnded = true;
        continue;
      }
      s->call(args...);
    }
    if (sawEnded) detail::DropEnded(core->list);
  }
  void operator()(Args... args) { Invoke(args...); }

  // The subscriptions it would call now.
  [[nodiscard]] std::size_t Count() const {
    if (core_ == nullptr) return 0;
    return static_cast<std::size_t>(
        std::count_if(core_->list.begin(), core_->list.end(), [](const auto& s) { return s->Callable(); }));
  }
  [[nodiscard]] bool Empty() const { return Count() == 0; }
  explicit operator bool() const { return !Empty(); }
  // Removes every subscription.
  void Clear() {
    if (core_ != nullptr) core_->list.clear();
  }

 private:
  struct Core final : detail::SubscriptionList {
    detail::Subscribers<Fn> list;
    void Remove(const detail::SubscriptionState& subscription) override {
      detail::EraseSubscription(list, subscription);
    }
    [[nodiscard]] bool Contains(const detail::SubscriptionState& subscription) const override {
      return detail::HasSubscription(list, subscription);
    }
  };

  Connection Add(detail::Binding binding, Fn fn) {
    if (core_ == nullptr) core_ = std::make_shared<Core>();
    auto s = std::make_shared<detail::Subscription<Fn>>();
    s->binding = binding;
    s->call = std::move(fn);
    core_->list.push_back(s);
    return {core_, s};
  }

  std::shared_ptr<Core> core_;  // made by the first subscription; connections hold it weakly
};

}  // namespace engine

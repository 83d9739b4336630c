#pragma once
// Multicast events with ordered subscribers.
//
// A subscription bound to (object, member function) can be removed again by the same pair, which is
// how a handler removes itself; with several equal subscriptions, Unsubscribe removes the newest one.
// Invoke works on a snapshot, so a handler may subscribe or unsubscribe while the event runs. A
// subscriber whose object has been destroyed is skipped and dropped.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/object.h"

namespace engine {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // Bound to an object and one of its member functions.
  template <class T>
  void Subscribe(T* object, void (T::*method)(Args...)) {
    Subscriber s;
    s.target = object;
    SetOwner(s, object);
    s.hasKey = true;
    static_assert(sizeof(method) <= sizeof(s.key));
    std::memcpy(s.key, &method, sizeof(method));
    s.call = [object, method](Args... args) { (object->*method)(args...); };
    Add(std::move(s));
  }
  template <class T>
  bool Unsubscribe(T* object, void (T::*method)(Args...)) {
    unsigned char key[16] = {};
    std::memcpy(key, &method, sizeof(method));
    for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
      if ((*it)->hasKey && (*it)->target == object && std::memcmp((*it)->key, key, sizeof(key)) == 0) {
        subscribers_.erase(std::next(it).base());
        return true;
      }
    }
    return false;
  }

  // A free handler, optionally tied to an owner object whose destruction drops it.
  Token Subscribe(Fn fn, const Object* owner = nullptr) {
    Subscriber s;
    s.call = std::move(fn);
    if (owner != nullptr) {
      s.owner = owner->handle();
      s.hasOwner = true;
    }
    const Token token = s.token = nextToken_++;
    Add(std::move(s));
    return token;
  }
  bool Unsubscribe(Token token) {
    auto it =
        std::find_if(subscribers_.begin(), subscribers_.end(), [token](const auto& s) { return s->token == token; });
    if (it == subscribers_.end()) return false;
    subscribers_.erase(it);
    return true;
  }

  Event& operator+=(Fn fn) {
    Subscribe(std::move(fn));
    return *this;
  }

  void Invoke(Args... args) {
    const detail::CallbackScope inCallback;
    const std::vector<std::shared_ptr<Subscriber>> snapshot = subscribers_;
    bool sawDead = false;
    for (const auto& s : snapshot) {
      if (s->hasOwner && detail::ResolveObject(s->owner) == nullptr) {
        sawDead = true;
        continue;
      }
      s->call(args...);
    }
    if (sawDead) DropDead();
  }
  void operator()(Args... args) { Invoke(args...); }

  [[nodiscard]] std::size_t Count() const { return subscribers_.size(); }
  [[nodiscard]] bool Empty() const { return subscribers_.empty(); }
  explicit operator bool() const { return !subscribers_.empty(); }
  void Clear() { subscribers_.clear(); }

 private:
  struct Subscriber {
    Fn call;
    const void* target = nullptr;
    unsigned char key[16] = {};
    bool hasKey = false;
    Handle owner;
    bool hasOwner = false;
    Token token = 0;
  };
  template <class T>
  static void SetOwner(Subscriber& s, T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      s.owner = object->handle();
      s.hasOwner = true;
    } else if constexpr (std::is_polymorphic_v<T>) {
      if (auto* o = dynamic_cast<Object*>(object)) {
        s.owner = o->handle();
        s.hasOwner = true;
      }
    }
  }
  void Add(Subscriber s) { subscribers_.push_back(std::make_shared<Subscriber>(std::move(s))); }
  void DropDead() {
    std::erase_if(subscribers_,
                  [](const auto& s) { return s->hasOwner && detail::ResolveObject(s->owner) == nullptr; });
  }

  std::vector<std::shared_ptr<Subscriber>> subscribers_;
  Token nextToken_ = 1;
};

}  // namespace engine

#pragma once
// The event a control raises (a button's onClick, a slider's onValueChanged).
//
// Listeners run in the order they were added. A listener bound to an object — AddListener(this,
// &T::Method), or a function given an owner — is skipped and dropped once that object is destroyed,
// so a panel destroyed with its handlers still wired never gets called back. An event with arguments
// also takes handlers without any (a slider driving `SetMusicVolume()` that reads the slider itself).

#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;
  using Token = typename Event<Args...>::Token;

  Token AddListener(Fn fn, const Object* owner = nullptr) { return event_.Subscribe(std::move(fn), owner); }

  // The method may be declared in a base class of T.
  template <class T, class U>
  requires std::is_base_of_v<U, T>
  void AddListener(T* object, void (U::*method)(Args...)) {
    Bind(object, method, [object, method](Args... args) { (object->*method)(args...); });
  }
  template <class T, class U>
  requires(std::is_base_of_v<U, T> && sizeof...(Args) > 0) void AddListener(T* object, void (U::*method)()) {
    Bind(object, method, [object, method](Args...) { (object->*method)(); });
  }

  bool RemoveListener(Token token) { return event_.Unsubscribe(token); }
  // Removes the newest listener bound to this (object, method) pair.
  template <class T, class U>
  requires std::is_base_of_v<U, T>
  bool RemoveListener(T* object, void (U::*method)(Args...)) { return Unbind(object, method); }
  template <class T, class U>
  requires(std::is_base_of_v<U, T> && sizeof...(Args) > 0) bool RemoveListener(T* object, void (U::*method)()) {
    return Unbind(object, method);
  }
  void RemoveAllListeners() {
    event_.Clear();
    bound_.clear();
  }

  void Invoke(Args... args) { event_.Invoke(args...); }

  [[nodiscard]] std::size_t listenerCount() const { return event_.Count(); }

 private:
  struct Key {
    const void* target = nullptr;
    unsigned char bytes[16] = {};
    Token token = 0;
  };

  template <class T, class M>
  static Key MakeKey(T* object, M method) {
    static_assert(sizeof(M) <= sizeof(Key::bytes));
    Key key;
    key.target = object;
    std::memcpy(key.bytes, &method, sizeof(M));
    return key;
  }
  template <class T>
  static const Object* OwnerOf(T* object) {
    if constexpr (std::is_base_of_v<Object, T>) {
      return object;
    } else if constexpr (std::is_polymorphic_v<T>) {
      return dynamic_cast<const Object*>(object);
    } else {
      return nullptr;
    }
  }
  template <class T, class M>
  void Bind(T* object, M method, Fn call) {
    Key key = MakeKey(object, method);
    key.token = event_.Subscribe(std::move(call), OwnerOf(object));
    bound_.push_back(key);
  }
  template <class T, class M>
  bool Unbind(T* object, M method) {
    const Key wanted = MakeKey(object, method);
    for (auto it = bound_.rbegin(); it != bound_.rend(); ++it) {
      if (it->target != wanted.target || std::memcmp(it->bytes, wanted.bytes, sizeof(wanted.bytes)) != 0) continue;
      const Token token = it->token;
      bound_.erase(std::next(it).base());
      // The subscription may already be gone with its destroyed owner; look for an older live one.
      if (event_.Unsubscribe(token)) return true;
      return Unbind(object, method);
    }
    return false;
  }

  Event<Args...> event_;
  std::vector<Key> bound_;
};

}  // namespace engine

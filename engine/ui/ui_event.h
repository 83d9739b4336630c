#pragma once
// The event a control raises (a button's onClick, a slider's onValueChanged).
//
// An engine Event under the names controls use, with its rules (event.h): listeners run in the order
// they were added; a listener bound to an object (AddListener(this, &T::Method), or a function given
// an owner) is skipped and dropped once that object is destroyed, so a panel destroyed with its
// handlers still wired never gets called back. An event with arguments also takes handlers without
// any (a slider driving `SetMusicVolume()` that reads the slider itself).
//
// Unlike a process-wide event, a control's event goes with the control, so a function listener
// without owner lives no longer than its control and its connection may be dropped; a function that
// reaches into another object names that object as its owner.

#include <cstddef>
#include <utility>

#include "engine/event.h"
#include "engine/object.h"

namespace engine {

template <class... Args>
class UiEvent {
 public:
  using Fn = typename Event<Args...>::Fn;

  Connection AddListener(Fn fn) { return event_.Subscribe(std::move(fn)); }
  Connection AddListener(Fn fn, const Object* owner) { return event_.Subscribe(std::move(fn), owner); }
  // The method may be declared in a base class of T.
  template <class T, class M>
  requires detail::MemberHandler<M, T, Args...> Connection AddListener(T* object, M method) {
    return event_.Subscribe(object, method);
  }

  // Removes the newest listener bound to this (object, method) pair.
  template <class T, class M>
  requires detail::MemberHandler<M, T, Args...>
  bool RemoveListener(T* object, M method) { return event_.Unsubscribe(object, method); }
  void RemoveAllListeners() { event_.Clear(); }

  void Invoke(Args... args) { event_.Invoke(args...); }

  [[nodiscard]] std::size_t listenerCount() const { return event_.Count(); }

 private:
  Event<Args...> event_;
};

}  // namespace engine

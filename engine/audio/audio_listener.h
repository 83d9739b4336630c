#pragma once
// AudioListener: the ears of the scene. Its switches are process-wide, like Time's fields:
//   AudioListener::pause  — while true no source advances and nothing is heard; sources that were
//                           playing still report isPlaying(), and go on where they were when it clears;
//   AudioListener::volume — a linear gain over everything (1 by default).
// Both return to their first values when the process state is reset between tests.

#include "engine/component.h"

namespace engine {

namespace detail {
void RegisterAudioListenerReset();

template <class T>
class ListenerValue {
 public:
  constexpr explicit ListenerValue(T initial) : initial_(initial), value_(initial) {}
  ListenerValue(const ListenerValue&) = delete;
  ListenerValue& operator=(T value) {
    RegisterAudioListenerReset();
    value_ = value;
    return *this;
  }
  operator T() const { return value_; }  // NOLINT(google-explicit-constructor)
  void Reset() { value_ = initial_; }

 private:
  T initial_;
  T value_;
};
}  // namespace detail

class AudioListener : public Component {
 public:
  static inline detail::ListenerValue<bool> pause{false};
  static inline detail::ListenerValue<float> volume{1.0f};
};

}  // namespace engine

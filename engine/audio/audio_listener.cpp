/*
 * The first assignment to pause or volume registers one hook that restores both defaults.
 */
#include "engine/audio/audio_listener.h"

#include "engine/process_wide.h"

namespace engine::detail {

void RegisterAudioListenerReset() {
  static const ResetHook reset("engine.AudioListener", [] {
    AudioListener::pause.Reset();
    AudioListener::volume.Reset();
  });
}

}  // namespace engine::detail

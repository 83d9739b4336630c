#include "engine/audio/audio_listener.h"

#include "engine/reset_registry.h"

namespace engine::detail {

void RegisterAudioListenerReset() {
  static const bool registered = [] {
    ResetRegistry::Add("engine.AudioListener", [] {
      AudioListener::pause.Reset();
      AudioListener::volume.Reset();
    });
    return true;
  }();
  (void)registered;
}

}  // namespace engine::detail

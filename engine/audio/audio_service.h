#pragma once
// AudioService: owns the audio output and steps every playing source. It opens the sound device
// through SDL_mixer unless the engine is headless; when no device opens it says so in one info line
// and plays silently. Either way sources keep the same state, so what is playing can be read in tests.
//
// Frame work: at the start of the frame (EarlyFrame) playing sources advance by the unscaled frame
// time unless AudioListener::pause is set; at the end of the frame (EndFrame) volumes and pause
// states go to the device.

#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/engine.h"
#include "engine/object.h"

namespace engine {

class AudioSource;

class AudioService : public EngineService {
 public:
  AudioService();
  ~AudioService() override;

  void EarlyFrame() override;
  void EndFrame() override;

  [[nodiscard]] AudioBackend& backend() { return *backend_; }
  // Replaces the output, for tools and tests that watch what the device is told. Sources playing at
  // that moment are stopped first.
  void UseBackend(std::unique_ptr<AudioBackend> backend);
  [[nodiscard]] VoiceId NewVoice() { return nextVoice_++; }
  void Track(AudioSource* source);  // a source that has started playing

 private:
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> playing_;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine

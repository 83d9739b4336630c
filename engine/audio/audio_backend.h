#pragma once
// AudioBackend: where the sound of playing voices goes. The engine keeps all playback state itself
// (what plays, where it is in its clip, how loud); a backend only mirrors it. So the silent backend,
// a null twin with the same calls, gives exactly the observable state the device backend gives.

#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"

namespace engine {

using VoiceId = std::uint64_t;  // 0 is no voice

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  [[nodiscard]] virtual const char* name() const = 0;
  [[nodiscard]] virtual bool audible() const = 0;  // false for the silent backend

  // Starts `clip` at `offset` seconds. The voice plays until Stop (a non-looping voice may fall
  // silent on its own at the clip's end; it still needs a Stop).
  virtual void Start(VoiceId voice, const AudioClipPtr& clip, double offset, bool loop, float gain) = 0;
  virtual void SetGain(VoiceId voice, float gain) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void EndFrame() {}
};

class SilentAudioBackend final : public AudioBackend {
 public:
  [[nodiscard]] const char* name() const override { return "silent"; }
  [[nodiscard]] bool audible() const override { return false; }
  void Start(VoiceId, const AudioClipPtr&, double, bool, float) override {}
  void SetGain(VoiceId, float) override {}
  void SetPaused(VoiceId, bool) override {}
  void Stop(VoiceId) override {}
};

// Opens the default audio device through SDL_mixer; null when no device can be opened.
std::unique_ptr<AudioBackend> OpenSdlAudioBackend();

}  // namespace engine

/*
 * Keeps the list of sources with voices and drives them against one backend, twice a frame. Track
 * adds a source when it starts a voice. EarlyFrame drops sources that are gone or have no voices
 * left and advances the rest; EndFrame then has them send their changes before the backend does
 * its own end-of-frame work.
 */
#include "engine/audio/audio_service.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/log.h"
#include "engine/time.h"

namespace engine {

AudioService::AudioService() {
  if (!Engine::Current().options().headless) backend_ = OpenSdlAudioBackend();
  // Covers both headless runs and a device that did not open, so the later unchecked uses of
  // backend_ find an object.
  if (!backend_) backend_ = std::make_unique<SilentAudioBackend>();
}

AudioService::~AudioService() {
  // Sources outliving the service (never the case in the engine's own teardown) must not reach it.
  for (const Ref<AudioSource>& ref : playing_) {
    if (AudioSource* s = ref.get()) s->Stop();
  }
}

void AudioService::UseBackend(std::unique_ptr<AudioBackend> backend) {
  // Stop reaches the backend through this service, so it must run before the swap.
  for (const Ref<AudioSource>& ref : playing_) {
    if (AudioSource* s = ref.get()) s->Stop();
  }
  playing_.clear();
  backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

void AudioService::Track(AudioSource* source) {
  const Ref<AudioSource> ref(source);
  if (std::find(playing_.begin(), playing_.end(), ref) == playing_.end()) playing_.push_back(ref);
}

void AudioService::EarlyFrame() {
  std::erase_if(playing_, [](const Ref<AudioSource>& s) { return !s || !s->HasVoices(); });
  if (AudioListener::pause) return;
  const std::vector<Ref<AudioSource>> snapshot = playing_;
  for (const Ref<AudioSource>& ref : snapshot) {
    if (AudioSource* s = ref.get()) s->AdvanceVoices(Time::unscaledDeltaTime);
  }
}

void AudioService::EndFrame() {
  const bool listenerPaused = AudioListener::pause;
  const std::vector<Ref<AudioSource>> snapshot = playing_;
  for (const Ref<AudioSource>& ref : snapshot) {
    if (AudioSource* s = ref.get()) s->SyncVoices(*backend_, listenerPaused);
  }
  backend_->EndFrame();
}

}  // namespace engine

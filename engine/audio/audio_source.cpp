/*
 * Turns a source's settings into voices: an optional main voice for the clip and a list of
 * one-shots, each with its own clock and a record of what the backend was last told. Play and
 * PlayOneShot create a voice, and StartVoice sends it out and registers the source with the
 * service. After that AdvanceVoices moves the clocks and ends finished voices, while SyncVoices
 * sends only differences. These clocks, not the backend, decide when a sound is over.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_service.h"
#include "engine/engine.h"

namespace engine {
namespace {

// Frame times are floats summed in double: 50 frames of 0.02 s end a hair short of 1 s. A clip end
// this close counts as reached.
constexpr double kEndEpsilon = 1e-5;

AudioService* LiveService() { return Engine::Exists() ? Engine::Current().FindService<AudioService>() : nullptr; }

// std::clamp would let NaN through, so anything not finite becomes silence, infinity included.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

}  // namespace

AudioSource::~AudioSource() {
  // Normally OnDisable has stopped everything already; this covers a source torn down without it.
  if (!HasVoices()) return;
  if (AudioService* service = LiveService()) {
    if (main_) service->backend().Stop(main_->id);
    for (const Voice& v : oneShots_) service->backend().Stop(v.id);
  }
}

float AudioSource::EffectiveGain() const {
  if (mute) return 0.0f;
  float gain = Clamp01(volume) * Clamp01(AudioListener::volume);
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->EffectiveGain();
  return Clamp01(gain);
}

void AudioSource::StartVoice(Voice& voice, bool loopIt) {
  AudioService& service = Engine::Current().Service<AudioService>();
  const float gain = Clamp01(EffectiveGain() * voice.scale);
  service.backend().Start(voice.id, voice.clip, voice.time, loopIt, gain);
  voice.sentLoop = loopIt;
  voice.sentGain = gain;
  voice.sentPaused = false;
  voice.restart = false;
  // A voice born while held is paused at once, and sentPaused records it so that SyncVoices
  // resumes it when the hold ends.
  if (paused_ || AudioListener::pause) {
    service.backend().SetPaused(voice.id, true);
    voice.sentPaused = true;
  }
  service.Track(this);
}

void AudioSource::StopVoice(const Voice& voice) {
  if (AudioService* service = LiveService()) service->backend().Stop(voice.id);
}

void AudioSource::Play() {
  if (main_) {
    StopVoice(*main_);
    main_.reset();
  }
  paused_ = false;
  if (!clip) return;
  Voice voice;
  voice.id = Engine::Current().Service<AudioService>().NewVoice();
  voice.clip = clip;
  main_ = voice;
  StartVoice(*main_, loop);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
  if (!oneShot) return;
  Voice voice;
  voice.id = Engine::Current().Service<AudioService>().NewVoice();
  voice.clip = oneShot;
  voice.scale = std::max(0.0f, volumeScale);
  oneShots_.push_back(voice);
  StartVoice(oneShots_.back(), false);
}

void AudioSource::Pause() {
  // An idle source must not become paused: PlayOneShot does not clear the flag, so its next sound
  // would start held.
  if (HasVoices()) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::Stop() {
  if (main_) StopVoice(*main_);
  for (const Voice& v : oneShots_) StopVoice(v);
  main_.reset();
  oneShots_.clear();
  paused_ = false;
}

// After `clip` is swapped the main voice no longer counts, even before the next frame step removes
// it.
bool AudioSource::isPlaying() const { return !paused_ && (MainIsCurrent() || !oneShots_.empty()); }

float AudioSource::time() const { return MainIsCurrent() ? static_cast<float>(main_->time) : 0.0f; }

void AudioSource::SetTime(float seconds) {
  if (!MainIsCurrent()) return;
  const double length = main_->clip->lengthAsDouble();
  // Past the end means at the end: 5 on a 3 s clip gives 3, and the next advance ends or wraps it.
  // The backend hears of the move only in SyncVoices.
  main_->time = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.0f), 0.0, length);
  main_->restart = true;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::AdvanceVoices(double dt) {
  // Comes before the pause check, so a swapped clip is dropped even on a paused source.
  if (main_ && main_->clip != clip) {
    StopVoice(*main_);
    main_.reset();
  }
  if (paused_ || dt <= 0.0) return;
  if (main_) {
    const double length = main_->clip->lengthAsDouble();
    main_->time += dt;
    if (main_->time + kEndEpsilon >= length) {
      // A looping clip of zero length ends like any other, which keeps fmod from a zero divisor.
      if (loop && length > 0.0) {
        // With a 2 s clip, 2.04 wraps to 0.04. A time of 1.999995 counts as the end but fmod
        // leaves it unchanged, so the next line sets it to 0.
        main_->time = std::fmod(main_->time, length);
        if (main_->time + kEndEpsilon >= length) main_->time = 0.0;
      } else {
        StopVoice(*main_);
        main_.reset();
      }
    }
  }
  for (auto it = oneShots_.begin(); it != oneShots_.end();) {
    it->time += dt;
    if (it->time + kEndEpsilon >= it->clip->lengthAsDouble()) {
      StopVoice(*it);
      it = oneShots_.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSource::SyncVoices(AudioBackend& backend, bool listenerPaused) {
  // Checked again because `clip` may have changed since AdvanceVoices, which is also skipped while
  // the listener is paused.
  if (main_ && main_->clip != clip) {
    backend.Stop(main_->id);
    main_.reset();
  }
  const float base = EffectiveGain();
  const bool held = paused_ || listenerPaused;
  auto sync = [&](Voice& v, bool loopIt) {
    // A new position or loop mode takes a fresh start at v.time. StartVoice rewrites the sent
    // values, so the comparisons below act only on what still differs.
    if (v.restart || v.sentLoop != loopIt) {
      backend.Stop(v.id);
      StartVoice(v, loopIt);
    }
    const float gain = Clamp01(base * v.scale);
    if (gain != v.sentGain) {
      backend.SetGain(v.id, gain);
      v.sentGain = gain;
    }
    if (held != v.sentPaused) {
      backend.SetPaused(v.id, held);
      v.sentPaused = held;
    }
  };
  if (main_) sync(*main_, loop);
  for (Voice& v : oneShots_) sync(v, false);
}

}  // namespace engine

#pragma once
// AudioSource: plays clips on an object.
//
// A source plays one clip at a time (`clip`, started by Play) plus any number of one-shots on top
// (PlayOneShot). Playback runs on real time, as sound does: `time()` advances by the unscaled frame
// time at the start of each frame, whatever Time::timeScale says. A non-looping clip stops at its end
// (isPlaying false, time back to 0); a looping one wraps. Pause holds every voice of the source where
// it is; AudioListener::pause holds every source while isPlaying stays true. Changing `clip` while it
// plays stops it, as does disabling the source or deactivating its object.
//
// Loudness: volume (0..1) × the output group's gains (see audio_mixer.h) × AudioListener::volume,
// silent while muted.

#include <optional>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioClipPtr clip;
  float volume = 1.0f;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;  // plays `clip` whenever the source is enabled, if it has one
  AudioMixerGroupPtr outputAudioMixerGroup;

  void Play();  // starts `clip` from its beginning (restarting it if it plays)
  void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);
  void Pause();
  void UnPause();
  void Stop();  // stops the clip and every one-shot
  [[nodiscard]] bool isPlaying() const;
  [[nodiscard]] bool isPaused() const { return paused_; }
  [[nodiscard]] float time() const;  // seconds into the playing clip; 0 when stopped
  void SetTime(float seconds);       // moves the playing clip; ignored when stopped

  // What the source plays at now: volume, mute, mixer groups and listener volume, clamped to 0..1.
  [[nodiscard]] float EffectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;
  ~AudioSource() override;

  // The audio service's frame work: advance the voices, then mirror them to the backend.
  void AdvanceVoices(double dt);
  void SyncVoices(AudioBackend& backend, bool listenerPaused);
  [[nodiscard]] bool HasVoices() const { return main_.has_value() || !oneShots_.empty(); }

 private:
  struct Voice {
    VoiceId id = 0;
    AudioClipPtr clip;
    double time = 0.0;
    float scale = 1.0f;     // the one-shot's volume scale
    bool sentLoop = false;  // what the backend was told
    float sentGain = -1.0f;
    bool sentPaused = false;
    bool restart = false;  // moved by SetTime: the backend starts it again at the new place
  };
  [[nodiscard]] bool MainIsCurrent() const { return main_.has_value() && main_->clip == clip; }
  void StartVoice(Voice& voice, bool loopIt);
  void StopVoice(const Voice& voice);

  std::optional<Voice> main_;
  std::vector<Voice> oneShots_;
  bool paused_ = false;
};

}  // namespace engine

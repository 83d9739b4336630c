#pragma once
// FGL_SFXController: the game's one persistent audio controller. It owns two sources — the music
// loop (BGAudioSource, looping) and one-shot sounds (SFXAudioSource) — and the mixer whose exposed
// "MusicVolume" and "SFXVolume" parameters are linear gains (slider values 0–1 go in unchanged).
// Callers ask GameManager::IsSFXControllerAvailable() first; without a controller the game is silent
// and otherwise unchanged.
//
// Creation rule: the first controller wins and persists across scene loads; a later one destroys its
// object at creation. When its scene starts it applies the saved volumes once the save file is loaded.
// The game's controller comes from the prefab "LumoraInteractive/Forgeline/FGL_SFXController" (clips
// under "Audio/", mixer "Audio/SoundMixer"); see sfx_controller_prefab.h.
//
// Music switches run on real time, so they go on while the game is paused at a time scale of 0.
// Start FadeSwitchAudio on the controller itself (StartCoroutine on it) so that it outlives the
// scene that asked for it.

#include <cstdint>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_SFXController : public engine::Component {
 public:
  enum class FadeType : std::int32_t { In = 0, Out = 1 };

  // The live controller, or null.
  [[nodiscard]] static FGL_SFXController* Instance();

  float SoundFadeDuration = 0.5f;  // seconds, each phase of a music switch
  engine::AudioClipPtr SplashScreen;
  engine::AudioClipPtr MenusMusic;
  engine::AudioClipPtr GamePlayMusic;
  float MenusMusicVolume = 0.0f;  // music source volume when the menus loop starts
  float GamePlayVolume = 0.0f;    // music source volume at the end of every fade
  engine::AudioClipPtr LevelComplete;
  engine::AudioClipPtr LevelFailed;
  engine::AudioClipPtr CountDown;
  engine::AudioClipPtr ButtonPress;
  engine::AudioClipPtr VirtualItemPurchase;
  engine::Ref<engine::AudioSource> BGAudioSource;
  engine::Ref<engine::AudioSource> SFXAudioSource;
  engine::AudioMixerPtr SoundMixer;
  bool Initialized = false;  // the menus loop started by PlayMusicLoop(MenusMusic) is the music

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The type's clip on the one-shot source, cutting the previous one. Music types play nothing.
  void PlaySingleSFX(SoundType audioType);
  // GamePlayMusic restarts the gameplay loop; MenusMusic starts the menus loop unless it already plays.
  void PlayMusicLoop(SoundType audioType);
  void CrossFadeMusicLoop(SoundType audioType);
  void PauseMusicLoop();
  void ResumMusicLoop();
  void StopMusicLoop();
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  // The mixer back to the saved volumes.
  void LoadDefaultVolumes();
  // One phase of a music switch: the music source from full (Out) or silent (In) to GamePlayVolume;
  // an Out phase then starts `audio` from its beginning and runs the In phase.
  engine::Routine FadeSwitchAudio(float timer, FadeType fadeType, engine::AudioClipPtr audio);

 private:
  void InitializeController();
};

}  // namespace LumoraInteractive::Forgeline

namespace LumoraInteractive::Forgeline {

inline constexpr const char* kSFXControllerPrefab = "LumoraInteractive/Forgeline/FGL_SFXController";
// The game's clips and mixer, as resource paths.
inline constexpr const char* kSoundMixerResource = "Audio/SoundMixer";

// Registers kSFXControllerPrefab once per process: the controller with its two sources routed to the
// mixer's "Music" and "SFX" groups and the game's clips from "Audio/".
void RegisterSFXControllerPrefab();

}  // namespace LumoraInteractive::Forgeline

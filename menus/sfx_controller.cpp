/*
 * Keeps one audio controller alive, plays one-shot clips and music loops through its two sources,
 * and registers the prefab it is built from. Awake claims the shared instance, Start asks the
 * session to initialise, and the handler then applies the saved volumes to the mixer. The player's
 * volumes live in the mixer parameters, while menu level and fades act on the music source's own
 * volume, so neither overwrites the other. Initialized ties the music calls together: it is set
 * when the menus loop starts and cleared by a stop or a cross-fade to gameplay music.
 */
#include "menus/sfx_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "framework/game_manager.h"
#include "framework/persistent_instance.h"
#include "framework/save_data.h"

namespace LumoraInteractive::Forgeline {
namespace {

engine::Ref<FGL_SFXController> g_instance;

// The volumes come from the save file, which a player may edit by hand; the digest does not cover them.
float SavedVolume(float value, const char* name) {
  // Only NaN and infinities are replaced: 0.4 comes back as 0.4, NaN as 1.0.
  if (std::isfinite(value)) return value;
  engine::Log::Warning(std::string("The saved ") + name + " is not a number; playing at full volume.");
  return 1.0f;
}

}  // namespace

FGL_SFXController* FGL_SFXController::Instance() { return g_instance.get(); }

void FGL_SFXController::Awake() { (void)ClaimPersistentInstance(g_instance, this, "menus.FGL_SFXController"); }

void FGL_SFXController::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

void FGL_SFXController::Start() {
  GameManager& session = GameManager::Instance();
  // Subscribing comes before InitializeGame, so the handler is not missed if the event is raised
  // during that call.
  session.OnGameInitialized.Subscribe(this, &FGL_SFXController::InitializeController);
  session.InitializeGame();
}

void FGL_SFXController::InitializeController() {
  // Makes the handler run once; a later event would otherwise put the saved volumes back over ones
  // changed since.
  GameManager::Instance().OnGameInitialized.Unsubscribe(this, &FGL_SFXController::InitializeController);
  LoadDefaultVolumes();
}

void FGL_SFXController::PlaySingleSFX(SoundType audioType) {
  engine::AudioClipPtr clip;
  switch (audioType) {
    case SoundType::GameSplash:
      clip = SplashScreen;
      break;
    case SoundType::LevelComplete:
      clip = LevelComplete;
      break;
    case SoundType::LevelFailed:
      clip = LevelFailed;
      break;
    case SoundType::ButtonPressed:
      clip = ButtonPress;
      break;
    case SoundType::CountDown:
      clip = CountDown;
      break;
    case SoundType::VirtualItemPurchased:
      clip = VirtualItemPurchase;
      break;
    // Music types leave before the one-shot source is touched, so a sound already playing there
    // goes on.
    case SoundType::MenusMusic:
    case SoundType::GamePlayMusic:
      return;
  }
  engine::AudioSource* source = SFXAudioSource.get();
  if (source == nullptr) return;
  source->clip = clip;
  // A null clip still replaces the old one but is not played.
  if (clip) source->Play();
}

void FGL_SFXController::PlayMusicLoop(SoundType audioType) {
  engine::AudioSource* source = BGAudioSource.get();
  if (source == nullptr) return;
  if (audioType == SoundType::GamePlayMusic) {
    source->clip = GamePlayMusic;
    source->Play();
  } else if (audioType == SoundType::MenusMusic) {
    // Menu screens may all ask for their music; once the loop is running, a further request leaves
    // its position and volume alone.
    if (Initialized) return;
    Initialized = true;
    source->volume = MenusMusicVolume;
    source->clip = MenusMusic;
    source->Play();
  }
}

void FGL_SFXController::CrossFadeMusicLoop(SoundType audioType) {
  engine::AudioClipPtr target;
  if (audioType == SoundType::GamePlayMusic) {
    target = GamePlayMusic;
    // Lets the next PlayMusicLoop(MenusMusic) start the menus loop again.
    Initialized = false;
  } else if (audioType == SoundType::MenusMusic) {
    target = MenusMusic;
  }
  // For a type that is not music the target stays null, and the switch then ends with no clip
  // playing.
  StartCoroutine(FadeSwitchAudio(SoundFadeDuration, FadeType::Out, target));
}

void FGL_SFXController::PauseMusicLoop() {
  if (engine::AudioSource* source = BGAudioSource.get()) source->Pause();
}

void FGL_SFXController::ResumMusicLoop() {
  if (engine::AudioSource* source = BGAudioSource.get()) source->UnPause();
}

void FGL_SFXController::StopMusicLoop() {
  // Without this, a menus request after a stop would be taken for a repeat and stay silent.
  Initialized = false;
  if (engine::AudioSource* source = BGAudioSource.get()) source->Stop();
}

void FGL_SFXController::SetMusicVolume(float volume) {
  if (SoundMixer) SoundMixer->SetFloat("MusicVolume", volume);
}

void FGL_SFXController::SetSFXVolume(float volume) {
  if (SoundMixer) SoundMixer->SetFloat("SFXVolume", volume);
}

void FGL_SFXController::LoadDefaultVolumes() {
  if (!SaveData::Instance) return;
  SetMusicVolume(SavedVolume(SaveData::Instance->MusicVolume, "music volume"));
  SetSFXVolume(SavedVolume(SaveData::Instance->SFXVolume, "effects volume"));
}

engine::Routine FGL_SFXController::FadeSwitchAudio(float timer, FadeType fadeType, engine::AudioClipPtr audio) {
  // Both phases end at GamePlayVolume. With the prefab's 0.7, Out runs from 1.0 to 0.7 and In from
  // 0 to 0.7.
  const float start = fadeType == FadeType::Out ? 1.0f : 0.0f;
  const float end = GamePlayVolume;
  // A duration of 0 (or one that is not a number) switches at once instead of never.
  const bool instant = !(timer > 0.0f && std::isfinite(timer));
  // The share of the fade covered per second: a timer of 0.5 gives 2, so a frame of 0.016 s adds
  // 0.032 to f.
  const float step = instant ? 0.0f : 1.0f / timer;
  float f = 0.0f;
  while (true) {
    const float dt = engine::Time::unscaledDeltaTime;
    // An instant switch jumps past 1 and so leaves the loop after a single pass.
    f = instant ? 2.0f : f + step * dt;
    // f may overshoot on its last step, for example 0.98 to 1.012, so it is capped to land exactly
    // on the end volume.
    if (engine::AudioSource* source = BGAudioSource.get()) source->volume = start + (end - start) * std::min(f, 1.0f);
    co_await engine::WaitForSecondsRealtime(step * dt);
    if (f <= 1.0f) continue;
    if (fadeType == FadeType::Out) {
      // The source is looked up again because it may have been destroyed while the routine was
      // waiting.
      if (engine::AudioSource* source = BGAudioSource.get()) {
        source->clip = audio;
        if (audio) source->Play();
      }
      // This phase takes its length from the field, not from timer. Only an Out phase gets here,
      // so the nesting stops at one level.
      co_await FadeSwitchAudio(SoundFadeDuration, FadeType::In, audio);
    }
    co_return;
  }
}

}  // namespace LumoraInteractive::Forgeline

// ---- The controller's prefab -------------------------------------------------------------------------

namespace LumoraInteractive::Forgeline {
namespace {

engine::AudioSource* Source(const char* name, engine::GameObject* parent, const engine::AudioMixerPtr& mixer,
                            const char* group, bool loop) {
  auto* source = engine::GameObject::Create(name, parent->transform())->AddComponent<engine::AudioSource>();
  source->playOnAwake = false;
  source->loop = loop;
  if (mixer) source->outputAudioMixerGroup = mixer->FindGroup(group);
  return source;
}

}  // namespace

void RegisterSFXControllerPrefab() {
  // Scene builders may call this each time they run; after the first call it does nothing.
  if (engine::Resources::HasPrefab(kSFXControllerPrefab)) return;
  engine::Resources::RegisterPrefab(kSFXControllerPrefab, [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("FGL_SFXController", parent);
    // One mixer serves both sources and the controller, so SetFloat acts on the mixer the sources
    // are routed to.
    engine::AudioMixerPtr mixer = engine::AudioMixer::Load(kSoundMixerResource);
    auto* c = root->AddComponent<FGL_SFXController>();
    c->SoundFadeDuration = 0.5f;
    c->SplashScreen = engine::AudioClip::Load("Audio/SplashScreen");
    c->MenusMusic = engine::AudioClip::Load("Audio/MenusMusic");
    c->GamePlayMusic = engine::AudioClip::Load("Audio/GamePlayMusic");
    c->MenusMusicVolume = 0.8f;
    c->GamePlayVolume = 0.7f;
    c->LevelComplete = engine::AudioClip::Load("Audio/LevelComplete");
    c->LevelFailed = engine::AudioClip::Load("Audio/LevelFailed");
    c->CountDown = engine::AudioClip::Load("Audio/CountDown");
    c->ButtonPress = engine::AudioClip::Load("Audio/ButtonPress");
    c->VirtualItemPurchase = engine::AudioClip::Load("Audio/VirtualItemPurchase");
    c->BGAudioSource = Source("BGAudioSource", root, mixer, "Music", true);
    c->SFXAudioSource = Source("SFXAudioSource", root, mixer, "SFX", false);
    c->SoundMixer = mixer;
    return root;
  });
}

}  // namespace LumoraInteractive::Forgeline

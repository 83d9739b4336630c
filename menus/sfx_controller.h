#pragma once
// FGL_SFXController: the game's one persistent audio controller (music loop, one-shot sounds, the
// mixer's two volumes). Callers ask GameManager::IsSFXControllerAvailable() first; without a
// controller the game is silent and otherwise unchanged.
//
// Creation rule: the first controller wins and persists across scene loads; a later one destroys its
// object at creation.

#include <cstdint>

#include "engine/component.h"
#include "engine/object.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_SFXController : public engine::Component {
 public:
  enum class FadeType : std::int32_t { In = 0, Out = 1 };

  // The live controller, or null.
  [[nodiscard]] static FGL_SFXController* Instance();

  float SoundFadeDuration = 0.5f;
  float MenusMusicVolume = 0.0f;
  float GamePlayVolume = 0.0f;
  bool Initialized = false;

  void Awake() override;
  void OnDestroy() override;

  void PlaySingleSFX(SoundType audioType);
  void PlayMusicLoop(SoundType audioType);
  void CrossFadeMusicLoop(SoundType audioType);
  void PauseMusicLoop();
  void ResumMusicLoop();
  void StopMusicLoop();
  void SetMusicVolume(float volume);
  void SetSFXVolume(float volume);
  void LoadDefaultVolumes();
};

}  // namespace LumoraInteractive::Forgeline

#include "menus/sfx_controller.h"

#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {
engine::Ref<FGL_SFXController> g_instance;
}

FGL_SFXController* FGL_SFXController::Instance() { return g_instance.get(); }

void FGL_SFXController::Awake() { (void)ClaimPersistentInstance(g_instance, this, "FGL_SFXController.Instance"); }

void FGL_SFXController::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

// Clips, sources and the mixer arrive with the audio work; until then the controller is silent.
void FGL_SFXController::PlaySingleSFX(SoundType /*audioType*/) {}
void FGL_SFXController::PlayMusicLoop(SoundType /*audioType*/) {}
void FGL_SFXController::CrossFadeMusicLoop(SoundType /*audioType*/) {}
void FGL_SFXController::PauseMusicLoop() {}
void FGL_SFXController::ResumMusicLoop() {}
void FGL_SFXController::StopMusicLoop() { Initialized = false; }
void FGL_SFXController::SetMusicVolume(float /*volume*/) {}
void FGL_SFXController::SetSFXVolume(float /*volume*/) {}
void FGL_SFXController::LoadDefaultVolumes() {}

}  // namespace LumoraInteractive::Forgeline

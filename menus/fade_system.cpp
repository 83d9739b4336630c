#include "menus/fade_system.h"

#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {
engine::Ref<FadeSystem> g_instance;
}

FadeSystem* FadeSystem::Instance() { return g_instance.get(); }

void FadeSystem::Awake() {
  if (!ClaimPersistentInstance(g_instance, this, "FadeSystem.Instance")) return;
  InitializeFade();
}

void FadeSystem::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

// The fader, its animation and the scene load arrive with the scene-transition work; until then a
// request changes nothing.
void FadeSystem::InitializeFade() {}
void FadeSystem::LoadScene(std::optional<std::string> /*sceneName*/) {}
void FadeSystem::OnLoadSceneCompleted() {}

}  // namespace LumoraInteractive::Forgeline

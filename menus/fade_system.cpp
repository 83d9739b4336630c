#include "menus/fade_system.h"

#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {
engine::Ref<FadeSystem> g_instance;
}

FadeSystem* FadeSystem::Instance() { return g_instance.get(); }

void FadeSystem::Awake() { (void)ClaimPersistentInstance(g_instance, this, "FadeSystem.Instance"); }

void FadeSystem::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

}  // namespace LumoraInteractive::Forgeline

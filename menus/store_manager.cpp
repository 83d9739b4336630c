#include "menus/store_manager.h"

#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {
engine::Ref<FGL_StoreManager> g_instance;
}

FGL_StoreManager* FGL_StoreManager::Instance() { return g_instance.get(); }

void FGL_StoreManager::Awake() { (void)ClaimPersistentInstance(g_instance, this, "FGL_StoreManager.Instance"); }

void FGL_StoreManager::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

void FGL_StoreManager::OpenStore(bool /*StopTime*/) {}

}  // namespace LumoraInteractive::Forgeline

#include "menus/sfx_controller.h"

#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {
engine::Ref<FGL_SFXController> g_instance;
}

FGL_SFXController* FGL_SFXController::Instance() { return g_instance.get(); }

void FGL_SFXController::Awake() { (void)ClaimPersistentInstance(g_instance, this, "FGL_SFXController.Instance"); }

void FGL_SFXController::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

}  // namespace LumoraInteractive::Forgeline

#include "mediation/coinwell.h"

#include "engine/game_object.h"
#include "engine/reset_registry.h"

namespace LumoraInteractive::Coinwell {
namespace {
engine::Ref<Coinwell> g_instance;
}

Coinwell* Coinwell::Instance() { return g_instance.get(); }

void Coinwell::Awake() {
  // The first mediator wins for the whole run; a later one removes its own object at creation.
  if (g_instance) {
    engine::Destroy(gameObject());
    return;
  }
  engine::ResetRegistry::Add("Coinwell.Instance", [] { g_instance.reset(); });
  g_instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

void Coinwell::OnDestroy() {
  if (g_instance.get() == this) g_instance.reset();
}

}  // namespace LumoraInteractive::Coinwell

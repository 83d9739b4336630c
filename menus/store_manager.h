#pragma once
// FGL_StoreManager: the persistent coin store the menus open as an overlay.
//
// Creation rule: the first store wins and persists across scene loads; a later one destroys its
// object at creation.

#include "engine/component.h"
#include "engine/object.h"

namespace LumoraInteractive::Forgeline {

class FGL_StoreManager : public engine::Component {
 public:
  // The live store, or null.
  [[nodiscard]] static FGL_StoreManager* Instance();

  void Awake() override;
  void OnDestroy() override;

  // Shows the store; with `StopTime` the game runs at the pause time scale while it is open. The panel,
  // its items and purchases come with the coin store's own work; until then opening shows nothing.
  void OpenStore(bool StopTime);
};

}  // namespace LumoraInteractive::Forgeline

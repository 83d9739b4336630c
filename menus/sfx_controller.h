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
  // The live controller, or null.
  [[nodiscard]] static FGL_SFXController* Instance();

  void Awake() override;
  void OnDestroy() override;

  // The music loop, one-shot sounds and the mixer's volumes come with the audio controller's own work;
  // this class is their home and already answers who the one live controller is.
};

}  // namespace LumoraInteractive::Forgeline

#pragma once
// Coinwell: the ad mediator. One persistent component owns one adapter per ad network, the
// cross-promotion system, the analytics adapter and the privacy-consent component.

#include "engine/component.h"
#include "engine/object.h"

namespace LumoraInteractive::Coinwell {

class Coinwell : public engine::Component {
 public:
  // The one live mediator, or null. Only the mediator itself sets it.
  static Coinwell* Instance();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace LumoraInteractive::Coinwell

#pragma once
// FlyBtnEnabler: on the fly button; hides it when the chosen hero cannot fly (the saved CanFly, set
// from the chosen player before any HUD object starts).

#include "engine/component.h"

class FlyBtnEnabler : public engine::Component {
 public:
  void Start() override;
};

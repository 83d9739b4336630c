#pragma once
// Keys and controller buttons for the HUD's own buttons: a press clicks the button as a touch would,
// so a button that is hidden or locked (the fly button of a hero who cannot fly, the punch button
// while driving) stays dead from the keyboard too.

#include "engine/component.h"
#include "engine/object.h"
#include "platform/controls/control_input.h"

namespace engine {
class Button;
}

class HudKeyBindings : public engine::Component {
 public:
  engine::Ref<engine::Button> punch, kick, aim;
  engine::Ref<engine::Button> flyOn, flyOff;  // whichever is shown takes the fly key

  void Update() override;

 private:
  platform::PressEdge punch_, kick_, aim_, fly_;
};

#pragma once
// Button: raises onClick when clicked — by the pointer (through the UI service) or by Click(), which
// automation and keyboard/controller mapping use. A button that cannot respond (inactive, disabled,
// not interactable, or in a group that is not) does nothing either way.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void Click();

 protected:
  void OnPointerClick() override { Click(); }
};

}  // namespace engine

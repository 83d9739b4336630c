#pragma once
// Button: raises onClick when clicked — by the pointer (through the UI service), by Enter, Space or
// the controller's A while it has the focus, or by Click(), which automation uses. A button that
// cannot respond (inactive, disabled, not interactable, or in a group that is not) does nothing
// either way.
//
// `isBackButton` makes it the screen's way back: Escape, the phone's back key and the controller's B
// click the topmost such button that the player could click right now.

#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  bool isBackButton = false;

  void Click();

 protected:
  void OnPointerClick() override { Click(); }
};

}  // namespace engine

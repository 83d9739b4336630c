#pragma once
// Toggle: an on/off switch. onValueChanged(isOn) fires whenever the state changes — by a click or by
// code through SetIsOn — and not when it is set to the state it already has. The checkmark
// `graphic`, when set, is shown exactly while the toggle is on.

#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Ref<Graphic> graphic;  // the checkmark

  [[nodiscard]] bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // Flips the state, as a click would; nothing when the toggle cannot respond.
  void Click();

  void Awake() override { ShowState(); }
  void Start() override { ShowState(); }  // the checkmark may have been wired after Awake

 protected:
  void OnPointerClick() override { Click(); }

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace engine

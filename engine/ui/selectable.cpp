/*
 * Works out whether a control can respond, which graphic shows its state and in what colour. The
 * checks build on one another, from the control's own switch and its groups up to being alive,
 * active and enabled. Focus and the current state have no field here; they are asked of the UI
 * service at each call.
 */
#include "engine/ui/selectable.h"

#include <array>
#include <string>

#include "engine/enum_names.h"
#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

constexpr std::array<EnumMember<SelectionState>, 5> kSelectionStateNames{{
    {SelectionState::Normal, "Normal"},
    {SelectionState::Highlighted, "Highlighted"},
    {SelectionState::Pressed, "Pressed"},
    {SelectionState::Selected, "Selected"},
    {SelectionState::Disabled, "Disabled"},
}};

std::string ToString(SelectionState state) { return NameIn(kSelectionStateNames, state); }

glm::vec4 ColorBlock::ColorFor(SelectionState state) const {
  switch (state) {
    case SelectionState::Normal:
      return normalColor;
    case SelectionState::Highlighted:
      return highlightedColor;
    case SelectionState::Pressed:
      return pressedColor;
    case SelectionState::Selected:
      return selectedColor;
    case SelectionState::Disabled:
      return disabledColor;
  }
  // Reached only by a value that is none of the enumerators, such as a cast integer.
  return normalColor;
}

bool Selectable::IsInteractable() const { return interactable && EffectiveGroupState(*gameObject()).interactable; }

// IsAlive is tested first because IsInteractable dereferences gameObject().
bool Selectable::CanRespond() const { return IsAlive() && isActiveAndEnabled() && IsInteractable(); }

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get()) return g;
  // The fallback is looked up on each call and not stored, so targetGraphic stays empty.
  return gameObject()->GetComponent<Graphic>();
}

void Selectable::Select() { UiService::Get().SetSelected(this); }

bool Selectable::IsFocused() const { return UiService::Get().selected() == this; }

SelectionState Selectable::currentSelectionState() const { return UiService::Get().StateOf(*this); }

}  // namespace engine

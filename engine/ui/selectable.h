#pragma once
// Selectable: the base of the controls that take pointer input (Button, Toggle, Slider). A control
// responds only while it is active and enabled, its own `interactable` is on and every CanvasGroup
// above it allows interaction.
//
// Each control shows its state on its target graphic (its own background, unless `targetGraphic`
// names another): the graphic's colour is multiplied, as it is drawn, by the colour of the state it
// is in (normal, highlighted under the mouse, pressed, focused, disabled). The graphic's own colour
// is never rewritten, so code that recolours a button keeps its colour in every state. A disabled
// control also fades its captions and icons by `disabledContentColor`, and the focused one, while
// the player steers by keys or controller, is ringed by `focusOutline`.
//
// Keyboard and controller navigation (see ui_service.h) moves the focus between controls by their
// places on screen; `navigation` None takes a control out of it (a HUD button the game binds to a
// key of its own).

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace engine {

class Graphic;
class RectTransform;

enum class SelectionState : std::int32_t { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };
std::string ToString(SelectionState state);

// Colours multiplied into the target graphic's colour, one per state.
struct ColorBlock {
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{1.12f, 1.12f, 1.12f, 1.0f};
  glm::vec4 pressedColor{0.72f, 0.72f, 0.72f, 1.0f};
  glm::vec4 selectedColor{1.12f, 1.12f, 1.12f, 1.0f};
  glm::vec4 disabledColor{0.55f, 0.55f, 0.6f, 0.6f};
  glm::vec4 disabledContentColor{1.0f, 1.0f, 1.0f, 0.45f};
  glm::vec4 focusOutline{1.0f, 1.0f, 1.0f, 0.9f};  // alpha 0 draws no ring
  float focusOutlineWidth = 3.0f;                  // canvas pixels, outside the control's rect

  [[nodiscard]] glm::vec4 ColorFor(SelectionState state) const;
};

enum class NavigationMode : std::int32_t { None = 0, Automatic = 1 };

class Selectable : public Component {
 public:
  bool interactable = true;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  // empty: the first graphic on the control's own object
  NavigationMode navigation = NavigationMode::Automatic;
  // Takes the focus when the player starts steering by keys or controller and nothing else holds
  // it, or when what held it went away (a screen's first button, a dialogue's answer).
  bool defaultFocus = false;

  // The own switch and every group above it.
  [[nodiscard]] bool IsInteractable() const;
  // IsInteractable, and the control is active and enabled: a click would do something.
  [[nodiscard]] bool CanRespond() const;
  [[nodiscard]] RectTransform* rectTransform() const;
  [[nodiscard]] Graphic* TargetGraphic() const;

  // Gives this control the keyboard and controller focus.
  void Select();
  [[nodiscard]] bool IsFocused() const;
  // What the control shows now.
  [[nodiscard]] SelectionState currentSelectionState() const;

 protected:
  friend class UiService;
  // Called by the UI service only when CanRespond().
  virtual void OnPointerDown(glm::vec2 /*canvasPixel*/) {}
  virtual void OnPointerDrag(glm::vec2 /*canvasPixel*/) {}
  virtual void OnPointerClick() {}
  // Enter, Space or the controller's A on the focused control: what a click does.
  virtual void OnSubmit() { OnPointerClick(); }
  // A move key on the focused control, before the focus moves: true when the control used it (a
  // slider takes left and right). `direction` is one of the four unit steps, y up.
  virtual bool OnNavigate(glm::vec2 /*direction*/) { return false; }
  // The press that began on this control has ended, wherever the pointer is now (held controls let
  // go here). Called whether or not the control can still respond.
  virtual void OnPointerUp(glm::vec2 /*canvasPixel*/) {}
};

}  // namespace engine

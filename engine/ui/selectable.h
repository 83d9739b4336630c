#pragma once
// Selectable: the base of the controls that take pointer input (Button, Toggle, Slider). A control
// responds only while it is active and enabled, its own `interactable` is on and every CanvasGroup
// above it allows interaction.

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class RectTransform;

class Selectable : public Component {
 public:
  bool interactable = true;

  // The own switch and every group above it.
  [[nodiscard]] bool IsInteractable() const;
  // IsInteractable, and the control is active and enabled: a click would do something.
  [[nodiscard]] bool CanRespond() const;
  [[nodiscard]] RectTransform* rectTransform() const;

 protected:
  friend class UiService;
  // Called by the UI service only when CanRespond().
  virtual void OnPointerDown(glm::vec2 /*canvasPixel*/) {}
  virtual void OnPointerDrag(glm::vec2 /*canvasPixel*/) {}
  virtual void OnPointerClick() {}
};

}  // namespace engine

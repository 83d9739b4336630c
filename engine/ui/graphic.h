#pragma once
// Graphic: anything on a canvas that draws — a Text or an Image. Only graphics are hit by pointer
// input, and only those with raycastTarget on; the hit then goes to the control on the graphic's
// object or the nearest one above it (a button's label passes its click to the button).

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  [[nodiscard]] RectTransform* rectTransform() const;

  // Fills in what this graphic draws, faded by its groups' `groupAlpha` (rect, source and sorting
  // order are the caller's). Returns false when there is nothing to draw.
  virtual bool BuildDrawItem(UiDrawItem& item, float groupAlpha) const;
};

}  // namespace engine

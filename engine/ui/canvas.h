#pragma once
// Canvas: the root of a UI tree. Its rect covers canvas pixels (0,0) to size(), y up; controls below
// it draw and take pointer input in hierarchy order. Canvases draw by sortingOrder, equal orders in
// creation order; a Canvas below another one's tree is just part of that tree.
//
// Put it on a root object made with GameObject::CreateWith<RectTransform>; the root then covers the
// canvas area with its origin at the canvas's lower-left corner.

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class RectTransform;

class Canvas : public Component {
 public:
  Canvas();  // sized to the screen

  int sortingOrder = 0;  // higher draws above and is hit first

  [[nodiscard]] glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);  // re-lays out the whole tree

  // No Canvas above it in the hierarchy: it is drawn as a tree of its own.
  [[nodiscard]] bool isRootCanvas() const;
  [[nodiscard]] RectTransform* rectTransform() const;

  void Awake() override;

 private:
  glm::vec2 size_;
};

}  // namespace engine

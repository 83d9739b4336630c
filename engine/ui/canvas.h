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

  // A canvas follows the screen's size (re-laid out when the window changes) until SetSize gives it
  // a size of its own; such a canvas is stretched over the screen when drawn, and pointer input is
  // mapped back into its pixels, so a click lands on the same control at any window size.
  [[nodiscard]] glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);  // re-lays out the whole tree
  [[nodiscard]] bool followsScreen() const { return followsScreen_; }
  // Catches up with the screen's size when following it; true when the size changed.
  bool FollowScreen();
  // A point in screen pixels (lower-left origin) in this canvas's pixels.
  [[nodiscard]] glm::vec2 ScreenToCanvas(glm::vec2 screenPixel) const;

  // No Canvas above it in the hierarchy: it is drawn as a tree of its own.
  [[nodiscard]] bool isRootCanvas() const;
  [[nodiscard]] RectTransform* rectTransform() const;

  void Awake() override;

 private:
  void ApplySize(glm::vec2 size);
  glm::vec2 size_;
  bool followsScreen_ = true;
};

}  // namespace engine

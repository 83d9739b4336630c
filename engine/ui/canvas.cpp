/*
 * Sizes a UI tree to the screen or to a fixed size and lays it out again when that size changes.
 * Awake registers the canvas with UiService and runs a first layout. Later changes, fixed or
 * following, pass through ApplySize.
 */
#include "engine/ui/canvas.h"

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"

namespace engine {

Canvas::Canvas() : size_(static_cast<float>(Screen::width), static_cast<float>(Screen::height)) {}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so a canvas never counts as above itself; a disabled one above is
  // skipped.
  for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
    if (const Canvas* above = t->gameObject()->GetComponent<Canvas>(); above != nullptr && above->enabled()) {
      return false;
    }
  }
  return true;
}

void Canvas::SetSize(glm::vec2 size) {
  followsScreen_ = false;
  ApplySize(size);
}

void Canvas::ApplySize(glm::vec2 size) {
  size_ = size;
  if (RectTransform* rt = rectTransform()) rt->Relayout();
}

bool Canvas::FollowScreen() {
  if (!followsScreen_) return false;
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  // A zero screen size keeps the last layout instead of collapsing the tree.
  if (screen == size_ || screen.x <= 0.0f || screen.y <= 0.0f) return false;
  ApplySize(screen);
  return true;
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 screenPixel) const {
  const glm::vec2 screen(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (screen.x <= 0.0f || screen.y <= 0.0f) return screenPixel;
  // With a 1920 × 1080 canvas on a 960 × 540 screen, (480, 270) becomes (960, 540).
  return screenPixel * size_ / screen;
}

void Canvas::Awake() {
  UiService::Get().AddCanvas(this);
  RectTransform* rt = rectTransform();
  if (rt == nullptr) {
    Log::Error("A Canvas needs a RectTransform: " + gameObject()->name);
    return;
  }
  rt->Relayout();
}

}  // namespace engine

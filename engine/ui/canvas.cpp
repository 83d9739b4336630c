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
  for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent()) {
    if (const Canvas* above = t->gameObject()->GetComponent<Canvas>(); above != nullptr && above->enabled()) {
      return false;
    }
  }
  return true;
}

void Canvas::SetSize(glm::vec2 size) {
  size_ = size;
  if (RectTransform* rt = rectTransform()) rt->Relayout();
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

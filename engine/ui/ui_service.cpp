#include "engine/ui/ui_service.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

const char* ToString(PointerPhase phase) {
  switch (phase) {
    case PointerPhase::Down:
      return "Down";
    case PointerPhase::Move:
      return "Move";
    case PointerPhase::Up:
      return "Up";
  }
  return "";
}

UiService& UiService::Get() { return Engine::Current().Service<UiService>(); }

void UiService::AddCanvas(Canvas* canvas) { canvases_.emplace_back(canvas); }

std::vector<Canvas*> UiService::RootCanvases() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& ref : canvases_) {
    Canvas* c = ref.get();
    if (c->isActiveAndEnabled() && c->gameObject()->activeInHierarchy() && c->isRootCanvas()) out.push_back(c);
  }
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->gameObject()->creationOrder() < b->gameObject()->creationOrder();
  });
  return out;
}

template <class Fn>
void UiService::Visit(GameObject& go, const GroupState& above, const Canvas& canvas, Fn& visit) {
  if (!go.IsAlive() || !go.activeInHierarchy()) return;
  const GroupState state = CombineGroups(above, go);
  visit(go, state, canvas);
  const Transform* t = go.transform();
  for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), state, canvas, visit);
}

template <class Fn>
void UiService::Walk(Fn&& visit) {
  for (Canvas* canvas : RootCanvases()) {
    const Transform* parent = canvas->transform()->parent();
    const GroupState above = parent != nullptr ? EffectiveGroupState(*parent->gameObject()) : GroupState{};
    Visit(*canvas->gameObject(), above, *canvas, visit);
  }
}

const std::vector<UiDrawItem>& UiService::DrawList() {
  drawList_.clear();
  Walk([this](GameObject& go, const GroupState& state, const Canvas& canvas) {
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (rt == nullptr || state.alpha <= 0.0f) return;
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    if (graphics.empty()) return;
    const Rect rect = rt->WorldRect();
    for (const Graphic* g : graphics) {
      if (!g->enabled()) continue;
      UiDrawItem item;
      item.rect = rect;
      item.sortingOrder = canvas.sortingOrder;
      item.source = const_cast<Graphic*>(g);
      if (!g->BuildDrawItem(item, state.alpha)) continue;
      if (item.kind == UiDrawKind::Quad && item.color.a <= 0.0f) continue;
      drawList_.push_back(std::move(item));
    }
  });
  return drawList_;
}

GameObject* UiService::RaycastTopmost(glm::vec2 canvasPixel) {
  GameObject* top = nullptr;
  Walk([&](GameObject& go, const GroupState& state, const Canvas&) {
    if (!state.blocksRaycasts) return;
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (rt == nullptr) return;
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    const bool target = std::any_of(graphics.begin(), graphics.end(),
                                    [](const Graphic* g) { return g->enabled() && g->raycastTarget; });
    if (target && rt->ContainsWorldPoint(canvasPixel)) top = &go;  // later in the walk is higher up
  });
  return top;
}

Selectable* UiService::TargetAt(glm::vec2 canvasPixel) {
  GameObject* hit = RaycastTopmost(canvasPixel);
  for (const Transform* t = hit ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

void UiService::PointerDown(glm::vec2 canvasPixel) {
  Selectable* target = TargetAt(canvasPixel);
  pressed_ = target;
  if (target != nullptr && target->CanRespond()) target->OnPointerDown(canvasPixel);
}

void UiService::PointerMove(glm::vec2 canvasPixel) {
  Selectable* pressed = pressed_.get();
  if (pressed != nullptr && pressed->CanRespond()) pressed->OnPointerDrag(canvasPixel);
}

void UiService::PointerUp(glm::vec2 canvasPixel) {
  Selectable* pressed = pressed_.get();
  pressed_.reset();
  if (pressed == nullptr || TargetAt(canvasPixel) != pressed) return;
  if (pressed->CanRespond()) pressed->OnPointerClick();
}

void UiService::Click(glm::vec2 canvasPixel) {
  PointerDown(canvasPixel);
  PointerUp(canvasPixel);
}

void UiService::WindowPointer(PointerPhase phase, glm::vec2 windowPixel, glm::vec2 windowSize) {
  if (windowSize.x <= 0.0f || windowSize.y <= 0.0f) return;
  const glm::vec2 p(windowPixel.x / windowSize.x * static_cast<float>(Screen::width),
                    (1.0f - windowPixel.y / windowSize.y) * static_cast<float>(Screen::height));
  switch (phase) {
    case PointerPhase::Down:
      PointerDown(p);
      break;
    case PointerPhase::Move:
      PointerMove(p);
      break;
    case PointerPhase::Up:
      PointerUp(p);
      break;
  }
}

}  // namespace engine

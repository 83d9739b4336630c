#include "engine/ui/ui_service.h"

#include <algorithm>
#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask_2d.h"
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
void UiService::Visit(GameObject& go, const Branch& above, const Canvas& canvas, Fn& visit) {
  if (!go.IsAlive() || !go.activeInHierarchy()) return;
  Branch branch{CombineGroups(above.groups, go), above.clip};
  visit(go, branch, canvas);
  // A mask clips what lies below it, not its own graphics.
  if (const auto* mask = go.GetComponent<RectMask2D>(); mask != nullptr && mask->enabled()) {
    if (const auto* rt = dynamic_cast<const RectTransform*>(go.transform())) {
      const Rect r = rt->WorldRect();
      if (branch.clip) {
        const glm::vec2 mn = glm::max(branch.clip->min(), r.min());
        const glm::vec2 mx = glm::max(mn, glm::min(branch.clip->max(), r.max()));
        branch.clip = Rect::MinMax(mn, mx);
      } else {
        branch.clip = r;
      }
    }
  }
  const Transform* t = go.transform();
  for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject(), branch, canvas, visit);
}

template <class Fn>
void UiService::Walk(Fn&& visit) {
  FollowScreen();
  for (Canvas* canvas : RootCanvases()) {
    const Transform* parent = canvas->transform()->parent();
    const Branch above{parent != nullptr ? EffectiveGroupState(*parent->gameObject()) : GroupState{}, std::nullopt};
    Visit(*canvas->gameObject(), above, *canvas, visit);
  }
}

void UiService::FollowScreen() {
  std::erase_if(canvases_, [](const Ref<Canvas>& c) { return !c; });
  for (const Ref<Canvas>& ref : canvases_) {
    if (ref->isRootCanvas()) ref->FollowScreen();
  }
}

const std::vector<UiDrawItem>& UiService::DrawList() {
  drawList_.clear();
  Walk([this](GameObject& go, const Branch& branch, const Canvas& canvas) {
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (rt == nullptr || !(branch.groups.alpha > 0.0f)) return;
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    if (graphics.empty()) return;
    if (branch.clip && (branch.clip->width <= 0.0f || branch.clip->height <= 0.0f)) return;
    const Rect rect = rt->WorldRect();
    const std::array<glm::vec2, 4> corners = rt->WorldCorners();
    for (const Graphic* g : graphics) {
      if (!g->enabled()) continue;
      UiDrawItem item;
      item.rect = rect;
      item.corners = corners;
      item.clip = branch.clip;
      item.canvasSize = canvas.size();
      item.sortingOrder = canvas.sortingOrder;
      item.source = const_cast<Graphic*>(g);
      if (!g->BuildDrawItem(item, branch.groups.alpha)) continue;
      if (item.kind == UiDrawKind::Quad && !(item.color.a > 0.0f)) continue;
      drawList_.push_back(std::move(item));
    }
  });
  return drawList_;
}

GameObject* UiService::RaycastTopmost(const PointIn& point) {
  GameObject* top = nullptr;
  Walk([&](GameObject& go, const Branch& branch, const Canvas& canvas) {
    if (!branch.groups.blocksRaycasts) return;
    const auto* rt = dynamic_cast<const RectTransform*>(go.transform());
    if (rt == nullptr) return;
    const std::vector<Graphic*> graphics = go.GetComponents<Graphic>();
    const bool target = std::any_of(graphics.begin(), graphics.end(),
                                    [](const Graphic* g) { return g->enabled() && g->raycastTarget; });
    if (!target) return;
    const glm::vec2 p = point(&canvas);
    if (branch.clip && !branch.clip->Contains(p)) return;
    if (rt->ContainsWorldPoint(p)) top = &go;  // later in the walk is higher up
  });
  return top;
}

GameObject* UiService::RaycastTopmost(glm::vec2 canvasPixel) {
  return RaycastTopmost([canvasPixel](const Canvas*) { return canvasPixel; });
}

Selectable* UiService::TargetAt(const PointIn& point) {
  GameObject* hit = RaycastTopmost(point);
  for (const Transform* t = hit ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
    for (Selectable* s : t->gameObject()->GetComponents<Selectable>()) {
      if (s->isActiveAndEnabled()) return s;
    }
  }
  return nullptr;
}

namespace {
// The root canvas a control draws in, for mapping a pointer into its pixels.
const Canvas* RootCanvasOf(const Component& c) {
  const Canvas* found = nullptr;
  for (const Transform* t = c.transform(); t != nullptr; t = t->parent()) {
    if (const Canvas* canvas = t->gameObject()->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
      found = canvas;
    }
  }
  return found;
}

glm::vec2 PointFor(const std::function<glm::vec2(const Canvas*)>& point, const Component& c) {
  return point(RootCanvasOf(c));
}
}  // namespace

void UiService::Down(const PointIn& point) {
  Selectable* target = TargetAt(point);
  pressed_ = target;
  if (target != nullptr && target->CanRespond()) target->OnPointerDown(PointFor(point, *target));
}

void UiService::Move(const PointIn& point) {
  Selectable* pressed = pressed_.get();
  if (pressed != nullptr && pressed->CanRespond()) pressed->OnPointerDrag(PointFor(point, *pressed));
}

void UiService::Up(const PointIn& point) {
  Selectable* pressed = pressed_.get();
  pressed_.reset();
  if (pressed == nullptr || TargetAt(point) != pressed) return;
  if (pressed->CanRespond()) pressed->OnPointerClick();
}

void UiService::PointerDown(glm::vec2 canvasPixel) {
  Down([canvasPixel](const Canvas*) { return canvasPixel; });
}
void UiService::PointerMove(glm::vec2 canvasPixel) {
  Move([canvasPixel](const Canvas*) { return canvasPixel; });
}
void UiService::PointerUp(glm::vec2 canvasPixel) {
  Up([canvasPixel](const Canvas*) { return canvasPixel; });
}

void UiService::Click(glm::vec2 canvasPixel) {
  PointerDown(canvasPixel);
  PointerUp(canvasPixel);
}

void UiService::WindowPointer(PointerPhase phase, glm::vec2 windowPixel, glm::vec2 windowSize) {
  if (!(windowSize.x > 0.0f) || !(windowSize.y > 0.0f)) return;
  if (!std::isfinite(windowPixel.x) || !std::isfinite(windowPixel.y)) return;
  const glm::vec2 screen(windowPixel.x / windowSize.x * static_cast<float>(Screen::width),
                         (1.0f - windowPixel.y / windowSize.y) * static_cast<float>(Screen::height));
  const PointIn point = [screen](const Canvas* canvas) {
    return canvas != nullptr ? canvas->ScreenToCanvas(screen) : screen;
  };
  switch (phase) {
    case PointerPhase::Down:
      Down(point);
      break;
    case PointerPhase::Move:
      Move(point);
      break;
    case PointerPhase::Up:
      Up(point);
      break;
  }
}

}  // namespace engine

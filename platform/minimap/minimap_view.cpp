/*
 * Draws the map panel and keeps it square in its parent's corner. Each frame the view asks the map
 * for its marks, puts one pooled image on each and hides the rest, then places the hero dot and
 * the nose that shows its heading. The background quad is filled separately, from the same target
 * and radius, so dots and plan share one scale. Awake creates the hero and nose images that
 * LateUpdate moves.
 */
#include "platform/minimap/minimap_view.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"

namespace platform::minimap {
namespace {

constexpr std::int64_t kPlanLookFrames = 60;  // how often a view without a plan looks for one

}  // namespace

void MiniMapView::Awake() {
  raycastTarget = false;  // the map never takes a touch from the controls around it
  hero_ = MakeImage("Hero", 1.2f, heroColour);
  nose_ = MakeImage("Heading", 0.6f, heroColour);
}

float MiniMapView::side() const {
  const engine::RectTransform* rect = rectTransform();
  // The floor of 1 keeps image sizes positive while the panel has no area or no rect.
  return rect != nullptr ? std::max(1.0f, std::min(rect->rect().width, rect->rect().height)) : 1.0f;
}

engine::Image* MiniMapView::MakeImage(const char* name, float scale, glm::vec4 colour) {
  engine::GameObject* go = engine::ui_builder::Element(name, transform(), glm::vec2(0.5f), glm::vec2(0.5f));
  auto* image = go->AddComponent<engine::Image>();
  image->color = colour;
  image->raycastTarget = false;
  auto* rect = static_cast<engine::RectTransform*>(go->transform());
  // Sizes scale with the panel: dotSize 0.05 and scale 1.2 on a 200-unit side give 12 units.
  rect->SetSizeDelta(glm::vec2(dotSize * scale * side()));
  rect->SetAnchoredPosition(glm::vec2(0.0f));
  return image;
}

void MiniMapView::Place(engine::Image* image, glm::vec2 at) {
  // Anchors keep their offsets, so the image keeps its size round the new point.
  static_cast<engine::RectTransform*>(image->transform())->SetAnchors(at, at);
}

glm::vec2 MiniMapView::PanelPoint(const glm::vec3& world) const {
  const MiniMap* m = map.get();
  const engine::Transform* t = m != nullptr ? m->target.get() : nullptr;
  // Written as a negated comparison so that a NaN radius is refused along with zero and negative
  // ones.
  if (t == nullptr || !(m->radius > 0.0f)) return glm::vec2(0.5f);
  const glm::vec3 d = world - t->position();
  // The panel spans twice the radius. With radius 150, a point 75 m east of the target lands at x
  // = 0.5 + 75 / 300 = 0.75.
  return glm::vec2(0.5f) + glm::vec2(d.x, d.z) / (2.0f * m->radius);
}

bool MiniMapView::BuildDrawItem(engine::UiDrawItem& item, float groupAlpha) const {
  Graphic::BuildDrawItem(item, groupAlpha);
  const MapPlan* p = plan.get();
  const MiniMap* m = map.get();
  const engine::Transform* t = m != nullptr ? m->target.get() : nullptr;
  if (p == nullptr || !p->texture || t == nullptr || !(p->worldSize > 0.0f) || !(m->radius > 0.0f)) {
    item.color = glm::vec4(glm::vec3(emptyColour), emptyColour.a * groupAlpha);
    return true;
  }
  // The square of the plan around the target; beyond the plan's edge its border colour repeats.
  const glm::vec3 at = t->position();
  // Example: worldMin -500, worldSize 1000 and a target at x = 0 give centre 0.5. Radius 150 gives
  // half 0.15, so the quad samples from 0.35 over a width of 0.3.
  const glm::vec2 centre = (glm::vec2(at.x, at.z) - p->worldMin) / p->worldSize;
  const float half = m->radius / p->worldSize;
  // A non-finite coordinate leaves the item as the base class built it, without the plan's
  // texture.
  if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(half)) return true;
  item.texture = p->texture;
  item.uv = engine::Rect{centre.x - half, centre.y - half, 2.0f * half, 2.0f * half};
  return true;
}

engine::Image* MiniMapView::Dot(int index) const {
  // Bounded by shown_ rather than the pool's size, so a hidden spare image is not handed out.
  if (index < 0 || index >= shown_) return nullptr;
  return dots_[static_cast<std::size_t>(index)].get();
}

void MiniMapView::LateUpdate() {
  if (!plan && engine::Time::frameCount >= nextPlanLook_) {
    plan = engine::FindObjectOfType<MapPlan>();
    nextPlanLook_ = engine::Time::frameCount + kPlanLookFrames;
  }
  const MiniMap* m = map.get();
  std::vector<MapMark> marks;
  if (m != nullptr) marks = m->VisibleItems();
  // The pool only grows, so a level with many enemies allocates once.
  while (dots_.size() < marks.size()) dots_.emplace_back(MakeImage("Dot", 1.0f, glm::vec4(1.0f)));
  shown_ = 0;
  for (const MapMark& mark : marks) {
    const MapItem* item = mark.item.get();
    if (item == nullptr) continue;
    // shown_ never passes the number of marks, and the pool was grown to at least that, so the
    // index is in range.
    engine::Ref<engine::Image>& slot = dots_[static_cast<std::size_t>(shown_)];
    if (!slot) slot = MakeImage("Dot", 1.0f, glm::vec4(1.0f));  // someone removed it from the panel
    engine::Image* dot = slot.get();
    dot->color = item->colour;
    // The size is set again every frame so that dots follow a resized panel.
    static_cast<engine::RectTransform*>(dot->transform())->SetSizeDelta(glm::vec2(dotSize * side()));
    Place(dot, PanelPoint(item->transform()->position()));
    dot->gameObject()->SetActive(true);
    ++shown_;
  }
  for (std::size_t i = static_cast<std::size_t>(shown_); i < dots_.size(); ++i) {
    if (engine::Image* dot = dots_[i].get()) dot->gameObject()->SetActive(false);
  }
  const bool targeted = m != nullptr && m->target;
  if (engine::Image* h = hero_.get()) {
    h->gameObject()->SetActive(targeted);
    static_cast<engine::RectTransform*>(h->transform())->SetSizeDelta(glm::vec2(1.2f * dotSize * side()));
  }
  if (engine::Image* n = nose_.get()) {
    n->gameObject()->SetActive(targeted);
    if (targeted) {
      static_cast<engine::RectTransform*>(n->transform())->SetSizeDelta(glm::vec2(0.6f * dotSize * side()));
      const float yaw = glm::radians(m->heading());
      // Sine goes to x and cosine to y because heading 0 is up the panel: 0 degrees puts the nose
      // above the centre, 90 degrees to its right.
      Place(n, glm::vec2(0.5f) + glm::vec2(std::sin(yaw), std::cos(yaw)) * (0.9f * dotSize));
    }
  }
}

void MiniMapFrame::LateUpdate() {
  auto* self = dynamic_cast<engine::RectTransform*>(transform());
  const auto* parent = dynamic_cast<const engine::RectTransform*>(transform()->parent());
  if (self == nullptr || parent == nullptr) return;
  const glm::vec2 size = parent->rect().size();
  // The initial -1 size matches no real parent, which forces the first layout. After that, a
  // change to fraction or margin shows only once the parent's size changes.
  if (size == laidOutFor_) return;
  laidOutFor_ = size;
  const float shorter = std::min(size.x, size.y);
  const float side = fraction * shorter, gap = margin * shorter;
  self->SetAnchors(glm::vec2(1.0f), glm::vec2(1.0f));
  // Both anchors sit in the top-right corner, so offsets run negative. In a 1920 x 1080 parent
  // side is 302.4 and gap 21.6, giving corners at -324 and -21.6 on both axes.
  self->SetOffsets(glm::vec2(-gap - side), glm::vec2(-gap));
}

}  // namespace platform::minimap

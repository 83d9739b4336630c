/*
 * Turns anchors and offsets into a size and a localPosition, and turns outside moves of
 * localPosition back into offsets. Setters bring the offsets up to date through Sync, change the
 * layout inputs and call Relayout, which places this element before its children because they read
 * its rect. Getters that depend on the layout Sync too, so a first read may do the first layout.
 * laidOutAt_ links the two views: a localPosition that differs from it counts as a move made
 * through the Transform.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

glm::vec2 RectTransform::offsetMin() const {
  Sync();
  return offsetMin_;
}

glm::vec2 RectTransform::offsetMax() const {
  Sync();
  return offsetMax_;
}

void RectTransform::SetAnchorMin(glm::vec2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(glm::vec2 v) { SetAnchors(anchorMin_, v); }

void RectTransform::SetAnchors(glm::vec2 min, glm::vec2 max) {
  // Pending moves go into the offsets under the old anchors; a first layout, if still due, also
  // runs with them.
  Sync();
  anchorMin_ = min;
  anchorMax_ = max;
  Relayout();
}

void RectTransform::SetOffsetMin(glm::vec2 v) { SetOffsets(v, offsetMax()); }
void RectTransform::SetOffsetMax(glm::vec2 v) { SetOffsets(offsetMin(), v); }

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
  Sync();
  offsetMin_ = min;
  offsetMax_ = max;
  Relayout();
}

void RectTransform::SetPivot(glm::vec2 v) {
  Sync();
  // Offsets are untouched, so the corners stay and only localPosition moves to the new pivot.
  pivot_ = v;
  Relayout();
}

glm::vec2 RectTransform::sizeDelta() const {
  Sync();
  return offsetMax_ - offsetMin_;
}

void RectTransform::SetSizeDelta(glm::vec2 v) {
  const glm::vec2 at = anchoredPosition();
  // At anchoredPosition (0, 0) with pivot 0.5, a size of (200, 100) gives offsets (-100, -50) and
  // (100, 50).
  const glm::vec2 mn = at - v * pivot_;
  SetOffsets(mn, mn + v);
}

glm::vec2 RectTransform::anchoredPosition() const {
  Sync();
  return offsetMin_ + (offsetMax_ - offsetMin_) * pivot_;
}

void RectTransform::SetAnchoredPosition(glm::vec2 v) {
  const glm::vec2 shift = v - anchoredPosition();
  SetOffsets(offsetMin_ + shift, offsetMax_ + shift);
}

void RectTransform::Stretch() {
  Sync();
  anchorMin_ = glm::vec2(0.0f);
  anchorMax_ = glm::vec2(1.0f);
  offsetMin_ = glm::vec2(0.0f);
  offsetMax_ = glm::vec2(0.0f);
  Relayout();
}

Rect RectTransform::rect() const {
  Sync();
  return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y};
}

Rect RectTransform::WorldRect() const {
  const Rect r = rect();
  const glm::vec3 corners[4] = {TransformPoint({r.xMin(), r.yMin(), 0.0f}), TransformPoint({r.xMax(), r.yMin(), 0.0f}),
                                TransformPoint({r.xMin(), r.yMax(), 0.0f}), TransformPoint({r.xMax(), r.yMax(), 0.0f})};
  glm::vec2 mn(corners[0]), mx(corners[0]);
  for (const glm::vec3& c : corners) {
    mn = glm::min(mn, glm::vec2(c));
    mx = glm::max(mx, glm::vec2(c));
  }
  return Rect::MinMax(mn, mx);
}

std::array<glm::vec2, 4> RectTransform::WorldCorners() const {
  const Rect r = rect();
  return {glm::vec2(TransformPoint({r.xMin(), r.yMin(), 0.0f})), glm::vec2(TransformPoint({r.xMax(), r.yMin(), 0.0f})),
          glm::vec2(TransformPoint({r.xMax(), r.yMax(), 0.0f})), glm::vec2(TransformPoint({r.xMin(), r.yMax(), 0.0f}))};
}

bool RectTransform::ContainsWorldPoint(glm::vec2 canvasPixel) const {
  const std::array<glm::vec2, 4> c = WorldCorners();
  // Axis-aligned (the usual case): the plain test, exact on shared borders.
  if (c[0].y == c[1].y && c[0].x == c[3].x) return WorldRect().Contains(canvasPixel);
  // Turned: inside when on the inner side of all four edges, whichever way round they run.
  float sign = 0.0f;
  for (int i = 0; i < 4; ++i) {
    const glm::vec2 a = c[static_cast<std::size_t>(i)];
    const glm::vec2 b = c[static_cast<std::size_t>((i + 1) % 4)];
    const float cross = (b.x - a.x) * (canvasPixel.y - a.y) - (b.y - a.y) * (canvasPixel.x - a.x);
    // A point on an edge's line favours neither side, so the other edges decide.
    if (cross == 0.0f) continue;
    if (sign == 0.0f) sign = cross;
    if ((cross > 0.0f) != (sign > 0.0f)) return false;
  }
  return true;
}

void RectTransform::Relayout() {
  LayoutSelf();
  RelayoutChildren();
}

Rect RectTransform::ParentRect() const {
  // rect() is relative to the parent's pivot, which makes localPosition relative to it too.
  if (const auto* p = dynamic_cast<const RectTransform*>(parent())) return p->rect();
  glm::vec2 size(static_cast<float>(Screen::width), static_cast<float>(Screen::height));
  if (gameObject() != nullptr) {
    if (const Canvas* canvas = gameObject()->GetComponent<Canvas>()) size = canvas->size();
  }
  return {0.0f, 0.0f, size.x, size.y};
}

void RectTransform::Sync() const {
  if (!laidOut_) {
    const_cast<RectTransform*>(this)->LayoutSelf();
    return;
  }
  const glm::vec2 now(localPosition());
  if (now == laidOutAt_) return;
  const glm::vec2 moved = now - laidOutAt_;
  // Both offsets shift alike, so size_ stays valid: a move from x 10 to 15 adds 5 to each.
  offsetMin_ += moved;
  offsetMax_ += moved;
  laidOutAt_ = now;
}

bool RectTransform::isCanvasRoot() const {
  return dynamic_cast<const RectTransform*>(parent()) == nullptr && gameObject() != nullptr &&
         gameObject()->GetComponent<Canvas>() != nullptr;
}

void RectTransform::LayoutSelf() {
  const bool first = !laidOut_;
  // Without this a pending move would be overwritten by SetLocalPosition below.
  if (!first) Sync();
  laidOut_ = true;  // before reading the parent, which never reads back down
  const bool canvasRoot = isCanvasRoot();
  if (canvasRoot) {
    // Pinned to the canvas area with the pivot at the lower-left, so the root sits at its untouched
    // origin and canvas pixels are world units below it from the start.
    anchorMin_ = glm::vec2(0.0f);
    anchorMax_ = glm::vec2(1.0f);
    offsetMin_ = offsetMax_ = pivot_ = glm::vec2(0.0f);
  }
  const Rect p = ParentRect();
  // Defaults in an 800 × 600 parent with pivot 0.5: x runs from -400 + 0.5 × 800 - 50 = -50 to 50,
  // so the pivot lands at 0.
  const glm::vec2 mn = p.min() + anchorMin_ * p.size() + offsetMin_;
  const glm::vec2 mx = p.min() + anchorMax_ * p.size() + offsetMax_;
  size_ = mx - mn;
  glm::vec2 at = mn + pivot_ * size_;
  const glm::vec2 placed(localPosition());
  // A place of exactly zero reads as never placed. Placed at x 30 where the layout gives 0,
  // default offsets become -20 and 80.
  if (first && !canvasRoot && placed != glm::vec2(0.0f)) {
    // Placed through the Transform before the layout was ever read: that place wins.
    offsetMin_ += placed - at;
    offsetMax_ += placed - at;
    at = placed;
  }
  SetLocalPosition({at.x, at.y, localPosition().z});
  laidOutAt_ = at;
}

void RectTransform::RelayoutChildren() {
  for (int i = 0; i < childCount(); ++i) {
    Transform* child = GetChild(i);
    // Children with a plain Transform are passed over, along with the rects below them.
    if (auto* rt = dynamic_cast<RectTransform*>(child)) rt->Relayout();
  }
}

void RectTransform::OnParentChanged(bool worldPositionStays) {
  if (!worldPositionStays || !laidOut_) {
    Relayout();
    return;
  }
  // Transform kept the pivot's world place; keep the size too and re-express both as offsets.
  const Rect p = ParentRect();
  const glm::vec2 at(localPosition());
  const glm::vec2 mn = at - pivot_ * size_;
  // With at.x 450, width 100, pivot 0.5 and centre anchors in a parent from 0 to 800, mn.x is 400
  // and the x offsets become 0 and 100.
  offsetMin_ = mn - (p.min() + anchorMin_ * p.size());
  offsetMax_ = mn + size_ - (p.min() + anchorMax_ * p.size());
  // Marks the new place as already taken in; otherwise the next Sync would add the change of
  // localPosition on top.
  laidOutAt_ = at;
  RelayoutChildren();
}

}  // namespace engine

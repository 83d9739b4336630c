#pragma once
// RectTransform: the transform of a UI element. Its rect is laid out inside the parent's rect by
// anchors (fractions of the parent rect) and offsets (pixels from those anchor points):
//
//   lower-left  = parent's lower-left + anchorMin × parent size + offsetMin
//   upper-right = parent's lower-left + anchorMax × parent size + offsetMax
//
// The Transform's localPosition is the pivot's place relative to the parent's pivot, so position()
// of a UI element is its pivot in canvas pixels (origin at the canvas's lower-left, y up). The two
// views stay in step: the layout setters below move localPosition (and re-lay out the children at
// once), and moving the element through the Transform (SetPosition, SetLocalPosition, Translate) shifts
// its offsets, picked up by the next call on the RectTransform.
//
// A rect whose parent is not a RectTransform is laid out in the rectangle from (0,0) to the screen
// size. A canvas root (such a rect with a Canvas) always covers (0,0) to the canvas size, with its
// pivot at the lower-left, whatever its own layout says.
//
// New elements start as a 100 × 100 rect centred on the parent's centre; one placed through the
// Transform before its layout was ever read keeps that place and takes its offsets from it.

#include <array>

#include <glm/glm.hpp>

#include "engine/image/rect.h"
#include "engine/transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  [[nodiscard]] glm::vec2 anchorMin() const { return anchorMin_; }
  [[nodiscard]] glm::vec2 anchorMax() const { return anchorMax_; }
  [[nodiscard]] glm::vec2 offsetMin() const;                // lower-left corner, pixels from the anchorMin point
  [[nodiscard]] glm::vec2 offsetMax() const;                // upper-right corner, pixels from the anchorMax point
  [[nodiscard]] glm::vec2 pivot() const { return pivot_; }  // 0–1 of the own rect
  void SetAnchorMin(glm::vec2 v);                           // offsets are kept, so the rect follows the anchor
  void SetAnchorMax(glm::vec2 v);
  void SetAnchors(glm::vec2 min, glm::vec2 max);
  void SetOffsetMin(glm::vec2 v);
  void SetOffsetMax(glm::vec2 v);
  void SetOffsets(glm::vec2 min, glm::vec2 max);
  void SetPivot(glm::vec2 v);  // the rect stays where it is; the pivot moves inside it

  // Derived: the size beyond the anchors' span, and the pivot's place relative to the anchors.
  [[nodiscard]] glm::vec2 sizeDelta() const;
  void SetSizeDelta(glm::vec2 v);  // keeps anchoredPosition
  [[nodiscard]] glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 v);  // keeps the size

  // Fills the parent: anchors 0 and 1, offsets 0.
  void Stretch();

  [[nodiscard]] Rect rect() const;       // the own rect, relative to the pivot (local space)
  [[nodiscard]] Rect WorldRect() const;  // in canvas pixels (bounds of the transformed corners)
  // Canvas-pixel corners: lower-left, lower-right, upper-right, upper-left of the own rect.
  [[nodiscard]] std::array<glm::vec2, 4> WorldCorners() const;
  // Inside the rect as it is turned, not just inside its bounds.
  [[nodiscard]] bool ContainsWorldPoint(glm::vec2 canvasPixel) const;

  // Lays this element and everything below it out again; the UI does this itself whenever a layout
  // input changes, so callers only need it after changing a Canvas's size by hand.
  void Relayout();

 protected:
  // With worldPositionStays the on-screen rect is kept and the offsets are worked out anew for the
  // new parent; without, the offsets are kept and the rect moves with the new parent's layout.
  void OnParentChanged(bool worldPositionStays) override;

 private:
  [[nodiscard]] bool isCanvasRoot() const;
  [[nodiscard]] Rect ParentRect() const;  // the parent's rect in the parent's local space
  void Sync() const;                      // takes in moves made through the Transform
  void LayoutSelf();
  void RelayoutChildren();

  glm::vec2 anchorMin_{0.5f};
  glm::vec2 anchorMax_{0.5f};
  glm::vec2 pivot_{0.5f};
  mutable glm::vec2 offsetMin_{-50.0f};
  mutable glm::vec2 offsetMax_{50.0f};
  mutable glm::vec2 size_{100.0f};     // own rect size as last laid out
  mutable glm::vec2 laidOutAt_{0.0f};  // localPosition.xy as last laid out
  mutable bool laidOut_ = false;
};

}  // namespace engine

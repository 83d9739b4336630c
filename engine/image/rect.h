#pragma once
// An axis-aligned rectangle: x/y is the lower-left corner (UI space grows up and to the right), in
// pixels unless a caller says otherwise (sprite UVs use the same type, normalised to 0–1).

#include <glm/glm.hpp>

namespace engine {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  [[nodiscard]] float xMin() const { return x; }
  [[nodiscard]] float yMin() const { return y; }
  [[nodiscard]] float xMax() const { return x + width; }
  [[nodiscard]] float yMax() const { return y + height; }
  [[nodiscard]] glm::vec2 min() const { return {x, y}; }
  [[nodiscard]] glm::vec2 max() const { return {x + width, y + height}; }
  [[nodiscard]] glm::vec2 size() const { return {width, height}; }
  [[nodiscard]] glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on a shared border is taken by whichever control is on top.
  [[nodiscard]] bool Contains(const glm::vec2& p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }

  static Rect MinMax(const glm::vec2& mn, const glm::vec2& mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine

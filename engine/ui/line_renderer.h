#pragma once
// LineRenderer: a strip through a list of points in the 3D view (the grappling-hook rope). Points are
// in world space, or in the object's own space when useWorldSpace is off; the width runs from
// startWidth at the first point to endWidth at the last.

#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

class LineRenderer : public Component {
 public:
  float startWidth = 1.0f;
  float endWidth = 1.0f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool useWorldSpace = true;

  [[nodiscard]] int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);                        // new points start at the origin; negative counts as 0
  void SetPosition(int index, const glm::vec3& position);  // out of range logs an error
  [[nodiscard]] glm::vec3 GetPosition(int index) const;    // out of range logs an error, gives zero
  void SetPositions(const std::vector<glm::vec3>& positions);
  [[nodiscard]] const std::vector<glm::vec3>& positions() const { return positions_; }

  void SetColor(const glm::vec4& color) { startColor = endColor = color; }
  void SetWidth(float width) { startWidth = endWidth = width; }

  // The points in world space, for the renderer.
  [[nodiscard]] std::vector<glm::vec3> WorldPositions() const;

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace engine

/*
 * Stores a line's points and hands them out in world space. SetPositionCount or SetPositions sets
 * the length; SetPosition only overwrites existing points.
 */
#include "engine/ui/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "engine/transform.h"

namespace engine {

// max comes before the cast, as -1 would turn into a huge unsigned size.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<std::size_t>(std::max(count, 0))); }

void LineRenderer::SetPosition(int index, const glm::vec3& position) {
  // With 3 points the valid indices are 0 to 2.
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition index out of bounds: " + std::to_string(index));
    return;
  }
  positions_[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.GetPosition index out of bounds: " + std::to_string(index));
    return glm::vec3(0.0f);
  }
  return positions_[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<glm::vec3>& positions) { positions_ = positions; }

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<glm::vec3> out;
  out.reserve(positions_.size());
  // Transformed anew on each call, so the result follows the object as it moves.
  for (const glm::vec3& p : positions_) out.push_back(transform()->TransformPoint(p));
  return out;
}

}  // namespace engine

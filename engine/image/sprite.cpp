/*
 * Builds sprites over a shared texture and converts their pixel rectangles into texture fractions.
 */
#include "engine/image/sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, std::optional<Rect> part) {
  if (!texture) return nullptr;
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  Rect r{0.0f, 0.0f, w, h};
  if (part) {
    const glm::vec2 mn = glm::clamp(part->min(), glm::vec2(0.0f), glm::vec2(w, h));
    // Using mn as the lower bound keeps the size from going negative. On a 100-wide texture, x 80
    // with width 50 is cut to 80–100, width 20.
    const glm::vec2 mx = glm::clamp(part->max(), mn, glm::vec2(w, h));
    r = Rect::MinMax(mn, mx);
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::move(texture);
  sprite->rect = r;
  return sprite;
}

Rect Sprite::uv() const {
  // The full range stands in where dividing by the size would be impossible.
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0.0f, 0.0f, 1.0f, 1.0f};
  const auto w = static_cast<float>(texture->width());
  const auto h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

}  // namespace engine

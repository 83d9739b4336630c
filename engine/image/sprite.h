#pragma once
// A sprite: the part of a texture an Image shows. `rect` is in texture pixels with y measured from
// the texture's bottom edge, like the UI's own rects.

#include <memory>
#include <optional>

#include "engine/image/rect.h"
#include "engine/image/texture.h"

namespace engine {

struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect rect;

  // The whole texture, or the given part of it (clipped to the texture). Null for a null texture.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, std::optional<Rect> part = std::nullopt);

  // `rect` as fractions of the texture size, for the renderer's texture coordinates.
  [[nodiscard]] Rect uv() const;
};

}  // namespace engine

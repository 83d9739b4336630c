/*
 * Stores RGBA8 pixels in one vector, row by row, and keeps its length equal to width × height × 4,
 * which the pixel accessors rely on.
 */
#include "engine/image/texture.h"

#include <cstddef>

namespace engine {

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba) {
  // On a mismatch the members keep their defaults, giving a 0 × 0 texture.
  if (width <= 0 || height <= 0 ||
      rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
    return;
  }
  width_ = width;
  height_ = height;
  pixels_ = std::move(rgba);
}

Texture::~Texture() {
  // Runs while the members still exist, so the hook can read glId.
  if (releaseHook != nullptr) releaseHook(this);
}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  // glId is left out: each texture keeps its own GL name.
  width_ = other.width_;
  height_ = other.height_;
  pixels_ = other.pixels_;
  Apply();  // different pixels under the same name: upload again
  return *this;
}

std::shared_ptr<Texture> Texture::Solid(int width, int height, glm::u8vec4 color) {
  if (width <= 0 || height <= 0) return std::make_shared<Texture>(0, 0, std::vector<std::uint8_t>{});
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = color.r;
    px[i + 1] = color.g;
    px[i + 2] = color.b;
    px[i + 3] = color.a;
  }
  return std::make_shared<Texture>(width, height, std::move(px));
}

glm::u8vec4 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::u8vec4(0);
  // In a texture 10 wide, pixel (3, 2) starts at byte (2 × 10 + 3) × 4 = 92.
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture::SetPixel(int x, int y, glm::u8vec4 color) {
  // Writing does not raise the revision; call Apply() after a batch of writes so the renderer
  // uploads them.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const std::size_t i =
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
  pixels_[i] = color.r;
  pixels_[i + 1] = color.g;
  pixels_[i + 2] = color.b;
  pixels_[i + 3] = color.a;
}

}  // namespace engine

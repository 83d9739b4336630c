#pragma once
// A picture in memory: RGBA8 pixels, row 0 at the top (the order image files and decoders use).
// The renderer uploads it on first use and keeps the GL name in `glId`; a texture whose pixels are
// rewritten (video frames) calls Apply() so the renderer knows to upload again.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Texture {
 public:
  // `rgba` must hold width × height × 4 bytes; anything else gives an empty 0 × 0 texture.
  Texture(int width, int height, std::vector<std::uint8_t> rgba);
  ~Texture();
  // A copy has pixels of its own and is uploaded on its own.
  Texture(const Texture& other) : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}
  Texture& operator=(const Texture& other);
  // A texture of one colour, for placeholders and tests.
  static std::shared_ptr<Texture> Solid(int width, int height, glm::u8vec4 color);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  [[nodiscard]] std::vector<std::uint8_t>& pixels() { return pixels_; }

  [[nodiscard]] glm::u8vec4 GetPixel(int x, int y) const;  // (0,0) is the top-left pixel; outside reads as 0
  void SetPixel(int x, int y, glm::u8vec4 color);          // outside is ignored

  // Marks the pixels as changed since the last upload.
  void Apply() { ++revision_; }
  [[nodiscard]] std::uint64_t revision() const { return revision_; }

  std::optional<unsigned> glId;  // set by the renderer once uploaded

  // Called as a texture goes, so the renderer can free its GL texture (null without a renderer).
  static inline void (*releaseHook)(const Texture*) = nullptr;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine

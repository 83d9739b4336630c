#pragma once
// Reading and writing pictures. PNG and JPG files (house-ad media, icons) decode into RGBA8 textures;
// PNG is also written, for screenshots.
//
// Decoding takes outside input, so it never trusts it: anything that is not a PNG or JPG by its
// signature is refused, and the size in the header is checked before a single pixel is allocated.
// The area is capped as well as each side: a JPEG of a few hundred bytes can declare 16384 × 16384
// and would decode (as grey) into gigabytes.
// Every failure logs "Image could not be decoded: " + the reason and returns null.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/image/sprite.h"
#include "engine/image/texture.h"

namespace engine {

constexpr int kMaxImageSide = 16384;                                 // larger sides are refused before decoding
constexpr std::int64_t kMaxImagePixels = std::int64_t{4096} * 4096;  // and so are larger areas (64 MB as RGBA)

[[nodiscard]] std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes);
[[nodiscard]] std::shared_ptr<Texture> DecodeImage(std::string_view bytes);
[[nodiscard]] std::shared_ptr<Texture> LoadImageFile(const std::string& path);

// PNG bytes of the texture; empty (and an error logged) when it cannot be encoded.
[[nodiscard]] std::vector<std::uint8_t> EncodePng(const Texture& texture);
// Writes the texture as a PNG file (through a temporary file, so a failed write keeps the old one).
bool SavePng(const std::string& path, const Texture& texture);

}  // namespace engine

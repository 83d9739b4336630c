/*
 * Decodes PNG and JPEG bytes into RGBA textures and encodes textures back to PNG, using stb for
 * both. The file and string_view entry points end in the span overload of DecodeImage, which
 * checks signature, header and size before it decodes. Failures are logged where they are found
 * and come back as null, an empty vector or false.
 */
#include "engine/image/image.h"

#include <climits>
#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace {

std::shared_ptr<Texture> DecodeFailed(std::string_view reason) {
  Log::Error("Image could not be decoded: " + std::string(reason));
  return nullptr;
}

bool IsPng(std::span<const std::uint8_t> b) {
  static constexpr std::uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, or memcmp would read past a short buffer.
  return b.size() >= sizeof(kSig) && std::memcmp(b.data(), kSig, sizeof(kSig)) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

std::string StbReason() {
  const char* reason = stbi_failure_reason();
  return reason != nullptr ? reason : "unknown error";
}

}  // namespace

std::shared_ptr<Texture> DecodeImage(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return DecodeFailed("no data");
  // stb takes the length as an int, so a larger size would not survive the cast below.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return DecodeFailed("data too large");
  // stb reads a dozen other formats; downloaded media only ever needs these two, and the rarer
  // decoders are not worth exposing to outside bytes.
  if (!IsPng(bytes) && !IsJpeg(bytes)) return DecodeFailed("unsupported format");

  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // Reads the header without decoding pixels, so the limits below apply before the large
  // allocation.
  if (stbi_info_from_memory(bytes.data(), len, &w, &h, &comp) == 0) return DecodeFailed(StbReason());
  // 8192 × 4096 passes the side limit but its 33,554,432 pixels exceed the area limit of
  // 16,777,216; 4096 × 4096 just fits.
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
      static_cast<std::int64_t>(w) * h > kMaxImagePixels) {
    return DecodeFailed("image too large");
  }

  // Overrides a flip setting left on this thread by other code, keeping row 0 at the top.
  stbi_set_flip_vertically_on_load_thread(0);
  // The final 4 forces RGBA output; comp still receives the file's own channel count, so the size
  // below uses 4 instead.
  stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &comp, 4);
  if (data == nullptr) return DecodeFailed(StbReason());
  const std::size_t size = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  std::vector<std::uint8_t> pixels(data, data + size);
  stbi_image_free(data);
  return std::make_shared<Texture>(w, h, std::move(pixels));
}

std::shared_ptr<Texture> DecodeImage(std::string_view bytes) {
  return DecodeImage(std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::shared_ptr<Texture> LoadImageFile(const std::string& path) {
  const auto bytes = Files::ReadAllBytes(path);
  if (!bytes) return DecodeFailed("cannot read " + path);
  return DecodeImage(std::span<const std::uint8_t>(*bytes));
}

std::vector<std::uint8_t> EncodePng(const Texture& texture) {
  std::vector<std::uint8_t> out;
  if (texture.width() <= 0 || texture.height() <= 0) {
    Log::Error("Image could not be encoded: empty texture");
    return out;
  }
  // stb hands over the output in chunks, with the context pointer leading back to out.
  auto append = [](void* context, void* data, int size) {
    auto* sink = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* p = static_cast<const std::uint8_t*>(data);
    sink->insert(sink->end(), p, p + size);
  };
  if (stbi_write_png_to_func(append, &out, texture.width(), texture.height(), 4, texture.pixels().data(),
                             texture.width() * 4) == 0) {
    Log::Error("Image could not be encoded: PNG writer failed");
    out.clear();
  }
  return out;
}

bool SavePng(const std::string& path, const Texture& texture) {
  // EncodePng has already logged the reason when this is empty.
  const std::vector<std::uint8_t> png = EncodePng(texture);
  if (png.empty()) return false;
  std::string error;
  if (!Files::WriteAllBytesAtomic(path, png, &error)) {
    Log::Error("Image could not be saved: " + path + ": " + error);
    return false;
  }
  return true;
}

}  // namespace engine

/*
 * Checks that images decode to four-channel textures, that PNG saving keeps pixels exact, and that
 * bad input is refused. The tests write images into the fixture's data directory with stb's writer
 * or SavePng, then read them back as bytes through DecodeImage or by path through LoadImageFile.
 * Damaged inputs come from a good PNG or JPEG that is cut short or has the size in its header
 * overwritten. A refusal must give both a null texture and a line in the captured log.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "engine/files.h"
#include "engine/image/image.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

// Six different pixels, alpha included, in file order (top row first).
const std::vector<std::uint8_t> kPixels = {
    255, 0,  0,  255, /**/ 0,  255, 0,  128, /**/ 0,   0,   255, 0,
    10,  20, 30, 40,  /**/ 50, 60,  70, 80,  /**/ 255, 255, 255, 255,
};

class ImageTest : public testing_support::EngineTest {
 protected:
  [[nodiscard]] std::string PathOf(const std::string& name) const { return dataDir() + "/" + name; }

  // Writes kPixels as a 3 by 2 PNG and returns the bytes of the file. GoogleTest's ASSERT macros
  // need a void function, so a failed write is only recorded and the caller carries on, perhaps
  // with an empty vector.
  [[nodiscard]] std::vector<std::uint8_t> ReferencePng() const {
    const std::string path = PathOf("reference.png");
    // The last argument is the row stride in bytes: 3 pixels of 4 channels make 12, with no
    // padding.
    EXPECT_NE(stbi_write_png(path.c_str(), 3, 2, 4, kPixels.data(), 3 * 4), 0);
    return Files::ReadAllBytes(path).value_or(std::vector<std::uint8_t>{});
  }
};

TEST_F(ImageTest, ImagePngDecodesToItsSizeAndExactPixels) {
  // The span covers a temporary vector that dies at the end of this statement, so it is good for
  // the call only.
  const auto texture = DecodeImage(std::span<const std::uint8_t>(ReferencePng()));
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(texture->pixels(), kPixels);
  // Column 1 of row 0 is the half-transparent green pixel. Swapped arguments would give 10, 20,
  // 30, 40 instead.
  EXPECT_EQ(texture->GetPixel(1, 0), glm::u8vec4(0, 255, 0, 128));
  EXPECT_FALSE(texture->glId.has_value());
}

TEST_F(ImageTest, ImageSavedPngReadsBackIdentically) {
  const Texture original(3, 2, kPixels);
  ASSERT_TRUE(SavePng(PathOf("shot.png"), original));
  const auto back = LoadImageFile(PathOf("shot.png"));
  ASSERT_TRUE(back);
  // The blue pixel has alpha 0, so exact equality also shows that saving does not clear the colour
  // of transparent pixels.
  EXPECT_EQ(back->pixels(), kPixels);
}

TEST_F(ImageTest, ImageJpgDecodesToItsSizeAsFourChannels) {
  const int w = 16, h = 8;
  std::vector<std::uint8_t> rgb;
  for (int i = 0; i < w * h; ++i) rgb.insert(rgb.end(), {200, 100, 50});
  const std::string path = PathOf("photo.jpg");
  ASSERT_NE(stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 95), 0);

  const auto texture = LoadImageFile(path);
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), w);
  EXPECT_EQ(texture->height(), h);
  ASSERT_EQ(texture->pixels().size(), static_cast<std::size_t>(w * h * 4));
  // JPEG is lossy, so a flat picture is compared within 4 steps per channel. It has no alpha
  // either, and the fourth channel is filled with 255.
  const glm::u8vec4 p = texture->GetPixel(7, 3);
  EXPECT_NEAR(p.r, 200, 4);
  EXPECT_NEAR(p.g, 100, 4);
  EXPECT_NEAR(p.b, 50, 4);
  EXPECT_EQ(p.a, 255);
}

// Works on its own copy of the PNG, which must hold at least 24 bytes. Both numbers are stored
// high byte first: 8192 is 0x2000 and becomes 0, 0, 0x20, 0.
std::vector<std::uint8_t> WithSize(std::vector<std::uint8_t> png, std::uint32_t width, std::uint32_t height) {
  // The IHDR width and height sit right after the 8-byte signature, the chunk length and "IHDR".
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return png;
}

// A small real JPEG whose frame header claims another size: stb decodes the missing scan data as
// grey, so without a check it really builds a picture that large.
std::vector<std::uint8_t> JpegClaiming(const std::string& path, std::uint16_t width, std::uint16_t height) {
  const std::vector<std::uint8_t> rgb(std::size_t{16} * 16 * 3, 90);
  EXPECT_NE(stbi_write_jpg(path.c_str(), 16, 16, 3, rgb.data(), 90), 0);
  std::vector<std::uint8_t> jpg = Files::ReadAllBytes(path).value_or(std::vector<std::uint8_t>{});
  // The last byte patched is i + 8, so this bound keeps the writes inside the buffer. An empty
  // file skips the loop and ends in the failure below.
  for (std::size_t i = 0; i + 8 < jpg.size(); ++i) {
    if (jpg[i] != 0xFF || jpg[i + 1] != 0xC0) continue;  // baseline frame: length, precision, height, width
    jpg[i + 5] = static_cast<std::uint8_t>(height >> 8);
    jpg[i + 6] = static_cast<std::uint8_t>(height & 0xFF);
    jpg[i + 7] = static_cast<std::uint8_t>(width >> 8);
    jpg[i + 8] = static_cast<std::uint8_t>(width & 0xFF);
    return jpg;
  }
  ADD_FAILURE() << "no baseline frame header in the written JPEG";
  return jpg;
}

TEST_F(ImageTest, ImageBadBytesGiveNullAndTheErrorLine) {
  const std::vector<std::uint8_t> png = ReferencePng();
  // The cases cut 40 bytes from this PNG and patch bytes 16 to 23, so a short file has to stop the
  // test here.
  ASSERT_GT(png.size(), 40u);
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string line;  // empty: the decoder's own reason, whatever it is
  };
  const std::vector<Case> cases = {
      {"empty", {}, "Image could not be decoded: no data"},
      {"garbage",
       {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
       "Image could not be decoded: unsupported format"},
      {"bitmap",
       {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0},
       "Image could not be decoded: unsupported format"},
      {"truncated png", std::vector<std::uint8_t>(png.begin(), png.begin() + 40), ""},
      {"png header only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8), ""},
      {"jpeg start only", {0xFF, 0xD8, 0xFF, 0xE0, 0x00}, ""},
      {"absurd width", WithSize(png, kMaxImageSide + 1, 2), "Image could not be decoded: image too large"},
      {"sides allowed, area too large", WithSize(png, 8192, 8192), "Image could not be decoded: image too large"},
      {"tiny jpeg claiming a huge picture", JpegClaiming(PathOf("bomb.jpg"), 16384, 16384),
       "Image could not be decoded: image too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, lines from the case before would be counted and the checks for exactly one
    // line would fail.
    Log::ClearCaptured();
    EXPECT_EQ(DecodeImage(std::span<const std::uint8_t>(c.bytes)), nullptr);
    if (c.line.empty()) {
      EXPECT_EQ(Log::CountContaining("Image could not be decoded: "), 1u);
    } else {
      EXPECT_EQ(LogCount(c.line), 1u);
    }
  }
}

TEST_F(ImageTest, ImageMissingFileGivesNullAndTheErrorLine) {
  EXPECT_EQ(LoadImageFile(PathOf("absent.png")), nullptr);
  EXPECT_TRUE(LogHas("Image could not be decoded: "));
}

}  // namespace

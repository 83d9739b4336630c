#pragma once
// The UI's font: DejaVu Sans from resources/Fonts/, opened through SDL2_ttf once per size. Layout
// (line breaks, alignment, best fit) and the renderer's glyph atlas read the same metrics from here,
// so text is measured exactly as it is drawn. Kerning is off for the same reason: a run is drawn
// glyph by glyph, advancing by each glyph's advance.
//
// Without the font file the metrics fall back to fixed proportions (one error line, once), so
// layout still works headless; nothing is drawn.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

constexpr int kMinFontSize = 1;
constexpr int kMaxFontSize = 300;

// A glyph's coverage, white text in the alpha channel, as the renderer copies it into its atlas.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int left = 0;                     // from the pen position to the bitmap's left edge
  int top = 0;                      // from the baseline up to the bitmap's top edge
  std::vector<std::uint8_t> alpha;  // width × height, row 0 at the top
};

class Font {
 public:
  static Font& Default();
  ~Font();

  [[nodiscard]] bool loaded() const { return loaded_; }
  [[nodiscard]] float Advance(char32_t codepoint, int size);
  [[nodiscard]] float LineHeight(int size);  // baseline to baseline
  [[nodiscard]] float Ascent(int size);      // baseline up to the top of the tallest glyphs
  [[nodiscard]] float MeasureWidth(std::string_view utf8, int size);
  [[nodiscard]] std::optional<GlyphBitmap> Rasterize(char32_t codepoint, int size);

 private:
  Font();
  struct Face;
  Face* FaceFor(int size);

  bool loaded_ = false;
  std::string path_;
  std::unordered_map<int, std::unique_ptr<Face>> faces_;
};

// Decodes one code point at `i` and moves past it; bytes that are not UTF-8 give U+FFFD.
char32_t NextCodepoint(std::string_view text, std::size_t& i);

}  // namespace engine

/*
 * Measures and rasterizes glyphs from one font file, keeping a Face per size that is opened on
 * first use. Metrics and bitmaps both get their face from FaceFor, so they agree on size clamping
 * and on failure. Strings are decoded by NextCodepoint and measured as the sum of their advances.
 * Measuring can add to the caches, which is why those methods are not const.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_ttf.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

struct Font::Face {
  TTF_Font* font = nullptr;
  float lineHeight = 0.0f;
  float ascent = 0.0f;
  std::unordered_map<char32_t, float> advances;
  ~Face() {
    if (font != nullptr) TTF_CloseFont(font);
  }
};

Font& Font::Default() {
  static Font font;
  return font;
}

Font::Font() {
  path_ = Resources::Root() + "/Fonts/DejaVuSans.ttf";
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("The font system could not start: ") + TTF_GetError());
    return;
  }
  // Probing one size here settles whether the file is usable; loaded_ must still be false during
  // the call for FaceFor to log a failure.
  loaded_ = FaceFor(16) != nullptr;
}

Font::~Font() { faces_.clear(); }

Font::Face* Font::FaceFor(int size) {
  size = std::clamp(size, kMinFontSize, kMaxFontSize);
  auto it = faces_.find(size);
  if (it != faces_.end()) return it->second.get();
  // After a failed probe the map holds a null entry, so other sizes give up here without trying
  // the file again.
  if (!loaded_ && !faces_.empty()) return nullptr;
  auto face = std::make_unique<Face>();
  face->font = TTF_OpenFont(path_.c_str(), size);
  if (face->font == nullptr) {
    if (faces_.empty() && !loaded_) Log::Error("The UI font could not be loaded: " + path_ + ": " + TTF_GetError());
    faces_.emplace(size, nullptr);
    return nullptr;
  }
  TTF_SetFontKerning(face->font, 0);
  TTF_SetFontHinting(face->font, TTF_HINTING_LIGHT);
  face->lineHeight = static_cast<float>(TTF_FontLineSkip(face->font));
  face->ascent = static_cast<float>(TTF_FontAscent(face->font));
  Face* raw = face.get();
  faces_.emplace(size, std::move(face));
  return raw;
}

float Font::Advance(char32_t codepoint, int size) {
  // A line break takes no width, whatever glyph the font has for it.
  if (codepoint == '\n') return 0.0f;
  Face* face = FaceFor(size);
  // Without a face, size 20 gives 0.55 × 20 = 11 pixels.
  if (face == nullptr) return std::round(0.55f * static_cast<float>(std::clamp(size, kMinFontSize, kMaxFontSize)));
  auto it = face->advances.find(codepoint);
  if (it != face->advances.end()) return it->second;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face->font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) {
    advance = 0;
  }
  const auto a = static_cast<float>(advance);
  face->advances.emplace(codepoint, a);
  return a;
}

float Font::LineHeight(int size) {
  Face* face = FaceFor(size);
  return face != nullptr ? face->lineHeight
                         : std::round(1.17f * static_cast<float>(std::clamp(size, kMinFontSize, kMaxFontSize)));
}

float Font::Ascent(int size) {
  Face* face = FaceFor(size);
  return face != nullptr ? face->ascent
                         : std::round(0.93f * static_cast<float>(std::clamp(size, kMinFontSize, kMaxFontSize)));
}

float Font::MeasureWidth(std::string_view utf8, int size) {
  float w = 0.0f;
  // NextCodepoint moves i itself by at least one byte, so the loop ends.
  for (std::size_t i = 0; i < utf8.size();) w += Advance(NextCodepoint(utf8, i), size);
  return w;
}

// An empty bitmap means a glyph with nothing to draw; nullopt means no face or a failed SDL call.
std::optional<GlyphBitmap> Font::Rasterize(char32_t codepoint, int size) {
  Face* face = FaceFor(size);
  if (face == nullptr) return std::nullopt;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(face->font, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) != 0) {
    return std::nullopt;
  }
  GlyphBitmap out;
  if (maxx <= minx || maxy <= miny) return out;  // a space: nothing to draw
  SDL_Surface* rendered =
      TTF_RenderGlyph32_Blended(face->font, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return std::nullopt;
  // RGBA32 fixes the byte order in memory, which lets the copy below read alpha at offset 3.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (s == nullptr) return std::nullopt;
  // The surface spans the line from the font's ascent down, starting at the pen (or at the glyph's
  // left edge when that lies left of the pen).
  out.width = s->w;
  out.height = s->h;
  out.left = std::min(0, minx);
  out.top = static_cast<int>(face->ascent);
  out.alpha.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, since SDL may pad them; the output is packed.
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    const std::size_t rowStart = static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w);
    for (int x = 0; x < s->w; ++x) out.alpha[rowStart + static_cast<std::size_t>(x)] = row[x * 4 + 3];
  }
  SDL_UnlockSurface(s);
  SDL_FreeSurface(s);
  return out;
}

// The caller must keep i below text.size(), since the first byte is read unchecked.
char32_t NextCodepoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char b0 = byte(i);
  int extra = 0;
  char32_t cp = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // With i = 4 and two more bytes needed, a 6-byte text fails (4 + 2 >= 6), as its last index is
  // 5.
  if (i + static_cast<std::size_t>(extra) >= text.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char b = byte(i + static_cast<std::size_t>(k));
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so a valid character right after it is still decoded.
      ++i;
      return 0xFFFD;
    }
    // Six bits join per byte: E2 82 AC runs 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  // Here i has already passed the whole sequence, so a surrogate or too large value gives a single
  // U+FFFD.
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

}  // namespace engine

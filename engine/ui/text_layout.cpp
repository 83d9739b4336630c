/*
 * Turns runs of text into placed pieces at one font size, and searches for that size when best fit
 * is on. The runs are flattened into measured glyphs, grouped into lines, aligned, and joined
 * again into one piece per run and line. Each glyph carries its run index and byte range, so lines
 * can break without regard to run borders and the pieces can still be cut from the source text.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/enum_names.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_draw_item.h"

namespace engine {

constexpr std::array<EnumMember<HorizontalWrapMode>, 2> kHorizontalWrapModeNames{{
    {HorizontalWrapMode::Wrap, "Wrap"},
    {HorizontalWrapMode::Overflow, "Overflow"},
}};

std::string ToString(HorizontalWrapMode mode) { return NameIn(kHorizontalWrapModeNames, mode); }

constexpr std::array<EnumMember<VerticalWrapMode>, 2> kVerticalWrapModeNames{{
    {VerticalWrapMode::Truncate, "Truncate"},
    {VerticalWrapMode::Overflow, "Overflow"},
}};

std::string ToString(VerticalWrapMode mode) { return NameIn(kVerticalWrapModeNames, mode); }

namespace {

struct Glyph {
  char32_t cp;
  std::size_t begin, end;  // bytes in its run's text
  int run;
  float advance;
};

struct Line {
  std::vector<Glyph> glyphs;
  float width = 0.0f;
};

// Breaks the glyphs into lines no wider than `maxWidth` (when wrapping).
std::vector<Line> BreakLines(const std::vector<Glyph>& glyphs, float maxWidth, bool wrap) {
  std::vector<Line> lines(1);
  // Closes the last line, whether a wrap, a newline or the end of the text finished it. Trailing
  // spaces stay among the glyphs but not in the width, so centred and right-aligned lines are
  // placed by their visible part.
  auto finish = [&lines] {
    Line& l = lines.back();
    // Spaces at a wrapped line's end take no room.
    float w = 0.0f;
    for (const Glyph& g : l.glyphs) w += g.advance;
    std::size_t n = l.glyphs.size();
    while (n > 0 && l.glyphs[n - 1].cp == ' ') w -= l.glyphs[--n].advance;
    l.width = w;
  };
  // Running width of the open line, spaces included, unlike the width that finish stores.
  float width = 0.0f;
  for (const Glyph& g : glyphs) {
    if (g.cp == '\n') {
      finish();
      lines.emplace_back();
      width = 0.0f;
      continue;
    }
    Line& line = lines.back();
    // A space never starts a break; it may hang past the edge. The 0.01 absorbs rounding in the
    // summed advances. The check for an empty line lets a glyph wider than the rect stand on a
    // line of its own instead of leaving a blank line before it.
    if (wrap && g.cp != ' ' && width + g.advance > maxWidth + 0.01f && !line.glyphs.empty()) {
      // Back to the last space on this line; a line with none breaks right here.
      std::size_t cut = line.glyphs.size();
      while (cut > 0 && line.glyphs[cut - 1].cp != ' ') --cut;
      // Holds the part of the current word already placed, which moves down with the glyph that
      // did not fit. With advances of 10 and a maxWidth of 50, "ab cdef" overflows at 'e': cut is
      // 3, "cd" is carried, and the lines become "ab " and "cdef".
      std::vector<Glyph> carry;
      if (cut > 0) {
        carry.assign(line.glyphs.begin() + static_cast<std::ptrdiff_t>(cut), line.glyphs.end());
        line.glyphs.resize(cut);
      }
      finish();
      // Growing the vector can move its elements, so the reference `line` must not be used past
      // this point.
      lines.emplace_back();
      width = 0.0f;
      for (const Glyph& c : carry) {
        lines.back().glyphs.push_back(c);
        width += c.advance;
      }
    }
    if (wrap && g.cp == ' ' && lines.back().glyphs.empty() && lines.size() > 1)
      continue;  // no leading space after a wrap
    lines.back().glyphs.push_back(g);
    width += g.advance;
  }
  // With no glyphs this still leaves one line of width 0, so an empty text is one line high unless
  // truncated.
  finish();
  return lines;
}

TextLayout LayoutAt(const std::vector<TextRun>& runs, glm::vec2 rect, const TextSettings& s, int size) {
  Font& font = Font::Default();
  TextLayout out;
  out.fontSize = size;
  out.ascent = font.Ascent(size);
  // A NaN or infinite spacing would spread into the extent and every baseline.
  const float spacing = std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f;
  out.lineHeight = font.LineHeight(size) * spacing;

  std::vector<Glyph> glyphs;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const std::string& t = runs[r].text;
    for (std::size_t i = 0; i < t.size();) {
      const std::size_t begin = i;
      // NextCodepoint advances i, which is why the loop header has no step; begin and i then bound
      // the character's bytes.
      const char32_t cp = NextCodepoint(t, i);
      glyphs.push_back({cp, begin, i, static_cast<int>(r), font.Advance(cp, size)});
    }
  }
  const std::vector<Line> lines = BreakLines(glyphs, rect.x, s.horizontalOverflow == HorizontalWrapMode::Wrap);
  int shown = static_cast<int>(lines.size());
  if (s.verticalOverflow == VerticalWrapMode::Truncate && out.lineHeight > 0.0f) {
    // Only whole lines are kept: a rect 50 high with lines of 16 shows floor(50.01 / 16) = 3.
    shown = std::min(shown, static_cast<int>(std::floor((rect.y + 0.01f) / out.lineHeight)));
    shown = std::max(shown, 0);
  }
  out.lineCount = shown;
  float widest = 0.0f;
  for (int i = 0; i < shown; ++i) widest = std::max(widest, lines[static_cast<std::size_t>(i)].width);
  out.extent = {widest, out.lineHeight * static_cast<float>(shown)};

  // The alignment is read as row * 3 + column, so 5 gives column 2 and row 1. The enumerators must
  // keep that order.
  const int a = static_cast<int>(s.alignment);
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  // Text taller than the rect gets a negative top unless it is aligned to the upper edge: 48 in a
  // rect of 40 starts at -4 for middle and -8 for lower.
  const float top = row == 0 ? 0.0f : row == 1 ? (rect.y - out.extent.y) * 0.5f : rect.y - out.extent.y;
  for (int i = 0; i < shown; ++i) {
    const Line& line = lines[static_cast<std::size_t>(i)];
    const float left = column == 0 ? 0.0f : column == 1 ? (rect.x - line.width) * 0.5f : rect.x - line.width;
    // Only the line's start is rounded to a whole pixel; later pieces follow at the exact sum of
    // the advances.
    float x = std::round(left);
    const float baseline = std::round(top + out.lineHeight * static_cast<float>(i) + out.ascent);
    for (std::size_t g = 0; g < line.glyphs.size();) {
      const int run = line.glyphs[g].run;
      PlacedText piece;
      piece.run = run;
      piece.pen = {x, baseline};
      const std::string& t = runs[static_cast<std::size_t>(run)].text;
      const std::size_t begin = line.glyphs[g].begin;
      std::size_t end = begin;
      while (g < line.glyphs.size() && line.glyphs[g].run == run) {
        end = line.glyphs[g].end;
        piece.width += line.glyphs[g].advance;
        ++g;
      }
      // One substring is enough because glyphs are dropped only at a newline or at the start of a
      // line, so a piece has no gaps.
      piece.text = t.substr(begin, end - begin);
      x += piece.width;
      out.pieces.push_back(std::move(piece));
    }
  }
  return out;
}

bool Fits(const TextLayout& l, glm::vec2 rect, const TextSettings& s) {
  if (l.extent.y > rect.y + 0.01f) return false;
  // Wrapped lines need no width check, since BreakLines exceeds the width only for a single glyph
  // too wide for the rect.
  return s.horizontalOverflow == HorizontalWrapMode::Wrap || l.extent.x <= rect.x + 0.01f;
}

}  // namespace

TextLayout LayoutText(const std::vector<TextRun>& runs, glm::vec2 rectSize, const TextSettings& settings) {
  rectSize = glm::max(rectSize, glm::vec2(0.0f));
  if (!settings.bestFit) {
    return LayoutAt(runs, rectSize, settings, std::clamp(settings.fontSize, kMinFontSize, kMaxFontSize));
  }
  int lo = std::clamp(std::min(settings.minSize, settings.maxSize), kMinFontSize, kMaxFontSize);
  int hi = std::clamp(std::max(settings.minSize, settings.maxSize), kMinFontSize, kMaxFontSize);
  // Best fit looks at every line, so it never truncates while it measures.
  TextSettings measuring = settings;
  measuring.verticalOverflow = VerticalWrapMode::Overflow;
  int best = lo;
  // Binary search, resting on the rule that larger sizes fit no better. From 10 to 40 with 27 the
  // largest that fits, it tries 25, 33, 29, 27 and 28. If nothing fits, best remains the lower
  // bound.
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (Fits(LayoutAt(runs, rectSize, measuring, mid), rectSize, measuring)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Laid out again with the caller's own settings, so truncation applies if even the smallest size
  // is too tall.
  return LayoutAt(runs, rectSize, settings, best);
}

}  // namespace engine

#pragma once
// Lays a text's runs out in its rect: line breaks at '\n', wrapping at spaces (a word longer than
// the line breaks where it must), horizontal and vertical alignment, and best fit (the largest size
// between the bounds whose lines fit the rect). Positions are rect pixels from the upper-left corner,
// y down; the renderer maps them through the rect's four corners, so rotated text stays in its box.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rich_text.h"

namespace engine {

enum class TextAnchor : std::int32_t;

enum class HorizontalWrapMode : std::int32_t { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode : std::int32_t { Truncate = 0, Overflow = 1 };
std::string ToString(HorizontalWrapMode mode);
std::string ToString(VerticalWrapMode mode);

struct TextSettings {
  int fontSize = 14;
  TextAnchor alignment{};
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1.0f;
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;
  friend bool operator==(const TextSettings&, const TextSettings&) = default;
};

// A stretch of one run on one line.
struct PlacedText {
  std::string text;
  int run = 0;          // index into the runs laid out (for the colour)
  glm::vec2 pen{0.0f};  // start of the baseline, rect pixels from the upper-left, y down
  float width = 0.0f;
};

struct TextLayout {
  int fontSize = 0;  // after best fit
  float lineHeight = 0.0f;
  float ascent = 0.0f;
  int lineCount = 0;
  glm::vec2 extent{0.0f};  // width of the widest line, height of all lines
  std::vector<PlacedText> pieces;
};

[[nodiscard]] TextLayout LayoutText(const std::vector<TextRun>& runs, glm::vec2 rectSize, const TextSettings& settings);

}  // namespace engine

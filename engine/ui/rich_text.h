#pragma once
// The rich-text markup of UI texts: "<color=#rrggbbaa>" (or "#rrggbb", opaque) starts a coloured
// stretch that "</color>" ends; tags nest. A tag that is not well formed is ordinary text, as is a
// "</color>" with nothing open; a colour left open runs to the end.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct TextRun {
  std::string text;
  std::optional<glm::vec4> color;  // empty: the Text's own colour
  friend bool operator==(const TextRun&, const TextRun&) = default;
};

[[nodiscard]] std::vector<TextRun> ParseRichText(std::string_view text);  // no empty runs
[[nodiscard]] std::string StripRichText(std::string_view text);           // the text a reader sees
// "#rrggbb" or "#rrggbbaa", hex digits of either case.
[[nodiscard]] std::optional<glm::vec4> ParseHexColor(std::string_view hex);

}  // namespace engine

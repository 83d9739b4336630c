/*
 * Turns marked-up text into coloured runs in one scan from left to right. Plain bytes gather in a
 * buffer, and a stack of open colours decides which colour the buffer gets when a tag cuts it off.
 * Stripping is the same parse with the colours dropped, so both agree on what counts as a tag.
 */
#include "engine/ui/rich_text.h"

namespace engine {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kOpen = "<color=";
constexpr std::string_view kClose = "</color>";

}  // namespace

std::optional<glm::vec4> ParseHexColor(std::string_view hex) {
  if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
  if (hex[0] != '#') return std::nullopt;
  glm::vec4 c(1.0f);
  // Seven characters give i = 0 to 2 and leave alpha at the 1 set above; nine also give i = 3. In
  // "#ff8000" the second pair is 8 and 0, so green is 128 / 255.
  for (std::size_t i = 0; i * 2 + 1 < hex.size(); ++i) {
    const int hi = HexDigit(hex[1 + i * 2]);
    const int lo = HexDigit(hex[2 + i * 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    c[static_cast<glm::length_t>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return c;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
  std::vector<TextRun> runs;
  std::vector<glm::vec4> open;
  std::string current;
  auto flush = [&] {
    if (current.empty()) return;
    runs.push_back({std::move(current), open.empty() ? std::nullopt : std::optional<glm::vec4>(open.back())});
    current.clear();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const std::string_view rest = text.substr(i);
    if (rest.starts_with(kOpen)) {
      const std::size_t end = rest.find('>');
      if (end != std::string_view::npos) {
        std::string_view value = rest.substr(kOpen.size(), end - kOpen.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (const auto color = ParseHexColor(value)) {
          // Flushed before the push, or the text ahead of the tag would take the new colour.
          flush();
          open.push_back(*color);
          i += end + 1;
          continue;
        }
      }
    } else if (rest.starts_with(kClose) && !open.empty()) {
      flush();
      open.pop_back();
      i += kClose.size();
      continue;
    }
    // A '<' that starts no valid tag also lands here. Only that byte is consumed, so a valid tag
    // later in the same stretch is still found.
    current.push_back(text[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view text) {
  std::string out;
  for (const TextRun& run : ParseRichText(text)) out += run.text;
  return out;
}

}  // namespace engine

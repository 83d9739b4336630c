#include "engine/ui/text.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
  if (supportRichText) return ParseRichText(text);
  if (text.empty()) return {};
  return {TextRun{text, std::nullopt}};
}

std::string Text::plainText() const { return supportRichText ? StripRichText(text) : text; }

bool Text::BuildDrawItem(UiDrawItem& item, float groupAlpha) const {
  Graphic::BuildDrawItem(item, groupAlpha);
  item.kind = UiDrawKind::Text;
  item.fontSize = fontSize;
  item.alignment = alignment;
  item.runs = runs();
  // A tagged run has a colour of its own, alpha included; the groups still fade it with the rest.
  for (TextRun& run : item.runs) {
    if (run.color) {
      run.color->a *= groupAlpha;
    } else {
      run.color = item.color;
    }
  }
  return !item.runs.empty();
}

}  // namespace engine

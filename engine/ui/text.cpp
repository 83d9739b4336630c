/*
 * Hands a label's text and settings to the layout code and packs the result for drawing. The
 * layout is cached beside a key of what it was made from; each request builds a fresh key and lays
 * the text out again only when the two differ.
 */
#include "engine/ui/text.h"

#include "engine/ui/rect_transform.h"

namespace engine {

std::vector<TextRun> Text::runs() const {
  if (supportRichText) return ParseRichText(text);
  if (text.empty()) return {};
  return {TextRun{text, std::nullopt}};
}

std::string Text::plainText() const { return supportRichText ? StripRichText(text) : text; }

TextSettings Text::settings() const {
  TextSettings s;
  s.fontSize = fontSize;
  s.alignment = alignment;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.lineSpacing = lineSpacing;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  return s;
}

std::shared_ptr<const TextLayout> Text::layout() const {
  const RectTransform* rt = rectTransform();
  // The fields are public and can change without notice, so a stale layout is found by comparing
  // copies. The graphic's colour is not in the key, as it moves no glyph.
  LayoutKey key{text, supportRichText, settings(), rt != nullptr ? rt->rect().size() : glm::vec2(0.0f)};
  if (layout_ && key == laidOutFor_) return layout_;
  layout_ = std::make_shared<const TextLayout>(LayoutText(runs(), key.rect, key.settings));
  laidOutFor_ = std::move(key);
  return layout_;
}

float Text::preferredWidth() const { return layout()->extent.x; }
float Text::preferredHeight() const { return layout()->extent.y; }

bool Text::BuildDrawItem(UiDrawItem& item, float groupAlpha) const {
  Graphic::BuildDrawItem(item, groupAlpha);
  item.layout = layout();
  // Needs the layout() call above, which brings laidOutFor_ up to date.
  item.rectSize = laidOutFor_.rect;
  item.kind = UiDrawKind::Text;
  item.fontSize = fontSize;
  item.alignment = alignment;
  // The pieces of the layout index into this list, so it must hold the same runs in the same
  // order.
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

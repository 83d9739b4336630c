#pragma once
// Text: a label. With supportRichText (the default) colour tags in `text` become coloured runs;
// see rich_text.h for the markup.

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;  // the largest size in min–max at which the text fits its rect
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;

  [[nodiscard]] std::vector<TextRun> runs() const;  // one uncoloured run when rich text is off
  [[nodiscard]] std::string plainText() const;      // the text without its markup

  // The text laid out in its rect now (kept until the text, the settings or the rect change).
  [[nodiscard]] std::shared_ptr<const TextLayout> layout() const;
  [[nodiscard]] float preferredWidth() const;   // of the widest line, wrapped to the rect
  [[nodiscard]] float preferredHeight() const;  // of all lines
  [[nodiscard]] TextSettings settings() const;

  bool BuildDrawItem(UiDrawItem& item, float groupAlpha) const override;

 private:
  struct LayoutKey {
    std::string text;
    bool rich = true;
    TextSettings settings;
    glm::vec2 rect{0.0f};
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
  };
  mutable LayoutKey laidOutFor_;
  mutable std::shared_ptr<const TextLayout> layout_;
};

}  // namespace engine

#pragma once
// Text: a label. With supportRichText (the default) colour tags in `text` become coloured runs;
// see rich_text.h for the markup.

#include <string>
#include <vector>

#include "engine/ui/graphic.h"
#include "engine/ui/rich_text.h"

namespace engine {

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;

  [[nodiscard]] std::vector<TextRun> runs() const;  // one uncoloured run when rich text is off
  [[nodiscard]] std::string plainText() const;      // the text without its markup

  bool BuildDrawItem(UiDrawItem& item, float groupAlpha) const override;
};

}  // namespace engine

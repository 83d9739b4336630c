/*
 * Describes an image's drawing by starting from Graphic's coloured quad and adding the sprite and,
 * for Filled, the fill settings.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/enum_names.h"

namespace engine {

constexpr std::array<EnumMember<ImageType>, 2> kImageTypeNames{{
    {ImageType::Simple, "Simple"},
    {ImageType::Filled, "Filled"},
}};

std::string ToString(ImageType type) { return NameIn(kImageTypeNames, type); }

// std::clamp would let NaN through, so it is caught first and becomes 0.
void Image::SetFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::BuildDrawItem(UiDrawItem& item, float groupAlpha) const {
  Graphic::BuildDrawItem(item, groupAlpha);
  if (sprite) {
    item.texture = sprite->texture;
    item.uv = sprite->uv();
  }
  if (type == ImageType::Filled) {
    item.fillAmount = fillAmount_;
    item.fillMethod = fillMethod;
    item.fillOrigin = fillOrigin;
    // Only a Filled image can be empty; a Simple one ignores the fill amount.
    if (fillAmount_ <= 0.0f) return false;
  }
  return true;
}

}  // namespace engine

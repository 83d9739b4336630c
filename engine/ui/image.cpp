#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>

namespace engine {

const char* ToString(ImageType type) {
  switch (type) {
    case ImageType::Simple:
      return "Simple";
    case ImageType::Filled:
      return "Filled";
  }
  return "";
}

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
    if (fillAmount_ <= 0.0f) return false;
  }
  return true;
}

}  // namespace engine

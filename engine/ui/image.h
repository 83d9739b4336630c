#pragma once
// Image: a sprite (or, without one, a flat rectangle of its colour) filling its rect. A Filled image
// shows only the fillAmount part of itself, as health bars and timers do.

#include <memory>
#include <string>

#include "engine/image/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class ImageType : std::int32_t { Simple = 0, Filled = 3 };
std::string ToString(ImageType type);

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;

  [[nodiscard]] float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to 0–1

  bool BuildDrawItem(UiDrawItem& item, float groupAlpha) const override;

 private:
  float fillAmount_ = 1.0f;
};

}  // namespace engine

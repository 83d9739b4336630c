#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Slider::Clamped(float v) const {
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamped(v);
  if (next == value_) return;
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (span == 0.0f) return 0.0f;
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + std::clamp(v, 0.0f, 1.0f) * (maxValue_ - minValue_)); }

void Slider::SetMinValue(float v) {
  if (v == minValue_) return;
  minValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == maxValue_) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

void Slider::SetFromPointer(glm::vec2 canvasPixel) {
  const RectTransform* rt = rectTransform();
  if (rt == nullptr) return;
  const Rect r = rt->WorldRect();
  if (r.width <= 0.0f) return;
  SetNormalizedValue((canvasPixel.x - r.x) / r.width);
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->SetAnchors(glm::vec2(0.0f, fill->anchorMin().y), glm::vec2(n, fill->anchorMax().y));
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->SetAnchors(glm::vec2(n, handle->anchorMin().y), glm::vec2(n, handle->anchorMax().y));
  }
}

}  // namespace engine

/*
 * Keeps a slider's value inside its range and moves the fill and handle to match. Code, keys and
 * pointer all end in Set, which clamps, compares, stores, updates the rects and then calls the
 * listeners. A change of range or of the whole-number switch sends the current value through Set
 * again, so listeners hear of it only if the value moved.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/log.h"

namespace engine {

float Slider::Clamped(float v) const {
  // The ends may be set in reverse order, while std::clamp needs lo <= hi.
  const float lo = std::min(minValue_, maxValue_);
  const float hi = std::max(minValue_, maxValue_);
  // A NaN would pass through std::clamp and, being equal to nothing, defeat the early return in
  // Set.
  if (std::isnan(v)) v = lo;
  v = std::clamp(v, lo, hi);
  // Rounding can step past a fractional end (0.5–1.5 rounds 1.5 up to 2), so clamp once more.
  if (wholeNumbers_) v = std::clamp(std::round(v), lo, hi);
  return v;
}

void Slider::Set(float v, bool notify) {
  const float next = Clamped(v);
  if (next == value_) return;
  // Stored and shown before the event fires, so a listener that reads the slider sees the new
  // value.
  value_ = next;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  const float span = maxValue_ - minValue_;
  if (span == 0.0f) return 0.0f;
  // Reversed ends work too, as both signs cancel: from 10 down to 0, a value of 8 gives -2 / -10 =
  // 0.2.
  return std::clamp((value_ - minValue_) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue_ + std::clamp(v, 0.0f, 1.0f) * (maxValue_ - minValue_)); }

namespace {
// A NaN or infinite end would make every later value and the fill anchors NaN.
bool FiniteEnd(float v, const char* which) {
  if (std::isfinite(v)) return true;
  Log::Warning(std::string("Slider ") + which + " must be a finite number; keeping the old one");
  return false;
}
}  // namespace

void Slider::SetMinValue(float v) {
  if (v == minValue_ || !FiniteEnd(v, "minValue")) return;
  minValue_ = v;
  Set(value_, true);
  // The position depends on the range as well, so it is refreshed even if Set returned early: 5 in
  // 0–10 sits at 0.5, but in 4–10 at about 0.17.
  UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
  if (v == maxValue_ || !FiniteEnd(v, "maxValue")) return;
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
  if (whole == wholeNumbers_) return;
  wholeNumbers_ = whole;
  Set(value_, true);
}

bool Slider::OnNavigate(glm::vec2 direction) {
  if (direction.x == 0.0f) return false;
  const float step = wholeNumbers_ ? 1.0f : (maxValue_ - minValue_) * 0.1f;
  SetValue(value_ + (direction.x > 0.0f ? step : -step));
  // True even at an end of the range, so left and right do not move the focus off the slider.
  return true;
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

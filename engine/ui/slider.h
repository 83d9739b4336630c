#pragma once
// Slider: a value between minValue and maxValue (whole numbers only, if asked). The value is always
// kept in range; onValueChanged(value) fires whenever it changes — by the pointer or by code through
// SetValue, and again when a new range or wholeNumbers moves it — but not when set to the value it
// already has. SetValueWithoutNotify is for code that loads a value without acting on it.
//
// `fillRect` and `handleRect`, when set, follow the value (their horizontal anchors are moved).

#include "engine/object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

class Slider : public Selectable {
 public:
  UiEvent<float> onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  [[nodiscard]] float value() const { return value_; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  [[nodiscard]] float normalizedValue() const;  // 0–1 across the range
  void SetNormalizedValue(float v);

  [[nodiscard]] float minValue() const { return minValue_; }
  [[nodiscard]] float maxValue() const { return maxValue_; }
  [[nodiscard]] bool wholeNumbers() const { return wholeNumbers_; }
  void SetMinValue(float v);  // a non-finite end is refused with a warning
  void SetMaxValue(float v);
  void SetWholeNumbers(bool whole);

  void Awake() override { UpdateVisuals(); }
  void Start() override { UpdateVisuals(); }  // the rects may have been wired after Awake

 protected:
  void OnPointerDown(glm::vec2 canvasPixel) override { SetFromPointer(canvasPixel); }
  void OnPointerDrag(glm::vec2 canvasPixel) override { SetFromPointer(canvasPixel); }
  // Left and right with the focus on it step the value by a tenth of the range (one, for whole
  // numbers); up and down move the focus on.
  bool OnNavigate(glm::vec2 direction) override;

 private:
  [[nodiscard]] float Clamped(float v) const;
  void Set(float v, bool notify);
  void SetFromPointer(glm::vec2 canvasPixel);
  void UpdateVisuals();

  float value_ = 0.0f;
  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
};

}  // namespace engine

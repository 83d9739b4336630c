#include "engine/ui/graphic.h"

#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Graphic::BuildDrawItem(UiDrawItem& item, float groupAlpha) const {
  item.kind = UiDrawKind::Quad;
  item.color = glm::vec4(glm::vec3(color), color.a * groupAlpha);
  return true;
}

const char* ToString(UiDrawKind kind) {
  switch (kind) {
    case UiDrawKind::Quad:
      return "Quad";
    case UiDrawKind::Text:
      return "Text";
  }
  return "";
}

const char* ToString(FillMethod method) {
  switch (method) {
    case FillMethod::Horizontal:
      return "Horizontal";
    case FillMethod::Vertical:
      return "Vertical";
    case FillMethod::Radial360:
      return "Radial360";
  }
  return "";
}

const char* ToString(TextAnchor anchor) {
  switch (anchor) {
    case TextAnchor::UpperLeft:
      return "UpperLeft";
    case TextAnchor::UpperCenter:
      return "UpperCenter";
    case TextAnchor::UpperRight:
      return "UpperRight";
    case TextAnchor::MiddleLeft:
      return "MiddleLeft";
    case TextAnchor::MiddleCenter:
      return "MiddleCenter";
    case TextAnchor::MiddleRight:
      return "MiddleRight";
    case TextAnchor::LowerLeft:
      return "LowerLeft";
    case TextAnchor::LowerCenter:
      return "LowerCenter";
    case TextAnchor::LowerRight:
      return "LowerRight";
  }
  return "";
}

}  // namespace engine

/*
 * Supplies the default draw item, a flat quad in the graphic's own colour, and turns the UI enums
 * into names. Image runs this BuildDrawItem first and then adds its own fields. Each ToString
 * passes its table to NameIn for the lookup.
 */
#include "engine/ui/graphic.h"

#include <array>
#include <string>

#include "engine/enum_names.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Graphic::BuildDrawItem(UiDrawItem& item, float groupAlpha) const {
  item.kind = UiDrawKind::Quad;
  // Group alpha scales only the alpha channel: 0.8 under a group at 0.5 gives 0.4.
  item.color = glm::vec4(glm::vec3(color), color.a * groupAlpha);
  return true;
}

// The count is written out, so a new enumerator needs its own row and a higher number here.
constexpr std::array<EnumMember<UiDrawKind>, 2> kUiDrawKindNames{{
    {UiDrawKind::Quad, "Quad"},
    {UiDrawKind::Text, "Text"},
}};

std::string ToString(UiDrawKind kind) { return NameIn(kUiDrawKindNames, kind); }

constexpr std::array<EnumMember<FillMethod>, 3> kFillMethodNames{{
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Vertical, "Vertical"},
    {FillMethod::Radial360, "Radial360"},
}};

std::string ToString(FillMethod method) { return NameIn(kFillMethodNames, method); }

constexpr std::array<EnumMember<TextAnchor>, 9> kTextAnchorNames{{
    {TextAnchor::UpperLeft, "UpperLeft"},
    {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},
    {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"},
    {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},
    {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"},
}};

std::string ToString(TextAnchor anchor) { return NameIn(kTextAnchorNames, anchor); }

}  // namespace engine

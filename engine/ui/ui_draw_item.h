#pragma once
// One entry of the UI's draw list: what the renderer draws, in order, over the 3D view.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/rect.h"
#include "engine/image/texture.h"
#include "engine/object.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/text_layout.h"

namespace engine {

class Graphic;

enum class UiDrawKind : std::int32_t { Quad = 0, Text = 1 };
std::string ToString(UiDrawKind kind);

enum class FillMethod : std::int32_t { Horizontal = 0, Vertical = 1, Radial360 = 4 };
std::string ToString(FillMethod method);

enum class TextAnchor : std::int32_t {
  UpperLeft = 0,
  UpperCenter = 1,
  UpperRight = 2,
  MiddleLeft = 3,
  MiddleCenter = 4,
  MiddleRight = 5,
  LowerLeft = 6,
  LowerCenter = 7,
  LowerRight = 8,
};
std::string ToString(TextAnchor anchor);

struct UiDrawItem {
  UiDrawKind kind = UiDrawKind::Quad;
  Rect rect;  // canvas pixels: the bounds of the corners
  // The rect's corners in canvas pixels — lower-left, lower-right, upper-right, upper-left of the
  // element's own rect — so rotated and scaled controls draw as they are, not as their bounds.
  std::array<glm::vec2, 4> corners{};
  std::optional<Rect> clip;    // canvas pixels; what lies outside is not drawn (RectMask2D above)
  glm::vec2 canvasSize{0.0f};  // of the canvas it belongs to, which the renderer stretches over the screen
  glm::vec4 color{1.0f};       // the graphic's colour, alpha times its groups' alpha
  int sortingOrder = 0;        // of the canvas it belongs to
  Ref<Graphic> source;

  // Quads.
  std::shared_ptr<Texture> texture;  // null: a flat colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};   // part of the texture, 0–1, y from the bottom
  float fillAmount = 1.0f;           // 1 draws all of it
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 left/bottom/first quarter, counted as the image does

  // Texts: the runs with their colours worked out (alpha included).
  std::vector<TextRun> runs;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Where each stretch of the runs goes, in the rect's own pixels (see text_layout.h); measured by
  // the same font the renderer draws with.
  std::shared_ptr<const TextLayout> layout;
  glm::vec2 rectSize{0.0f};  // the element's own rect size the layout was made for
};

}  // namespace engine

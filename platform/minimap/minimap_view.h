#pragma once
// The minimap on the HUD: a square panel showing the plan of the scene around the map's target,
// north (+Z) up and east (+X) right, with the target as an arrow in the middle and a dot for every
// map item in reach, in the item's colour.
//
// MapPlan: a picture of the scene seen from above (streets, water, blocks), with the world area it
// covers. The scene's builder puts one on any object; the view finds it. Without one the panel is
// plain and only the dots show.
// MiniMapView: a graphic on a HUD element. It draws the part of the plan within the map's radius
// (one quad: only the texture coordinates change from frame to frame) and moves its dots as a
// pool of images below itself.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/image/texture.h"
#include "engine/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "platform/minimap/minimap.h"

namespace platform::minimap {

class MapPlan : public engine::Component {
 public:
  std::shared_ptr<engine::Texture> texture;  // row 0 is the far +Z edge
  glm::vec2 worldMin{0.0f};                  // x and z of the texture's lower-left corner
  float worldSize = 1.0f;                    // metres the texture spans each way
};

class MiniMapView : public engine::Graphic {
 public:
  engine::Ref<MiniMap> map;
  engine::Ref<MapPlan> plan;  // found in the scene when empty
  glm::vec4 emptyColour{0.08f, 0.10f, 0.14f, 0.85f};
  glm::vec4 heroColour{0.35f, 0.85f, 1.0f, 1.0f};
  float dotSize = 0.05f;  // of the panel's side

  bool BuildDrawItem(engine::UiDrawItem& item, float groupAlpha) const override;
  void Awake() override;
  void LateUpdate() override;

  // The dots shown now, for the HUD's tests: one per visible map item, in the order of the marks.
  [[nodiscard]] int dotCount() const { return shown_; }
  [[nodiscard]] engine::Image* Dot(int index) const;
  // Where a world point falls on the panel, 0-1 each way from its lower-left corner.
  [[nodiscard]] glm::vec2 PanelPoint(const glm::vec3& world) const;

 private:
  engine::Image* MakeImage(const char* name, float scale, glm::vec4 colour);
  static void Place(engine::Image* image, glm::vec2 at);
  [[nodiscard]] float side() const;

  std::vector<engine::Ref<engine::Image>> dots_;
  engine::Ref<engine::Image> hero_, nose_;
  int shown_ = 0;
  std::int64_t nextPlanLook_ = 0;
};

// Keeps its HUD element a square in the top-right corner of its parent, a fraction of the parent's
// shorter side, so the minimap is the same share of the screen in landscape, portrait and at any
// window size.
class MiniMapFrame : public engine::Component {
 public:
  float fraction = 0.28f;
  float margin = 0.02f;

  void LateUpdate() override;

 private:
  glm::vec2 laidOutFor_{-1.0f};
};

}  // namespace platform::minimap

#pragma once
// The minimap: a map centred on its target, drawn on the HUD by MiniMapView (minimap_view.h).
// MapItem marks an object on the map (an objective, a race start); it shows while it is enabled on
// an active object, and RemoveItem takes it off the map for good. The map itself only keeps what the
// renderer needs: the target and the items, with their positions relative to the target.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/component.h"
#include "engine/object.h"

namespace platform::minimap {

class MapItem : public engine::Component {
 public:
  std::string icon = "Objective";
  glm::vec4 colour{1.0f, 0.85f, 0.1f, 1.0f};

  // Takes the item off the map; the object itself stays as it is.
  void RemoveItem();
  [[nodiscard]] bool removed() const { return removed_; }
  // Removes the item on `object`, if it has one; false when it has none.
  static bool RemoveItemOf(engine::GameObject* object);

 private:
  bool removed_ = false;
};

struct MapMark {
  engine::Ref<MapItem> item;
  glm::vec2 offset{0.0f};  // metres east (+X) and north (+Z) of the target
  float distance = 0.0f;
};

class MiniMap : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  float radius = 150.0f;  // metres shown from the centre to the rim

  void SetTarget(engine::GameObject* object);
  // The items within the radius, nearest first; empty without a target.
  [[nodiscard]] std::vector<MapMark> VisibleItems() const;
  // The target's heading in degrees, which the map turns by.
  [[nodiscard]] float heading() const;
};

}  // namespace platform::minimap

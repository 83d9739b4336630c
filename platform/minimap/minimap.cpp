/*
 * Turns the map items found in the scene into a list of marks relative to the target, sorted by
 * distance, for the panel to draw. Only x and z enter the offset, so height affects neither reach
 * nor order. An item taken off stays off even if its component is enabled again, because nothing
 * here resets the removed flag.
 */
#include "platform/minimap/minimap.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"
#include "platform/controls/character_motor.h"

namespace platform::minimap {

void MapItem::RemoveItem() {
  removed_ = true;
  SetEnabled(false);
}

bool MapItem::RemoveItemOf(engine::GameObject* object) {
  if (object == nullptr) return false;
  MapItem* item = object->GetComponentInChildren<MapItem>(true);
  if (item == nullptr) return false;
  item->RemoveItem();
  return true;
}

void MiniMap::SetTarget(engine::GameObject* object) { target = object != nullptr ? object->transform() : nullptr; }

std::vector<MapMark> MiniMap::VisibleItems() const {
  std::vector<MapMark> marks;
  const engine::Transform* t = target.get();
  if (t == nullptr) return marks;
  const glm::vec3 at = t->position();
  for (MapItem* item : engine::FindObjectsOfType<MapItem>()) {
    if (item->removed() || !item->isActiveAndEnabled()) continue;
    const glm::vec3 d = item->transform()->position() - at;
    MapMark mark;
    mark.item = item;
    mark.offset = glm::vec2(d.x, d.z);
    mark.distance = glm::length(mark.offset);
    // The rim counts as inside: with radius 150, an item 90 m east and 120 m north lies exactly
    // 150 m away and is kept.
    if (mark.distance <= radius) marks.push_back(mark);
  }
  std::sort(marks.begin(), marks.end(), [](const MapMark& a, const MapMark& b) { return a.distance < b.distance; });
  return marks;
}

float MiniMap::heading() const {
  const engine::Transform* t = target.get();
  return t != nullptr ? motor::YawOf(t->forward()) : 0.0f;
}

}  // namespace platform::minimap

#pragma once
// Camera placement shared by the packages' rigs: a point orbited at a distance, approached with an
// exponential lag so the picture follows smoothly at any frame rate, and kept out of the scenery.
//
// Walls: the rig never stands inside or behind static scenery (buildings, the ground, lamp posts)
// between it and its focus. Rays from the focus to where it would be, through the middle and the
// corners of the camera's near plane, find the first solid in the way and the rig moves in front of
// it at once; when the view clears it eases back out with the lag. Bodies (cars, characters) never
// push the camera in, so traffic passing behind the hero does not make the picture jump.

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace platform::rig {

constexpr float kWallClearance = 0.35f;  // m kept between the camera and a wall: the near plane's corners
constexpr float kClosest = 0.6f;         // m: nearer the focus than this the camera would be inside the hero

// Places `rig` `distance` metres from `focus` at the heading `yaw` and elevation `pitch` (degrees),
// looking at the focus. With `lag` > 0 it moves only part of the way this frame; 0 snaps. With
// `avoidWalls` it keeps in front of static scenery (above).
void Orbit(engine::Transform& rig, const glm::vec3& focus, float yaw, float pitch, float distance, float lag, float dt,
           bool avoidWalls = true);

// How far from `focus` towards `at` a camera can stand without its near plane in static scenery.
[[nodiscard]] float ClearDistance(const glm::vec3& focus, const glm::vec3& at);

}  // namespace platform::rig

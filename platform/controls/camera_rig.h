#pragma once
// Camera placement shared by the packages' rigs: a point orbited at a distance, approached with an
// exponential lag so the picture follows smoothly at any frame rate.

#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace platform::rig {

// Places `rig` `distance` metres from `focus` at the heading `yaw` and elevation `pitch` (degrees),
// looking at the focus. With `lag` > 0 it moves only part of the way this frame; 0 snaps.
void Orbit(engine::Transform& rig, const glm::vec3& focus, float yaw, float pitch, float distance, float lag, float dt);

}  // namespace platform::rig

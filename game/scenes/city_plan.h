#pragma once
// The minimap's picture of the open city seen from above, drawn from the city map: streets, river
// and bridges, blocks, parks and buildings.

#include <memory>

#include <glm/glm.hpp>

#include "engine/image/texture.h"

namespace game::city {

constexpr float kWorldHalf = 400.0f;  // m from the centre to the edge of the ground round the city

// A square picture of `pixels` a side covering -kWorldHalf..kWorldHalf each way, its top row at
// +Z (north on the minimap).
std::shared_ptr<engine::Texture> PlanTexture(int pixels = 512);

}  // namespace game::city

/*
 * Paints a top-down picture of the city by filling axis-aligned rectangles, given in world metres,
 * into a square texture. Later fills overwrite earlier ones, so the order of the layers decides
 * what shows: field, streets, river, bridges, blocks, then buildings.
 */
#include "game/scenes/city_plan.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/scenes/city_layout.h"

namespace game::city {
namespace {

const glm::u8vec4 kField{150, 170, 120, 255};
const glm::u8vec4 kStreet{250, 250, 246, 255};
const glm::u8vec4 kBlock{196, 192, 184, 255};
const glm::u8vec4 kBuilding{128, 130, 140, 255};
const glm::u8vec4 kPark{120, 180, 100, 255};
const glm::u8vec4 kWater{70, 130, 200, 255};

}  // namespace

std::shared_ptr<engine::Texture> PlanTexture(int pixels) {
  const int n = std::clamp(pixels, 16, 2048);
  // At the default 512 pixels this is 800 / 512 = 1.5625 m, so x = 0 falls in column 256.
  const float metresPerPixel = 2.0f * kWorldHalf / static_cast<float>(n);
  auto texture = std::make_shared<engine::Texture>(
      n, n, std::vector<std::uint8_t>(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 4));
  // Pixel column c covers x from -kWorldHalf + c·m; row r covers z down from +kWorldHalf.
  const auto column = [&](float x) { return static_cast<int>(std::floor((x + kWorldHalf) / metresPerPixel)); };
  const auto row = [&](float z) { return static_cast<int>(std::floor((kWorldHalf - z) / metresPerPixel)); };
  // Expects x0 <= x1 and z0 <= z1. Rows run against z, so z1 gives the first row. Both end pixels
  // are included, and the clamps matter even for the full field, whose far edge maps to index n.
  const auto fill = [&](float x0, float z0, float x1, float z1, glm::u8vec4 colour) {
    for (int r = std::max(0, row(z1)); r <= std::min(n - 1, row(z0)); ++r) {
      for (int c = std::max(0, column(x0)); c <= std::min(n - 1, column(x1)); ++c) texture->SetPixel(c, r, colour);
    }
  };
  fill(-kWorldHalf, -kWorldHalf, kWorldHalf, kWorldHalf, kField);
  // Streets are never drawn singly: they are what the blocks leave uncovered.
  fill(-kHalfExtent, -kHalfExtent, kHalfExtent, kHalfExtent, kStreet);
  const float river = StreetLine(kRiverLine);
  fill(-kWorldHalf, river - 0.5f * kRiverWidth, kWorldHalf, river + 0.5f * kRiverWidth, kWater);
  // One more line than blocks, since streets also border the outermost ones.
  for (int k = 0; k <= kBlocks; ++k) {
    const float x = StreetLine(k);
    fill(x - 0.5f * kBridgeWidth, river - 0.5f * kRiverWidth, x + 0.5f * kBridgeWidth, river + 0.5f * kRiverWidth,
         kStreet);
  }
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      const glm::vec3 c = BlockCentre(i, j);
      const float h = 0.5f * kBlockSize;
      fill(c.x - h, c.z - h, c.x + h, c.z + h, KindOf(i, j) == BlockKind::Park ? kPark : kBlock);
    }
  }
  for (const Building& b : Buildings()) {
    fill(b.centre.x - 0.5f * b.size.x, b.centre.z - 0.5f * b.size.y, b.centre.x + 0.5f * b.size.x,
         b.centre.z + 0.5f * b.size.y, kBuilding);
  }
  texture->Apply();
  return texture;
}

}  // namespace game::city

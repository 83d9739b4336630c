/*
 * Computes the city's map from a few constants and an integer hash, with no random state, so
 * positions and heights repeat on every run. Street lines are the base: block centres, crossings
 * and the river test derive from them. The building list is made once, on first use, and the
 * per-block and tallest-building queries read that shared list.
 */
#include "game/scenes/city_layout.h"

#include <algorithm>
#include <cmath>

namespace game::city {
namespace {

std::vector<Building> BuildAll() {
  std::vector<Building> all;
  for (int i = 0; i < kBlocks; ++i) {
    for (int j = 0; j < kBlocks; ++j) {
      if (KindOf(i, j) != BlockKind::Buildings) continue;
      // A lot is 27 m wide and its centre lies 16.5 m from the block's centre, so it spans 3 m to
      // 30 m: from the alley's edge to the kerb.
      const glm::vec3 c = BlockCentre(i, j);
      // Two by two lots per block, with a 6 m service alley between them.
      const float lot = 0.5f * (kBlockSize - 6.0f);
      for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
          const float r = Hash01(i * 2 + a, j * 2 + b);
          Building building;
          building.blockX = i;
          building.blockZ = j;
          const float inset = 2.0f + 4.0f * Hash01(j * 2 + b, i * 2 + a);  // not every facade on the kerb
          building.size = glm::vec2(lot - inset, lot - inset);
          building.centre = c + glm::vec3((a == 0 ? -1.0f : 1.0f) * 0.5f * (lot + 6.0f), 0.0f,
                                          (b == 0 ? -1.0f : 1.0f) * 0.5f * (lot + 6.0f));
          // Taller towards the centre of the city: 10 m at the edge up to about 90 m downtown.
          const float fromCentre = glm::length(glm::vec2(c.x, c.z)) / kHalfExtent;
          // The clamp keeps corner blocks, whose centres lie beyond kHalfExtent, at 10 m. A block
          // centred at (38, 38) has fromCentre 0.172; with r = 0.5 it gives 10 + 0.828 * 55 * 0.9,
          // rounded to 51 m.
          building.height = std::round(10.0f + (1.0f - std::min(1.0f, fromCentre)) * 55.0f * (0.4f + r));
          all.push_back(building);
        }
      }
    }
  }
  return all;
}

}  // namespace

float Hash01(int a, int b) {
  // Unsigned arithmetic wraps, so overflow is well defined. Keeping 16 bits makes the largest
  // result 65535/65536, below 1.
  unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u ^ 0x9e3779b9u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65536.0f;
}

// Gives -304 for k = 0, 0 for k = 4 (the river) and 304 for k = 8.
float StreetLine(int k) { return -kHalfExtent + 0.5f * kStreetWidth + static_cast<float>(k) * kPitch; }

glm::vec3 BlockCentre(int i, int j) { return {StreetLine(i) + 0.5f * kPitch, 0.0f, StreetLine(j) + 0.5f * kPitch}; }

glm::vec3 Crossing(int kx, int kz) { return {StreetLine(kx), 0.0f, StreetLine(kz)}; }

BlockKind KindOf(int i, int j) {
  // Three parks: one downtown by the river, one in the south-west, one in the north-east.
  if ((i == 3 && j == 4) || (i == 1 && j == 1) || (i == 6 && j == 6)) return BlockKind::Park;
  return BlockKind::Buildings;
}

const std::vector<Building>& Buildings() {
  static const std::vector<Building> all = BuildAll();
  return all;
}

std::vector<Building> BuildingsOf(int i, int j) {
  std::vector<Building> out;
  for (const Building& b : Buildings()) {
    if (b.blockX == i && b.blockZ == j) out.push_back(b);
  }
  return out;
}

// The reference points into the static list, so it stays valid; on a tie the first in list order
// wins.
const Building& TallestBuilding() {
  const std::vector<Building>& all = Buildings();
  return *std::max_element(all.begin(), all.end(),
                           [](const Building& a, const Building& b) { return a.height < b.height; });
}

bool OnRiver(float x, float z) {
  const float river = StreetLine(kRiverLine);
  if (std::abs(z - river) > 0.5f * kRiverWidth || std::abs(x) > kHalfExtent) return false;
  for (int k = 0; k <= kBlocks; ++k) {
    // A bridge's edge counts as bridge: at z = 0, x = 6 is off the water and x = 7 is on it.
    if (std::abs(x - StreetLine(k)) <= 0.5f * kBridgeWidth) return false;
  }
  return true;
}

glm::vec3 StartPoint() { return Crossing(3, 5) + glm::vec3(6.0f, 0.0f, -6.0f); }

}  // namespace game::city

#pragma once
// The map of the open city, as plain numbers: where the streets, blocks, river and bridges are. The
// city builder puts geometry on it and the levels place their markers, enemies and routes on it, so
// both agree without looking at each other's objects.
//
// The city is a square grid of kBlocks x kBlocks blocks centred on the origin, X east and Z north
// (so the minimap, seen from above, shows +Z up and +X right).
// Streets run between and around the blocks: street line k (0..kBlocks) is the centre line of the
// k-th street from the west (for streets along Z) or from the south (for streets along X). The street
// along X at the middle line (k == kRiverLine) is a river instead, tagged "Dead", crossed by a bridge
// on every street along Z. Some blocks are parks; the rest hold buildings of several heights whose
// rooftops are tagged "Hookable".

#include <vector>

#include <glm/glm.hpp>

namespace game::city {

constexpr int kBlocks = 8;             // blocks per side
constexpr float kBlockSize = 60.0f;    // m, kerb to kerb
constexpr float kStreetWidth = 16.0f;  // m, pavement to pavement: two lanes each way
constexpr float kLaneOffset = 2.5f;    // m from a street's centre line to the middle of its right-hand lane
constexpr float kPitch = kBlockSize + kStreetWidth;
constexpr float kHalfExtent = 0.5f * (kBlocks * kBlockSize + (kBlocks + 1) * kStreetWidth);  // 312 m
constexpr int kRiverLine = kBlocks / 2;  // the street along X that is water
constexpr float kRiverWidth = kStreetWidth;
constexpr float kBridgeWidth = 12.0f;  // m; each bridge carries its street over the river

enum class BlockKind { Buildings, Park };

struct Building {
  int blockX = 0, blockZ = 0;
  glm::vec3 centre{0.0f};  // of the footprint, on the ground (y == 0)
  glm::vec2 size{0.0f};    // footprint, m (x, z)
  float height = 0.0f;     // m; the rooftop is at y == height
};

// A fixed pseudo-random number in [0, 1) from two integers, so the city is the same on every run.
float Hash01(int a, int b);
// Centre line coordinate of street k (0..kBlocks), along either axis.
float StreetLine(int k);
// Centre of block (i, j) on the ground; i counts from the west, j from the south.
glm::vec3 BlockCentre(int i, int j);
// The crossing of street line kx (along Z) with street line kz (along X), on the ground.
glm::vec3 Crossing(int kx, int kz);
BlockKind KindOf(int i, int j);
// Every building of the city, block by block; the same list on every call.
const std::vector<Building>& Buildings();
// The buildings of block (i, j); empty for a park.
std::vector<Building> BuildingsOf(int i, int j);
// The tallest building of the city, for the climb.
const Building& TallestBuilding();
// True when (x, z) lies on the river's water (between its banks, off the bridges).
bool OnRiver(float x, float z);
// Where the heroes start: on the pavement by the crossing north-west of the city's centre.
glm::vec3 StartPoint();

}  // namespace game::city

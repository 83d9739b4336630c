/*
 * Paints the texture atlas pixel by pixel in memory and builds meshes whose texture coordinates
 * point into it. The layout constants serve both sides: the painting loops place swatches, roads
 * and facades by them, and MeshBuilder finds the same areas again, so a change to one must suit
 * both. Each shape adds its vertices first, then joins them by index through Triangle, which
 * settles the winding. Shapes pile up in one mesh until Done hands it over and empties the
 * builder.
 */
#include "game/scenes/city_mesh.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace game::city {
namespace {

// The areas fit exactly: four facades of 192 pixels from x = 256 end at 1024, and 32 floors of 18
// pixels fill the height of 576. Sixteen swatches of 16 pixels end at 256, so one more would run
// into the first facade.
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasHeight = 576;
constexpr int kSwatchCell = 16;  // top-left row of flat colours
constexpr int kRoadLeft = 0;     // two road paints side by side below the swatches
constexpr int kRoadTop = 32;
constexpr int kRoadWidth = 128;  // pixels across a street (8 a metre)
constexpr int kRoadLength = 512;
constexpr int kFacadeLeft = 256;  // the facade tiles, side by side
constexpr int kBayPixels = 24;
constexpr int kFloorPixels = 18;
constexpr int kFacadeWidth = 8 * kBayPixels;
constexpr int kFacadeHeight = 32 * kFloorPixels;

// Clamps before scaling, so a sum that strays outside 0 to 1 cannot wrap round in the byte. Rounds
// to nearest: 0.5 becomes 128.
glm::u8vec4 Rgb(float r, float g, float b) {
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(r), byte(g), byte(b), 255};
}

glm::u8vec4 SwatchColour(Swatch s) {
  switch (s) {
    case Swatch::Asphalt:
      return Rgb(0.22f, 0.22f, 0.24f);
    case Swatch::Pavement:
      return Rgb(0.60f, 0.58f, 0.55f);
    case Swatch::Kerb:
      return Rgb(0.76f, 0.75f, 0.71f);
    case Swatch::LineWhite:
      return Rgb(0.92f, 0.92f, 0.90f);
    case Swatch::LineYellow:
      return Rgb(0.95f, 0.76f, 0.18f);
    case Swatch::Grass:
      return Rgb(0.31f, 0.55f, 0.24f);
    case Swatch::Path:
      return Rgb(0.74f, 0.66f, 0.50f);
    case Swatch::Water:
      return Rgb(0.13f, 0.33f, 0.52f);
    case Swatch::Concrete:
      return Rgb(0.52f, 0.52f, 0.50f);
    case Swatch::Trunk:
      return Rgb(0.40f, 0.27f, 0.15f);
    case Swatch::Leaves:
      return Rgb(0.17f, 0.43f, 0.18f);
    case Swatch::Roof:
      return Rgb(0.33f, 0.33f, 0.36f);
    case Swatch::Pole:
      return Rgb(0.24f, 0.26f, 0.29f);
    case Swatch::Rail:
      return Rgb(0.80f, 0.80f, 0.82f);
    case Swatch::RoofEdge:
      return Rgb(0.50f, 0.50f, 0.52f);
    case Swatch::Field:
      return Rgb(0.40f, 0.48f, 0.31f);
  }
  // Magenta makes a value outside the enum easy to spot; the switch has no default, so compilers
  // can warn about a missing case.
  return Rgb(1.0f, 0.0f, 1.0f);
}

// One pixel of a facade tile: (x, y) inside the tile, y from its top.
glm::u8vec4 FacadePixel(FacadeStyle style, int x, int y) {
  const int bay = x / kBayPixels;
  const int floor = y / kFloorPixels;
  // Cell coordinates scaled to 16 a side, so every pattern is drawn on the same small grid.
  const int bx = (x % kBayPixels) * 16 / kBayPixels;
  // Multiplying before dividing keeps the integer result from collapsing to 0: row 9 of an
  // 18-pixel floor gives 9 * 16 / 18 = 8.
  const int by = (y % kFloorPixels) * 16 / kFloorPixels;
  // A few rooms have their lights on.
  const bool lit = ((bay * 7 + floor * 5 + (floor / 3) * 3) % 13) == 3;
  // Falls from 1 at the top of a cell to about 0.67 at its last row, and darkens unlit panes only.
  const float shine = 1.0f - static_cast<float>(by) / 16.0f * 0.35f;  // sky in the upper panes
  switch (style) {
    case FacadeStyle::Stone: {
      if (bx >= 4 && bx <= 11 && by >= 3 && by <= 11) {
        // Tested before the light, so the mullion also crosses lit windows.
        if (bx == 8) return Rgb(0.55f, 0.50f, 0.42f);  // the frame's mullion
        return lit ? Rgb(0.92f, 0.82f, 0.52f) : Rgb(0.20f * shine, 0.26f * shine, 0.34f * shine + 0.05f);
      }
      if (by == 12 && bx >= 3 && bx <= 12) return Rgb(0.82f, 0.78f, 0.68f);  // sill
      return Rgb(0.72f, 0.65f, 0.53f);
    }
    case FacadeStyle::Glass: {
      // Only the left and top edges are drawn; the next cell's edges close the pane on the other
      // two sides.
      if (bx == 0 || by == 0) return Rgb(0.30f, 0.33f, 0.38f);
      return lit ? Rgb(0.80f, 0.78f, 0.60f) : Rgb(0.30f * shine, 0.46f * shine, 0.62f * shine + 0.08f);
    }
    case FacadeStyle::Brick: {
      if (bx >= 4 && bx <= 11 && by >= 2 && by <= 11) {
        return lit ? Rgb(0.90f, 0.78f, 0.48f) : Rgb(0.18f * shine, 0.21f * shine, 0.27f * shine + 0.04f);
      }
      if (by == 12 && bx >= 3 && bx <= 12) return Rgb(0.85f, 0.84f, 0.80f);
      // Uses raw pixels, not the 16-unit cell, so bricks stay even: courses 4 pixels high, joints
      // 8 apart, every other course shifted by 4. The tile's 192 pixels divide by 8, so the joints
      // continue where it repeats.
      const bool mortar = (y % 4 == 0) || ((x + ((y / 4) % 2) * 4) % 8 == 0);
      return mortar ? Rgb(0.62f, 0.45f, 0.40f) : Rgb(0.56f, 0.27f, 0.21f);
    }
    case FacadeStyle::White: {
      // The band takes the whole cell width, so it is decided before the window.
      if (by >= 12) return Rgb(0.70f, 0.71f, 0.72f);  // a band between floors
      if (bx >= 2 && bx <= 13 && by >= 2 && by <= 10) {
        return lit ? Rgb(0.92f, 0.84f, 0.58f) : Rgb(0.24f * shine, 0.31f * shine, 0.40f * shine + 0.05f);
      }
      return Rgb(0.86f, 0.86f, 0.83f);
    }
  }
  return Rgb(1.0f, 0.0f, 1.0f);
}

// One pixel of a road paint: x across the street (0 at its left kerb), y along it from the end
// where ZebraAtEnd has its crossing.
glm::u8vec4 RoadPixel(RoadPaint paint, int x, int y) {
  constexpr float kPerMetreAcross = static_cast<float>(kRoadWidth) / 16.0f;
  constexpr float kPerMetreAlong = static_cast<float>(kRoadLength) / 60.0f;
  // The half samples the pixel's centre. Column 84 gives 84.5 / 8 - 8 = 2.56 m right of the centre
  // line.
  const float s = (static_cast<float>(x) + 0.5f) / kPerMetreAcross - 8.0f;  // m from the centre line
  const float t = (static_cast<float>(y) + 0.5f) / kPerMetreAlong;          // m from the end
  const float fromFar = 60.0f - t;
  const bool zebraNear = t >= 0.5f && t <= 3.5f;
  const bool zebraFar = paint == RoadPaint::ZebraBothEnds && fromFar >= 0.5f && fromFar <= 3.5f;
  const float a = std::abs(s);
  // The limit of 7 m also keeps s + 7 from going negative, where fmod would return a negative
  // remainder and paint too much. Stripes are 0.55 m wide with equal gaps: s = 0 leaves 0.4 and is
  // painted.
  if ((zebraNear || zebraFar) && a <= 7.0f && std::fmod(s + 7.0f, 1.1f) < 0.55f) return Rgb(0.90f, 0.90f, 0.88f);
  // Lines stop 4 m short of an end with a zebra, but run right up to the far end of ZebraAtEnd,
  // which has none.
  const bool inLines = t > 4.0f && (paint == RoadPaint::ZebraAtEnd || fromFar > 4.0f);
  // Pixel centres lie 0.125 m apart, at 0.0625, 0.1875 and 0.3125 m, so each line is one pixel
  // wide. A much narrower range could miss them all.
  if (inLines && a >= 0.1f && a <= 0.3f) return Rgb(0.92f, 0.74f, 0.16f);  // the double centre line
  if (inLines && std::abs(a - 5.0f) <= 0.12f && std::fmod(t, 6.0f) < 3.0f) return Rgb(0.88f, 0.88f, 0.86f);
  // Darker towards the gutters and along the wheel tracks, so the road is not one flat grey.
  const float wear = (a > 7.4f ? -0.03f : 0.0f) + (std::abs(a - 2.5f) < 0.9f ? 0.015f : 0.0f);
  // A fixed pattern from the pixel position, between -0.012 and 0.012, so the atlas comes out the
  // same each time.
  const float grain = 0.006f * static_cast<float>(((x * 37 + y * 11) ^ (x * y)) % 5 - 2);
  const float g = 0.22f + wear + grain;
  return Rgb(g, g, g + 0.02f);
}

std::shared_ptr<engine::Texture> MakeAtlas() {
  // Starts as transparent black, which is what the unpainted gaps between the areas keep.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kAtlasWidth) * kAtlasHeight * 4, 0);
  auto set = [&px](int x, int y, glm::u8vec4 c) {
    const std::size_t i = (static_cast<std::size_t>(y) * kAtlasWidth + static_cast<std::size_t>(x)) * 4;
    px[i] = c.r;
    px[i + 1] = c.g;
    px[i + 2] = c.b;
    px[i + 3] = c.a;
  };
  // Field must stay the last swatch, since it ends this loop; a value added after it would not be
  // painted.
  for (int s = 0; s <= static_cast<int>(Swatch::Field); ++s) {
    const glm::u8vec4 c = SwatchColour(static_cast<Swatch>(s));
    for (int y = 0; y < kSwatchCell; ++y) {
      for (int x = 0; x < kSwatchCell; ++x) set(s * kSwatchCell + x, y, c);
    }
  }
  // The 2 is the number of RoadPaint values, and the enum's order decides which strip each paint
  // gets.
  for (int r = 0; r < 2; ++r) {
    for (int y = 0; y < kRoadLength; ++y) {
      for (int x = 0; x < kRoadWidth; ++x) {
        set(kRoadLeft + r * kRoadWidth + x, kRoadTop + y, RoadPixel(static_cast<RoadPaint>(r), x, y));
      }
    }
  }
  for (int f = 0; f < kFacadeStyles; ++f) {
    for (int y = 0; y < kFacadeHeight; ++y) {
      for (int x = 0; x < kFacadeWidth; ++x) {
        set(kFacadeLeft + f * kFacadeWidth + x, y, FacadePixel(static_cast<FacadeStyle>(f), x, y));
      }
    }
  }
  return std::make_shared<engine::Texture>(kAtlasWidth, kAtlasHeight, std::move(px));
}

// Texture coordinates (y from the bottom) of an atlas pixel position (y from the top).
glm::vec2 AtlasUv(float x, float y) {
  // Flips the vertical axis: pixel row 0 becomes v = 1 and row 288 becomes 0.5.
  return {x / static_cast<float>(kAtlasWidth), 1.0f - y / static_cast<float>(kAtlasHeight)};
}

glm::vec2 SwatchUv(Swatch s) {
  // The middle of the cell, 8 pixels from its edges, so texture filtering does not reach a
  // neighbouring colour. Grass, number 5, is read at pixel (88, 8).
  return AtlasUv(static_cast<float>(static_cast<int>(s) * kSwatchCell) + 0.5f * kSwatchCell, 0.5f * kSwatchCell);
}

}  // namespace

std::shared_ptr<engine::Texture> Atlas() {
  // Painted on the first call; later calls share the same texture, and the static pointer keeps it
  // alive.
  static const std::shared_ptr<engine::Texture> atlas = MakeAtlas();
  return atlas;
}

// Appends to all three arrays together, so one index fits position, normal and texture coordinate.
// The index holds until Done empties the mesh.
std::uint32_t MeshBuilder::Vertex(const glm::vec3& p, const glm::vec3& n, glm::vec2 uv) {
  mesh_.vertices.push_back(p);
  mesh_.normals.push_back(n);
  mesh_.uv.push_back(uv);
  return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
}

void MeshBuilder::Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  // Wound clockwise as seen from the side the normal faces, which is what the renderer keeps.
  const glm::vec3& pa = mesh_.vertices[a];
  const glm::vec3 face = glm::cross(mesh_.vertices[b] - pa, mesh_.vertices[c] - pa);
  // Callers may therefore give corners in either direction. For (0,0,0), (1,0,0), (1,0,1) with an
  // upward normal the cross product is (0,-1,0), so b and c swap. Only the first corner's normal
  // is looked at.
  if (glm::dot(face, mesh_.normals[a]) < 0.0f) std::swap(b, c);
  mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
}

// Splits along the diagonal from a to c, so corners given out of order round the edge would make
// overlapping triangles. The four vertices are not shared with other faces, which keeps edges
// hard.
void MeshBuilder::Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                       const glm::vec3& normal, Swatch swatch) {
  const glm::vec2 uv = SwatchUv(swatch);
  const std::uint32_t ia = Vertex(a, normal, uv);
  const std::uint32_t ib = Vertex(b, normal, uv);
  const std::uint32_t ic = Vertex(c, normal, uv);
  const std::uint32_t id = Vertex(d, normal, uv);
  Triangle(ia, ib, ic);
  Triangle(ia, ic, id);
}

// The vec2 corners hold world X and Z, so min.y and max.y are Z values, not heights.
void MeshBuilder::Floor(glm::vec2 min, glm::vec2 max, float y, Swatch swatch) {
  Quad({min.x, y, min.y}, {max.x, y, min.y}, {max.x, y, max.y}, {min.x, y, max.y}, {0, 1, 0}, swatch);
}

void MeshBuilder::Box(const glm::vec3& min, const glm::vec3& max, Swatch top, Swatch sides, bool withBottom) {
  const glm::vec3& a = min;
  const glm::vec3& b = max;
  Floor({a.x, a.z}, {b.x, b.z}, b.y, top);
  // Left out by default, which saves a face on boxes that stand on the ground; ask for it where
  // the underside can be seen.
  if (withBottom) Quad({a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, a.y, b.z}, {a.x, a.y, b.z}, {0, -1, 0}, top);
  Quad({a.x, a.y, a.z}, {b.x, a.y, a.z}, {b.x, b.y, a.z}, {a.x, b.y, a.z}, {0, 0, -1}, sides);
  Quad({a.x, a.y, b.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {a.x, b.y, b.z}, {0, 0, 1}, sides);
  Quad({a.x, a.y, a.z}, {a.x, a.y, b.z}, {a.x, b.y, b.z}, {a.x, b.y, a.z}, {-1, 0, 0}, sides);
  Quad({b.x, a.y, a.z}, {b.x, a.y, b.z}, {b.x, b.y, b.z}, {b.x, b.y, a.z}, {1, 0, 0}, sides);
}

void MeshBuilder::Facade(const glm::vec3& origin, const glm::vec3& along, float width, float height,
                         const glm::vec3& normal, FacadeStyle style) {
  // Written as a negated test so that NaN is turned away along with zero and negative sizes.
  // `along` must have unit length, as it is multiplied by metres below.
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  // Half a texel in from the tile's edges, so the neighbours in the atlas never bleed in.
  const float x0 = static_cast<float>(kFacadeLeft + static_cast<int>(style) * kFacadeWidth) + 0.5f;
  const float x1 = x0 + static_cast<float>(kFacadeWidth) - 1.0f;
  const float yTop = 0.5f;
  const float yBottom = static_cast<float>(kFacadeHeight) - 0.5f;
  // The small allowance stops a rounding error from adding a sliver of a tile: 26.00001 m still
  // gives one column, while 30 m gives two, the second 4 m wide.
  const int cols = static_cast<int>(std::ceil(width / kFacadeTileWidth - 1e-3f));
  const int rows = static_cast<int>(std::ceil(height / kFacadeTileHeight - 1e-3f));
  for (int r = 0; r < rows; ++r) {
    const float h0 = static_cast<float>(r) * kFacadeTileHeight;
    const float h1 = std::min(height, h0 + kFacadeTileHeight);
    for (int c = 0; c < cols; ++c) {
      const float w0 = static_cast<float>(c) * kFacadeTileWidth;
      const float w1 = std::min(width, w0 + kFacadeTileWidth);
      // The pattern runs from the ground up, so every building's ground floor starts it.
      const float u0 = x0, u1 = x0 + (x1 - x0) * (w1 - w0) / kFacadeTileWidth;
      // Each row starts again at the tile's bottom and a partial row is cut, not squeezed: a 48 m
      // wall uses the lower half, from pixel 575.5 up to 288.
      const float vb = yBottom, vt = yBottom - (yBottom - yTop) * (h1 - h0) / kFacadeTileHeight;
      // Tiles cannot share vertices, because the texture coordinate jumps back to the start of the
      // pattern at each seam.
      const std::uint32_t a = Vertex(origin + along * w0 + up * h0, normal, AtlasUv(u0, vb));
      const std::uint32_t b = Vertex(origin + along * w1 + up * h0, normal, AtlasUv(u1, vb));
      const std::uint32_t cc = Vertex(origin + along * w1 + up * h1, normal, AtlasUv(u1, vt));
      const std::uint32_t d = Vertex(origin + along * w0 + up * h1, normal, AtlasUv(u0, vt));
      Triangle(a, b, cc);
      Triangle(a, cc, d);
    }
  }
}

void MeshBuilder::Road(const glm::vec3& from, const glm::vec3& to, float width, RoadPaint paint) {
  const glm::vec3 along = to - from;
  // Equal ends have no direction to normalise, so nothing is added.
  if (!(glm::length(along) > 0.0f)) return;
  // Points to the right of travel: a street going north, along +Z, gets an `across` towards +X,
  // half the width long.
  const glm::vec3 across = glm::normalize(glm::vec3(along.z, 0.0f, -along.x)) * (0.5f * width);
  const float left = static_cast<float>(kRoadLeft + static_cast<int>(paint) * kRoadWidth) + 0.5f;
  const float right = left + static_cast<float>(kRoadWidth) - 1.0f;
  // The paint's first row is the end with its crossing: `to` for ZebraAtEnd.
  const float atTo = static_cast<float>(kRoadTop) + 0.5f;
  // The last row of the strip, 543.5. The rows always span the whole street, so a shorter street
  // squeezes its zebras and dashes.
  const float atFrom = atTo + static_cast<float>(kRoadLength) - 1.0f;
  const glm::vec3 n(0.0f, 1.0f, 0.0f);
  const std::uint32_t a = Vertex(from - across, n, AtlasUv(left, atFrom));
  const std::uint32_t b = Vertex(from + across, n, AtlasUv(right, atFrom));
  const std::uint32_t c = Vertex(to + across, n, AtlasUv(right, atTo));
  const std::uint32_t d = Vertex(to - across, n, AtlasUv(left, atTo));
  Triangle(a, b, c);
  Triangle(a, c, d);
}

// Joins a ring of eight points to one apex above and one below, 16 triangles in all; `height` is
// the full distance between the apexes. The radius must be above zero, or the facets have no
// normal.
void MeshBuilder::Crown(const glm::vec3& centre, float radius, float height, Swatch swatch) {
  constexpr int kSides = 8;
  const glm::vec2 uv = SwatchUv(swatch);
  const glm::vec3 top = centre + glm::vec3(0.0f, height * 0.5f, 0.0f);
  const glm::vec3 bottom = centre - glm::vec3(0.0f, height * 0.5f, 0.0f);
  for (int i = 0; i < kSides; ++i) {
    const float a0 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSides;
    // The last side ends at a full turn, which meets the first point and closes the ring.
    const float a1 = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i + 1) / kSides;
    const glm::vec3 p0 = centre + radius * glm::vec3(std::cos(a0), 0.0f, std::sin(a0));
    const glm::vec3 p1 = centre + radius * glm::vec3(std::cos(a1), 0.0f, std::sin(a1));
    for (const glm::vec3& apex : {top, bottom}) {
      // Flat-shaded facets: each triangle has its own normal, so the crown reads as faceted leaves.
      glm::vec3 n = glm::normalize(glm::cross(p1 - p0, apex - p0));
      const glm::vec3 outward = (p0 + p1 + apex) / 3.0f - centre;
      // The same edge gives opposite cross products for the upper and lower apex, so the normal is
      // turned away from the centre before Triangle winds by it.
      if (glm::dot(n, outward) < 0.0f) n = -n;
      const std::uint32_t a = Vertex(p0, n, uv);
      const std::uint32_t b = Vertex(p1, n, uv);
      const std::uint32_t c = Vertex(apex, n, uv);
      Triangle(a, b, c);
    }
  }
}

std::shared_ptr<const engine::Mesh> MeshBuilder::Done() {
  // Bounds are computed before the move, because the finished mesh is const.
  mesh_.RecalculateBounds();
  auto mesh = std::make_shared<const engine::Mesh>(std::move(mesh_));
  // A moved-from mesh has no promised contents; a new one makes sure the next shape starts at
  // index 0.
  mesh_ = engine::Mesh();
  return mesh;
}

}  // namespace game::city

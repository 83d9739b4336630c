#pragma once
// The city's art: one generated texture atlas (flat colour swatches and a few facade patterns) and a
// builder that merges boxes, quads and facades into one mesh, so a whole district draws with one
// material in one call.

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#include "engine/image/texture.h"
#include "engine/render/mesh.h"

namespace game::city {

// Flat colours of the atlas, one 16-pixel cell each along its top row.
enum class Swatch : std::uint8_t {
  Asphalt,
  Pavement,
  Kerb,
  LineWhite,
  LineYellow,
  Grass,
  Path,
  Water,
  Concrete,
  Trunk,
  Leaves,
  Roof,
  Pole,
  Rail,
  RoofEdge,
  Field,
};

// Facade patterns of the atlas: windows in a wall, eight bays by thirty-two floors, enough for
// every wall of the city in one quad (a wider or taller one repeats the tile).
enum class FacadeStyle : std::uint8_t { Stone, Glass, Brick, White };
constexpr int kFacadeStyles = 4;
constexpr float kFacadeTileWidth = 26.0f;   // m of wall the pattern covers across
constexpr float kFacadeTileHeight = 96.0f;  // m up

// The paint of a street between two crossings, in the atlas: lanes, centre lines and zebras,
// across the whole street width, stretched along whatever length the street has.
enum class RoadPaint : std::uint8_t { ZebraBothEnds, ZebraAtEnd };

// The atlas, made once per process and shared by every city built.
std::shared_ptr<engine::Texture> Atlas();

class MeshBuilder {
 public:
  // A flat quad; corners in order round its face, `normal` the side it shows to.
  void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal,
            Swatch swatch);
  // A horizontal rectangle facing up at height y.
  void Floor(glm::vec2 min, glm::vec2 max, float y, Swatch swatch);
  // An axis-aligned box of one colour; `sides` the colour of its four walls (top and bottom use `top`).
  void Box(const glm::vec3& min, const glm::vec3& max, Swatch top, Swatch sides, bool withBottom = false);
  void Box(const glm::vec3& min, const glm::vec3& max, Swatch swatch) { Box(min, max, swatch, swatch); }
  // A wall of windows from `origin` (its lower-left corner seen from outside) along `along` for
  // `width` m and up `height` m, in tiles of the pattern; `normal` faces outwards.
  void Facade(const glm::vec3& origin, const glm::vec3& along, float width, float height, const glm::vec3& normal,
              FacadeStyle style);
  // A street from `from` to `to` (centre line, on the ground) `width` m wide, painted; with
  // ZebraAtEnd the crossing is at `to`.
  void Road(const glm::vec3& from, const glm::vec3& to, float width, RoadPaint paint);
  // A rough ball of leaves: an eight-sided double cone, squashed.
  void Crown(const glm::vec3& centre, float radius, float height, Swatch swatch);

  [[nodiscard]] bool empty() const { return mesh_.vertices.empty(); }
  [[nodiscard]] std::size_t vertexCount() const { return mesh_.vertices.size(); }
  // The mesh made so far; the builder starts over.
  std::shared_ptr<const engine::Mesh> Done();

 private:
  std::uint32_t Vertex(const glm::vec3& p, const glm::vec3& n, glm::vec2 uv);
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);

  engine::Mesh mesh_;
};

}  // namespace game::city

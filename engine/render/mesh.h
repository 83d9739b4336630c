#pragma once
// Mesh: triangles in the object's own space (positions, normals, uvs), and the built-in shapes.
// Meshes are plain data; the renderer uploads one on first use and forgets it when it is freed.
//
// Built-in shapes follow the engine's usual sizes: a unit box and a sphere of diameter 1 centred on
// the origin, a capsule and a cylinder 2 tall and 1 wide along Y, a 10 × 10 plane in XZ facing up,
// and a unit quad in XY facing -Z (towards a camera that looks along +Z).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class PrimitiveType : std::int32_t { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };
std::string ToString(PrimitiveType type);

struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  [[nodiscard]] glm::vec3 center() const { return (min + max) * 0.5f; }
  [[nodiscard]] glm::vec3 extents() const { return (max - min) * 0.5f; }
};

// The axis-aligned box around `local` moved by `model`.
[[nodiscard]] Bounds WorldBounds(const Bounds& local, const glm::mat4& model);

class Mesh {
 public:
  Mesh() = default;
  ~Mesh();
  Mesh(const Mesh& other)
      : vertices(other.vertices),
        normals(other.normals),
        uv(other.uv),
        triangles(other.triangles),
        lowDetail(other.lowDetail) {
    RecalculateBounds();
  }
  Mesh& operator=(const Mesh& other);

  std::vector<glm::vec3> vertices;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uv;
  std::vector<std::uint32_t> triangles;  // three indices per triangle

  // Call after changing the arrays, so bounds follow and the renderer uploads the mesh again.
  void RecalculateBounds();
  [[nodiscard]] const Bounds& bounds() const { return bounds_; }
  [[nodiscard]] std::uint64_t revision() const { return revision_; }

  // A coarser version for when the mesh covers few pixels, and for the shadow map. The built-in
  // round shapes have one; a mesh without draws itself at every distance.
  std::shared_ptr<const Mesh> lowDetail;

  // Shared, never changed: every renderer of a box draws the same one.
  static std::shared_ptr<const Mesh> Primitive(PrimitiveType type);

  // Called as a mesh goes, so the renderer can free what it uploaded for it.
  static inline void (*releaseHook)(const Mesh*) = nullptr;

 private:
  Bounds bounds_;
  std::uint64_t revision_ = 0;
};

}  // namespace engine

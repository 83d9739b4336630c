/*
 * Generates the built-in shapes as triangle lists and keeps a mesh's box and revision in step with
 * its vertices. Each shape function gives Builder a formula from (u, v) to position and normal;
 * Grid samples it, Triangle settles the winding and Done returns the finished constant mesh.
 * Primitive builds the whole set once and hands out shared pointers. The renderer compares
 * revisions to decide on a new upload, so copying and assigning end in RecalculateBounds.
 */
#include "engine/render/mesh.h"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/enum_names.h"

namespace engine {

constexpr std::array<EnumMember<PrimitiveType>, 6> kPrimitiveTypeNames{{
    {PrimitiveType::Sphere, "Sphere"},
    {PrimitiveType::Capsule, "Capsule"},
    {PrimitiveType::Cylinder, "Cylinder"},
    {PrimitiveType::Cube, "Cube"},
    {PrimitiveType::Plane, "Plane"},
    {PrimitiveType::Quad, "Quad"},
}};

std::string ToString(PrimitiveType type) { return NameIn(kPrimitiveTypeNames, type); }

Bounds WorldBounds(const Bounds& local, const glm::mat4& m) {
  // The centre moves; the extents go through the absolute matrix.
  const glm::vec3 c(m * glm::vec4(local.center(), 1.0f));
  const glm::vec3 e = local.extents();
  glm::vec3 ext(0.0f);
  for (int i = 0; i < 3; ++i) {
    // A unit box turned 45° about Y has e = 0.5 each way, so ext.x ≈ 0.707 × 0.5 + 0.707 × 0.5 ≈
    // 0.707 while y stays 0.5. Signed terms could cancel and shrink the box.
    ext[i] = std::abs(m[0][i]) * e.x + std::abs(m[1][i]) * e.y + std::abs(m[2][i]) * e.z;
  }
  return {c - ext, c + ext};
}

Mesh::~Mesh() {
  // The renderer files its buffers under this address; left there, they could be taken for those
  // of a later mesh at the same place.
  if (releaseHook != nullptr) releaseHook(this);
}

Mesh& Mesh::operator=(const Mesh& other) {
  if (this == &other) return *this;
  vertices = other.vertices;
  normals = other.normals;
  uv = other.uv;
  triangles = other.triangles;
  lowDetail = other.lowDetail;
  // Raises this mesh's own counter. Taking over the other's number could repeat the one already
  // uploaded, and the old buffers would stay in use.
  RecalculateBounds();
  return *this;
}

void Mesh::RecalculateBounds() {
  ++revision_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out: x values of 5 to 7 give 5–7, not 0–7.
  bounds_.min = bounds_.max = vertices[0];
  for (const glm::vec3& v : vertices) {
    bounds_.min = glm::min(bounds_.min, v);
    bounds_.max = glm::max(bounds_.max, v);
  }
}

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Builds shapes vertex by vertex. Triangles are wound so that, seen from the side their normals
// face, they run clockwise on screen: whatever order a shape lists them in is put right here.
class Builder {
 public:
  std::uint32_t Vertex(glm::vec3 p, glm::vec3 n, glm::vec2 t) {
    mesh_.vertices.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uv.push_back(t);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const glm::vec3& pa = mesh_.vertices[a];
    const glm::vec3 face = glm::cross(mesh_.vertices[b] - pa, mesh_.vertices[c] - pa);
    // A tolerance rather than zero, because sin(π) in floats is not exactly 0 and a sphere's
    // top-pole vertices differ slightly.
    if (glm::dot(face, face) < 1e-14f) return;  // degenerate (a pole)
    const glm::vec3 n = mesh_.normals[a] + mesh_.normals[b] + mesh_.normals[c];
    // For the quad facing -Z, the first triangle's cross product is (0, 0, 1) and its normals sum
    // to (0, 0, -3): the dot is -3, so b and c swap.
    if (glm::dot(face, n) < 0.0f) std::swap(b, c);
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
  }
  // Corners must be given in order around the edge, since a–c is the diagonal.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // A grid of (cols + 1) × (rows + 1) vertices from `at(u, v)` with u, v in 0–1.
  template <class Fn>
  void Grid(int cols, int rows, Fn at) {
    // Offsets the indices so that several grids can share one mesh, as a capsule's wall and two
    // caps do.
    const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    for (int r = 0; r <= rows; ++r) {
      for (int c = 0; c <= cols; ++c) {
        const glm::vec2 uv(static_cast<float>(c) / static_cast<float>(cols),
                           static_cast<float>(r) / static_cast<float>(rows));
        const auto [p, n] = at(uv.x, uv.y);
        Vertex(p, n, uv);
      }
    }
    const auto stride = static_cast<std::uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < cols; ++c) {
        // With 10 columns the stride is 11, so row 2, column 3 gives i = 25 and the quad 25, 26,
        // 37, 36.
        const std::uint32_t i = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
        Quad(i, i + 1, i + stride + 1, i + stride);
      }
    }
  }
  std::shared_ptr<const Mesh> Done(std::shared_ptr<const Mesh> lowDetail = nullptr) {
    mesh_.lowDetail = std::move(lowDetail);
    mesh_.RecalculateBounds();
    return std::make_shared<const Mesh>(std::move(mesh_));
  }

 private:
  Mesh mesh_;
};

struct PointNormal {
  glm::vec3 p;
  glm::vec3 n;
};

// Each face has four vertices of its own, 24 in all, so normals stay flat up to the edges.
std::shared_ptr<const Mesh> MakeBox() {
  Builder b;
  for (int axis = 0; axis < 3; ++axis) {
    for (const float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      const glm::vec3 u = axis == 0 ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
      const glm::vec3 v = axis == 1 ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
      b.Grid(1, 1, [&](float s, float t) { return PointNormal{n * 0.5f + u * (s - 0.5f) + v * (t - 0.5f), n}; });
    }
  }
  return b.Done();
}

glm::vec3 OnSphere(float u, float v) {
  const float theta = u * 2.0f * kPi;
  const float phi = v * kPi;  // 0 at the bottom pole
  return {std::cos(theta) * std::sin(phi), -std::cos(phi), std::sin(theta) * std::sin(phi)};
}

// Round shapes come in two levels of detail: `segments` around (and proportionally up).
std::shared_ptr<const Mesh> MakeSphere(int segments = 24) {
  Builder b;
  b.Grid(segments, segments / 2, [](float u, float v) {  // an even count of rows keeps the equator
    const glm::vec3 n = OnSphere(u, v);
    return PointNormal{n * 0.5f, n};
  });
  // The recursion ends at 8 segments, which gets no coarser mesh.
  return b.Done(segments > 8 ? MakeSphere(8) : nullptr);
}

// A capsule or cylinder 2 tall and 1 wide: a side wall, and either half spheres or flat discs.
std::shared_ptr<const Mesh> MakeRound(bool capsule, int segments = 24) {
  Builder b;
  const float r = 0.5f;
  // A capsule's caps add the radius: 0.5 + 0.5 reaches the same ±1 as the cylinder's 1.0.
  const float half = capsule ? 0.5f : 1.0f;  // half the height of the straight part
  b.Grid(segments, 1, [&](float u, float v) {
    const glm::vec3 n(std::cos(u * 2.0f * kPi), 0.0f, std::sin(u * 2.0f * kPi));
    return PointNormal{n * r + glm::vec3(0.0f, -half + 2.0f * half * v, 0.0f), n};
  });
  for (const float sign : {-1.0f, 1.0f}) {
    if (capsule) {
      b.Grid(segments, segments / 4, [&](float u, float v) {
        glm::vec3 n = OnSphere(u, v * 0.5f);  // the lower half, pole first
        n.y *= -sign;                         // turned to bulge away from the wall
        return PointNormal{n * r + glm::vec3(0.0f, sign * half, 0.0f), n};
      });
    } else {
      const glm::vec3 n(0.0f, sign, 0.0f);
      b.Grid(segments, 1, [&](float u, float v) {
        const glm::vec3 rim(std::cos(u * 2.0f * kPi), 0.0f, std::sin(u * 2.0f * kPi));
        // At v = 0 the whole row falls on the centre, so Triangle drops half of each quad and the
        // disc becomes a fan.
        return PointNormal{rim * r * v + glm::vec3(0.0f, sign * half, 0.0f), n};
      });
    }
  }
  return b.Done(segments > 8 ? MakeRound(capsule, 8) : nullptr);
}

std::shared_ptr<const Mesh> MakePlane() {
  Builder b;
  b.Grid(10, 10, [](float u, float v) {
    return PointNormal{{(u - 0.5f) * 10.0f, 0.0f, (v - 0.5f) * 10.0f}, {0, 1, 0}};
  });
  return b.Done();
}

std::shared_ptr<const Mesh> MakeQuad() {
  Builder b;
  b.Grid(1, 1, [](float u, float v) { return PointNormal{{u - 0.5f, v - 0.5f, 0.0f}, {0, 0, -1}}; });
  return b.Done();
}

}  // namespace

std::shared_ptr<const Mesh> Mesh::Primitive(PrimitiveType type) {
  // Built on the first call. The order must match the values of PrimitiveType, which index it.
  static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {MakeSphere(), MakeRound(true), MakeRound(false),
                                                                    MakeBox(),    MakePlane(),     MakeQuad()};
  const auto i = static_cast<std::size_t>(type);
  // A value outside the enum gives the box; a negative one turns into a huge index and does too.
  return i < meshes.size() ? meshes[i] : meshes[3];
}

}  // namespace engine

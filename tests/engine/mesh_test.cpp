#include <gtest/gtest.h>

#include "engine/render/mesh.h"

using namespace engine;

namespace {

struct ShapeCase {
  PrimitiveType type;
  glm::vec3 size;  // of the bounds
};

class PrimitiveMeshTest : public ::testing::TestWithParam<ShapeCase> {};

// Every triangle of a built-in shape faces away from the shape's axis (closed shapes) or along its
// normal (plane, quad), at both levels of detail, and the shape has the size the engine promises.
TEST_P(PrimitiveMeshTest, TrianglesFaceOutwardsAndTheSizeIsRight) {
  const ShapeCase c = GetParam();
  const auto mesh = Mesh::Primitive(c.type);
  for (const Mesh* m : {mesh.get(), mesh->lowDetail.get()}) {
    if (m == nullptr) continue;
    const glm::vec3 size = m->bounds().max - m->bounds().min;
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    ASSERT_FALSE(m->triangles.empty());
    int inward = 0;
    for (std::size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
      const glm::vec3 a = m->vertices[m->triangles[i]];
      const glm::vec3 b = m->vertices[m->triangles[i + 1]];
      const glm::vec3 d = m->vertices[m->triangles[i + 2]];
      const glm::vec3 face = glm::cross(b - a, d - a);
      const glm::vec3 centre = (a + b + d) / 3.0f;
      // Outwards from the nearest point of the shape's core (its axis for the round ones).
      glm::vec3 out = c.type == PrimitiveType::Plane  ? glm::vec3(0, 1, 0)
                      : c.type == PrimitiveType::Quad ? glm::vec3(0, 0, -1)
                                                      : centre;
      if (c.type == PrimitiveType::Capsule) out.y = centre.y - glm::clamp(centre.y, -0.5f, 0.5f);
      if (c.type == PrimitiveType::Cylinder && std::abs(centre.y) < 0.999f) out.y = 0.0f;
      if (glm::dot(face, out) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << ToString(c.type);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Values(ShapeCase{PrimitiveType::Cube, {1, 1, 1}}, ShapeCase{PrimitiveType::Sphere, {1, 1, 1}},
                      ShapeCase{PrimitiveType::Capsule, {1, 2, 1}}, ShapeCase{PrimitiveType::Cylinder, {1, 2, 1}},
                      ShapeCase{PrimitiveType::Plane, {10, 0, 10}}, ShapeCase{PrimitiveType::Quad, {1, 1, 0}}),
    [](const auto& info) { return std::string(ToString(info.param.type)); });

}  // namespace

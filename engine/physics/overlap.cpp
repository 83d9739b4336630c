#include "engine/physics/overlap.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::physics_detail {
namespace {

// Spheres and capsules are both a segment with a radius.
struct Swept {
  glm::vec3 a, b;
  float radius;
};

Swept AsSwept(const ColliderShape& s, const ShapePose& p) {
  if (s.kind == ColliderKind::Sphere) return {p.position, p.position, s.radius};
  glm::vec3 axis(0.0f);
  axis[s.axis] = s.cylinderHeight * 0.5f;
  const glm::vec3 half = p.rotation * axis;
  return {p.position - half, p.position + half, s.radius};
}

// Squared distance between segments p1q1 and p2q2.
float SegmentSegmentDistance2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2, const glm::vec3& q2) {
  constexpr float kEps = 1e-12f;
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= kEps && e <= kEps) {
    // both points
  } else if (a <= kEps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= kEps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 gap = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(gap, gap);
}

bool SweptSwept(const Swept& x, const Swept& y) {
  const float reach = x.radius + y.radius;
  return SegmentSegmentDistance2(x.a, x.b, y.a, y.b) <= reach * reach;
}

bool BoxSphere(const ColliderShape& box, const ShapePose& pb, const glm::vec3& center, float radius) {
  const glm::vec3 local = glm::inverse(pb.rotation) * (center - pb.position);
  const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const glm::vec3 gap = local - closest;
  return glm::dot(gap, gap) <= radius * radius;
}

// Separating axes: the three face normals of each box and the nine edge cross products.
bool BoxBox(const ColliderShape& a, const ShapePose& pa, const ColliderShape& b, const ShapePose& pb) {
  const glm::mat3 ra = glm::mat3_cast(pa.rotation), rb = glm::mat3_cast(pb.rotation);
  const glm::vec3 t = pb.position - pa.position;
  auto separated = [&](const glm::vec3& axis) {
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return false;  // parallel edges: the face axes decide
    float ea = 0.0f, eb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ea += a.halfExtents[i] * std::fabs(glm::dot(ra[i], axis));
      eb += b.halfExtents[i] * std::fabs(glm::dot(rb[i], axis));
    }
    return std::fabs(glm::dot(t, axis)) > ea + eb;
  };
  for (int i = 0; i < 3; ++i) {
    if (separated(ra[i]) || separated(rb[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (separated(glm::cross(ra[i], rb[j]))) return false;
    }
  }
  return true;
}

}  // namespace

std::optional<bool> Overlap(const ColliderShape& a, const ShapePose& pa, const ColliderShape& b, const ShapePose& pb) {
  const bool aBox = a.kind == ColliderKind::Box, bBox = b.kind == ColliderKind::Box;
  if (aBox && bBox) return BoxBox(a, pa, b, pb);
  if (!aBox && !bBox) return SweptSwept(AsSwept(a, pa), AsSwept(b, pb));
  const ColliderShape& box = aBox ? a : b;
  const ShapePose& boxPose = aBox ? pa : pb;
  const ColliderShape& round = aBox ? b : a;
  const ShapePose& roundPose = aBox ? pb : pa;
  if (round.kind == ColliderKind::Sphere) return BoxSphere(box, boxPose, roundPose.position, round.radius);
  return std::nullopt;
}

}  // namespace engine::physics_detail

/*
 * Answers overlap and ray-entry questions in closed form by reducing the shapes to two families:
 * oriented boxes, and segments with a radius. The two public functions at the end pick a helper by
 * shape kind and convert spheres and capsules to segments on the way. Box tests rotate the other
 * operand into the box's frame or project both boxes on shared axes, while round shapes compare
 * distances to a segment. Nothing is stored between calls, and the ray formulas rely on a unit
 * direction.
 */
#include "engine/physics/overlap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace engine::physics_detail {
namespace {

// Spheres and capsules are both a segment with a radius.
struct Swept {
  glm::vec3 a, b;
  float radius;
};

// A sphere becomes a segment of zero length, which the helpers below must tolerate. A capsule's
// segment spans only its cylinder: height 1 and radius 0.5 give ends at -0.5 and +0.5, and a full
// length of 2.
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
      // The denominator vanishes for parallel segments, where s = 0 serves as a start and the
      // clamping of t below corrects it. For x from 0 to 2 against x from 5 to 6, t comes out as
      // -5, is clamped to 0, and s becomes 1, leaving a squared distance of 9.
      s = denom > kEps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        // Once t is pinned to an end, the earlier s is no longer the nearest, so it is solved
        // again for that end point.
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
  // Clamping gives the box point nearest the centre. A centre inside the box is its own nearest
  // point, so the gap is zero and any radius overlaps.
  const glm::vec3 closest = glm::clamp(local, -box.halfExtents, box.halfExtents);
  const glm::vec3 gap = local - closest;
  return glm::dot(gap, gap) <= radius * radius;
}

// Separating axes: the three face normals of each box and the nine edge cross products.
bool BoxBox(const ColliderShape& a, const ShapePose& pa, const ColliderShape& b, const ShapePose& pb) {
  const glm::mat3 ra = glm::mat3_cast(pa.rotation), rb = glm::mat3_cast(pb.rotation);
  const glm::vec3 t = pb.position - pa.position;
  auto separated = [&](const glm::vec3& axis) {
    // Axes need no normalising: the centre distance and both projected extents grow with the axis
    // length alike.
    const float len2 = glm::dot(axis, axis);
    if (len2 < 1e-10f) return false;  // parallel edges: the face axes decide
    float ea = 0.0f, eb = 0.0f;
    for (int i = 0; i < 3; ++i) {
      ea += a.halfExtents[i] * std::fabs(glm::dot(ra[i], axis));
      eb += b.halfExtents[i] * std::fabs(glm::dot(rb[i], axis));
    }
    return std::fabs(glm::dot(t, axis)) > ea + eb;
  };
  // One separating axis proves the boxes apart, so the cheap face normals go before the cross
  // products.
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

// The entering root of a ray against a sphere the ray starts outside of; negative when it misses.
float EnterSphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center, float radius) {
  // With a unit direction the quadratic's leading factor is 1. From 5 units away, straight at a
  // sphere of radius 1, b = -5, c = 24 and h = 1, so the entry is at 4.
  const glm::vec3 oc = origin - center;
  const float b = glm::dot(oc, dir);
  const float c = glm::dot(oc, oc) - radius * radius;
  const float h = b * b - c;
  if (h < 0.0f) return -1.0f;
  return -b - std::sqrt(h);
}

std::optional<RayEntry> RayIntoBox(const ColliderShape& box, const ShapePose& p, const glm::vec3& origin,
                                   const glm::vec3& direction, float maxDistance) {
  const glm::quat inv = glm::inverse(p.rotation);
  // Rotation keeps lengths, so distances found in the box's frame are valid in the world.
  const glm::vec3 o = inv * (origin - p.position);
  const glm::vec3 d = inv * direction;
  float enter = -std::numeric_limits<float>::infinity();
  float leave = std::numeric_limits<float>::infinity();
  int axis = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = box.halfExtents[i];
    if (std::fabs(d[i]) < 1e-12f) {
      if (std::fabs(o[i]) > h) return std::nullopt;  // parallel to this slab and outside it
      continue;
    }
    float t1 = (-h - o[i]) / d[i];
    float t2 = (h - o[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    // The ray is inside the box only once it has entered all three slabs, so the latest entry
    // counts, and its axis tells which face was hit.
    if (t1 > enter) {
      enter = t1;
      axis = i;
    }
    leave = std::min(leave, t2);
    if (enter > leave) return std::nullopt;
  }
  if (enter < 0.0f || enter > maxDistance) return std::nullopt;  // inside, behind or too far
  glm::vec3 n(0.0f);
  // The entered face looks against the ray: moving along +x from x = -3 into a box of half size 1
  // enters at distance 2 with normal -x.
  n[axis] = d[axis] > 0.0f ? -1.0f : 1.0f;
  return RayEntry{enter, p.rotation * n};
}

std::optional<RayEntry> RayIntoSwept(const Swept& s, const glm::vec3& origin, const glm::vec3& dir, float maxDistance) {
  const glm::vec3 ba = s.b - s.a;
  const float baba = glm::dot(ba, ba);
  auto closestOnAxis = [&](const glm::vec3& q) {
    if (baba <= 1e-12f) return s.a;
    return s.a + ba * std::clamp(glm::dot(q - s.a, ba) / baba, 0.0f, 1.0f);
  };
  const glm::vec3 gap = origin - closestOnAxis(origin);
  if (glm::dot(gap, gap) < s.radius * s.radius) return std::nullopt;  // starts inside
  // The entry is the first of the three entering surfaces: either cap and the side between them.
  float best = std::numeric_limits<float>::infinity();
  // Whole spheres are tested, although part of each lies within the capsule. A root there cannot
  // precede the true entry, so taking the minimum discards it.
  for (const glm::vec3& cap : {s.a, s.b}) {
    const float t = EnterSphere(origin, dir, cap, s.radius);
    if (t >= 0.0f) best = std::min(best, t);
  }
  const float bard = glm::dot(ba, dir);
  const float a = baba - bard * bard;
  // Zero when the ray runs along the axis or the segment is a point; only the caps can be entered
  // then.
  if (a > 1e-12f) {
    const glm::vec3 oa = origin - s.a;
    const float baoa = glm::dot(ba, oa);
    // The infinite cylinder's equation is multiplied by baba to avoid dividing by it. For an axis
    // from (0,0,0) to (0,2,0), radius 1 and a ray along +x from (-3,1,0): a = 4, b = -12, c = 32,
    // h = 16, so t = 2.
    const float b = baba * glm::dot(dir, oa) - baoa * bard;
    const float c = baba * glm::dot(oa, oa) - baoa * baoa - s.radius * s.radius * baba;
    const float h = b * b - a * c;
    if (h >= 0.0f) {
      const float t = (-b - std::sqrt(h)) / a;
      const float y = baoa + t * bard;
      // y is the position along the axis scaled by its length, so 0 to baba is the stretch between
      // the caps.
      if (t >= 0.0f && y >= 0.0f && y <= baba) best = std::min(best, t);
    }
  }
  if (!std::isfinite(best) || best > maxDistance) return std::nullopt;
  const glm::vec3 at = origin + dir * best;
  const glm::vec3 out = at - closestOnAxis(at);
  const float len = glm::length(out);
  // With a zero radius the hit lies on the axis itself and has no outward direction, so the normal
  // faces back along the ray.
  return RayEntry{best, len > 0.0f ? out / len : -dir};
}

}  // namespace

std::optional<RayEntry> RayEnter(const ColliderShape& s, const ShapePose& p, const glm::vec3& origin,
                                 const glm::vec3& direction, float maxDistance) {
  if (s.kind == ColliderKind::Box) return RayIntoBox(s, p, origin, direction, maxDistance);
  return RayIntoSwept(AsSwept(s, p), origin, direction, maxDistance);
}

std::optional<bool> Overlap(const ColliderShape& a, const ShapePose& pa, const ColliderShape& b, const ShapePose& pb) {
  const bool aBox = a.kind == ColliderKind::Box, bBox = b.kind == ColliderKind::Box;
  if (aBox && bBox) return BoxBox(a, pa, b, pb);
  if (!aBox && !bBox) return SweptSwept(AsSwept(a, pa), AsSwept(b, pb));
  // Overlap is symmetric, so a mixed pair is sorted into box and round side whatever the argument
  // order.
  const ColliderShape& box = aBox ? a : b;
  const ShapePose& boxPose = aBox ? pa : pb;
  const ColliderShape& round = aBox ? b : a;
  const ShapePose& roundPose = aBox ? pb : pa;
  if (round.kind == ColliderKind::Sphere) return BoxSphere(box, boxPose, roundPose.position, round.radius);
  return std::nullopt;
}

}  // namespace engine::physics_detail

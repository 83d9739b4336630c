#include "game/scenes/city_traffic.h"

#include <cmath>
#include <numbers>

#include "game/scenes/city_layout.h"

namespace game::city {
namespace {

// Where a turn leaves the lane it comes along and joins the next one: at the edge of the crossing,
// so a turning car never cuts over the kerb or the lane coming the other way.
constexpr float kJunctionHalf = 0.5f * kStreetWidth;
constexpr int kArcSteps = 3;

glm::vec3 RightOf(const glm::vec3& d) { return {d.z, 0.0f, -d.x}; }

glm::vec3 Direction(const glm::ivec2& from, const glm::ivec2& to) {
  const glm::ivec2 s = glm::sign(to - from);
  return {static_cast<float>(s.x), 0.0f, static_cast<float>(s.y)};
}

// The arc of a turn at crossing `c`, from direction `in` to `out`, on the right-hand lanes.
void Turn(std::vector<glm::vec3>& out, const glm::vec3& c, const glm::vec3& in, const glm::vec3& to) {
  const glm::vec3 r = RightOf(in);
  const bool right = glm::dot(to, r) > 0.5f;
  // A right turn hugs the near corner, a left one swings round the far side of the crossing.
  const float radius = right ? kJunctionHalf - kLaneOffset : kJunctionHalf + kLaneOffset;
  const float side = right ? 1.0f : -1.0f;
  const glm::vec3 centre = c + r * (kLaneOffset + side * radius) - in * kJunctionHalf;
  for (int i = 0; i <= kArcSteps; ++i) {
    const float a = 0.5f * std::numbers::pi_v<float> * static_cast<float>(i) / kArcSteps;
    out.push_back(centre + radius * (-side * r * std::cos(a) + in * std::sin(a)));
  }
}

}  // namespace

const std::vector<TrafficLoop>& TrafficLoops() {
  // Six rectangles, each driven both ways: the ring round the city, one that crosses the river on
  // its bridges, and four districts. None runs along the river line, and none through the crossing
  // by the start point, so the heroes start on a quiet corner.
  static const std::vector<TrafficLoop> loops = [] {
    std::vector<TrafficLoop> all;
    for (const glm::ivec4& r : {glm::ivec4(0, 0, 8, 8), glm::ivec4(2, 2, 6, 6), glm::ivec4(1, 0, 4, 3),
                                glm::ivec4(4, 1, 7, 3), glm::ivec4(0, 5, 2, 8), glm::ivec4(4, 5, 8, 7)}) {
      for (const bool clockwise : {true, false}) all.push_back({r.x, r.y, r.z, r.w, clockwise});
    }
    return all;
  }();
  return loops;
}

std::vector<glm::vec3> LaneWaypoints(const TrafficLoop& loop) {
  std::vector<glm::ivec2> corners = {
      {loop.kx0, loop.kz0}, {loop.kx1, loop.kz0}, {loop.kx1, loop.kz1}, {loop.kx0, loop.kz1}};
  // Listed east, then north (+Z): anticlockwise as the minimap shows the city from above.
  if (loop.clockwise) std::swap(corners[1], corners[3]);
  std::vector<glm::vec3> points;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::ivec2 from = corners[i];
    const glm::ivec2 to = corners[(i + 1) % corners.size()];
    const glm::ivec2 before = corners[(i + corners.size() - 1) % corners.size()];
    const glm::vec3 d = Direction(from, to);
    Turn(points, Crossing(from.x, from.y), Direction(before, from), d);
    const glm::vec3 lane = RightOf(d) * kLaneOffset;
    const glm::ivec2 step = glm::sign(to - from);
    for (glm::ivec2 k = from; k != to; k += step) {
      const glm::ivec2 next = k + step;
      // Half way along the block, then straight over the next crossing unless it is the corner.
      points.push_back(0.5f * (Crossing(k.x, k.y) + Crossing(next.x, next.y)) + lane);
      if (next != to) points.push_back(Crossing(next.x, next.y) + lane);
    }
  }
  return points;
}

std::string LaneName(const TrafficLoop& loop) {
  return "Lane " + std::to_string(loop.kx0) + "," + std::to_string(loop.kz0) + "-" + std::to_string(loop.kx1) + "," +
         std::to_string(loop.kz1) + (loop.clockwise ? " cw" : " ccw");
}

}  // namespace game::city

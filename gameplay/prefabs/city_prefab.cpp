/*
 * Lays out the ground, sun and managers, then two lanes and the cars on them, and returns
 * references to the pieces other code needs. Lane builds one closed ring of eight waypoints and
 * can reverse it for the opposite direction. Traffic cars are spread over both lanes by index, so
 * their placing depends on the number and order of those waypoints.
 */
#include "gameplay/prefabs/city_prefab.h"

#include <algorithm>
#include <string>

#include "engine/physics/collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "platform/vehicle_kit/car_prefab.h"

namespace gameplay_prefabs {
namespace {

constexpr float kTile = 100.0f;
constexpr float kLaneGap = 3.5f;  // m between the two directions' lane centres

platform::vehicle_kit::TrafficLane* Lane(const std::string& name, float half, bool clockwise) {
  engine::GameObject* go = engine::GameObject::Create(name);
  // Corners and the middles of the sides, so cars slow for the corners and straighten after them.
  std::vector<glm::vec3> points;
  const float h = half;
  for (const glm::vec3& p : {glm::vec3(-h, 0, -h), glm::vec3(-h, 0, 0), glm::vec3(-h, 0, h), glm::vec3(0, 0, h),
                             glm::vec3(h, 0, h), glm::vec3(h, 0, 0), glm::vec3(h, 0, -h), glm::vec3(0, 0, -h)}) {
    points.push_back(p);
  }
  // The same ring driven the other way round. It also shifts the indices: even ones are corners in
  // the unreversed lane and side middles in the reversed one.
  if (clockwise) std::reverse(points.begin(), points.end());
  auto* lane = go->AddComponent<platform::vehicle_kit::TrafficLane>();
  // Listed here rather than found at wake-up, so cars placed during a scene build see them.
  for (std::size_t i = 0; i < points.size(); ++i) {
    engine::GameObject* w = engine::GameObject::Create("Waypoint " + std::to_string(i + 1), go->transform());
    w->transform()->SetPosition(points[i]);
    lane->waypoints.emplace_back(w->transform());
  }
  return lane;
}

}  // namespace

City BuildCity(const CityOptions& options) {
  City city;
  // Zero or a negative count still gives one tile to stand on.
  const int tiles = std::max(1, options.tiles);
  // Centres the grid on the origin: 5 tiles put the first centre at -200 and the last at 200, so
  // the ground runs from -250 to 250 m.
  const float first = -0.5f * static_cast<float>(tiles - 1) * kTile;
  for (int x = 0; x < tiles; ++x) {
    for (int z = 0; z < tiles; ++z) {
      engine::GameObject* tile = engine::GameObject::Create("Ground");
      // The box is 1 m thick, so a centre at -0.5 puts its top at height 0, where the waypoints
      // and parked cars are.
      tile->transform()->SetPosition(
          glm::vec3(first + static_cast<float>(x) * kTile, -0.5f, first + static_cast<float>(z) * kTile));
      tile->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(kTile, 1.0f, kTile));
      const float shade = (x + z) % 2 == 0 ? 0.42f : 0.38f;  // a chequer, so motion reads on screen
      engine::GameObject* model =
          engine::CreatePrimitive(engine::PrimitiveType::Cube, glm::vec4(shade, shade, shade + 0.03f, 1.0f), "Model");
      model->transform()->SetParent(tile->transform(), false);
      model->transform()->SetLocalScale(glm::vec3(kTile, 1.0f, kTile));
    }
  }
  engine::GameObject* sun = engine::GameObject::Create("Sun");
  sun->transform()->SetEulerAngles(glm::vec3(50.0f, 30.0f, 0.0f));  // afternoon light from behind the start
  sun->AddComponent<engine::Light>();
  city.vehicles = engine::GameObject::Create("VehicleManager")->AddComponent<platform::vehicle_kit::VehicleManager>();
  city.traffic =
      engine::GameObject::Create("TrafficController")->AddComponent<platform::vehicle_kit::TrafficController>();

  // With 120 m the lanes lie at 121.75 and 118.25 m, 3.5 m apart. The ring does not follow
  // `tiles`: at this size it needs at least 3 per side, which reach 150 m from the centre.
  platform::vehicle_kit::TrafficLane* outer = Lane("Lane Anticlockwise", options.ringHalfSize + kLaneGap * 0.5f, false);
  platform::vehicle_kit::TrafficLane* inner = Lane("Lane Clockwise", options.ringHalfSize - kLaneGap * 0.5f, true);
  city.lanes = {outer, inner};
  for (int i = 0; i < options.trafficCars; ++i) {
    platform::vehicle_kit::TrafficLane* lane = i % 2 == 0 ? outer : inner;
    // Cars go in pairs, one per lane, and each pair starts two waypoints on: cars 0 and 1 at 0, 2
    // and 3 at 2, up to 6 and 7 at 6. A ninth car wraps back to waypoint 0. The lower bound of 1
    // keeps an empty lane from causing a division by zero.
    city.cars.emplace_back(platform::vehicle_kit::BuildTrafficCar(lane, (i / 2) * 2 % std::max(1, lane->count()),
                                                                  "Traffic " + std::to_string(i + 1)));
  }
  for (int i = 0; i < options.parkedCars; ++i) {
    platform::vehicle_kit::CarOptions parked;
    parked.name = "Parked " + std::to_string(i + 1);
    // A row along X at 8, 15 and 22 m for the default three cars.
    parked.position = glm::vec3(8.0f + 7.0f * static_cast<float>(i), 0.0f, 6.0f);
    parked.yaw = 90.0f;
    city.cars.emplace_back(platform::vehicle_kit::BuildCar(parked));
  }
  return city;
}

}  // namespace gameplay_prefabs

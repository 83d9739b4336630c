#include "game/scenes/city_world.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_scene.h"
#include "engine/transform.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_mesh.h"
#include "game/scenes/city_plan.h"
#include "game/scenes/city_traffic.h"
#include "platform/minimap/minimap_view.h"
#include "platform/vehicle_kit/car_prefab.h"

namespace game {
namespace {

using city::FacadeStyle;
using city::Hash01;
using city::MeshBuilder;
using city::Swatch;
using engine::GameObject;
using glm::vec2;
using glm::vec3;

constexpr float kKerb = 0.15f;       // m the blocks stand above the road
constexpr float kMarking = 0.03f;    // m lane paint lies above the road
constexpr float kWater = -2.5f;      // m, the river's surface
constexpr float kRiverBed = -4.0f;   // m, the solid bottom under the water
constexpr float kDeadTop = -0.9f;    // m, top of the deadly volume: above the water, below every deck
constexpr float kDeck = 0.7f;        // m, bridge deck thickness
constexpr float kRailHeight = 1.1f;  // m
constexpr float kWallHeight = 1.0f;  // m, the embankment wall along the banks
constexpr float kChunk = 100.0f;     // m, side of a district drawn as one mesh
constexpr int kChunks = static_cast<int>(2.0f * city::kWorldHalf / kChunk);
constexpr float kLampInset = 0.8f;        // m from the kerb
constexpr float kLampHeight = 6.0f;       // m
constexpr int kMaxParked = 7;             // 7 m apiece along the block east of the start
constexpr float kCarGap = 12.0f;          // m kept between cars placed at the start
constexpr float kStartClearance = 25.0f;  // m of empty road round the start point at the start

constexpr float kFogStart = 90.0f;
constexpr float kFogEnd = 320.0f;
const glm::vec4 kSky{0.56f, 0.70f, 0.86f, 1.0f};
const vec3 kLampGlow{1.0f, 0.86f, 0.55f};
const std::array<glm::vec4, 6> kCarColours = {
    glm::vec4(0.90f, 0.75f, 0.10f, 1.0f), glm::vec4(0.80f, 0.15f, 0.12f, 1.0f), glm::vec4(0.15f, 0.35f, 0.75f, 1.0f),
    glm::vec4(0.85f, 0.85f, 0.85f, 1.0f), glm::vec4(0.12f, 0.12f, 0.14f, 1.0f), glm::vec4(0.20f, 0.55f, 0.30f, 1.0f)};

// The city's light and air, held while the city is in the scene: ambient, fog and a sky of the
// fog's colour behind every camera, so the far streets fade into it rather than into a wall.
class CityAtmosphere : public engine::Component {
 public:
  void OnEnable() override {
    engine::RenderSettings::ambientLight = glm::vec4(0.42f, 0.45f, 0.52f, 1.0f);
    engine::RenderSettings::fog = true;
    engine::RenderSettings::fogMode = engine::FogMode::Linear;
    engine::RenderSettings::fogColor = kSky;
    engine::RenderSettings::fogStartDistance = kFogStart;
    engine::RenderSettings::fogEndDistance = kFogEnd;
  }
  void OnDisable() override { engine::RenderSettings::Reset(); }
  void LateUpdate() override {
    for (engine::Camera* camera : engine::RenderScene::Get().cameras) {
      if (camera->clearFlags == engine::CameraClearFlags::SolidColor) camera->backgroundColor = kSky;
      // Nothing past the fog's end can be seen, so nothing past it is drawn.
      camera->farClipPlane = std::min(camera->farClipPlane, kFogEnd + 20.0f);
    }
  }
};

// The static geometry, sorted into districts so the renderer can leave out those off screen.
class Districts {
 public:
  MeshBuilder& At(float x, float z) {
    const auto cell = [](float v) {
      return std::clamp(static_cast<int>(std::floor((v + city::kWorldHalf) / kChunk)), 0, kChunks - 1);
    };
    return builders_[static_cast<std::size_t>(cell(z)) * kChunks + static_cast<std::size_t>(cell(x))];
  }
  // A floor cut along the district borders, each piece in its own district.
  void Floor(vec2 min, vec2 max, float y, Swatch swatch) {
    for (float x = min.x; x < max.x - 1e-3f;) {
      const float xEnd = std::min(max.x, NextBorder(x));
      for (float z = min.y; z < max.y - 1e-3f;) {
        const float zEnd = std::min(max.y, NextBorder(z));
        At(0.5f * (x + xEnd), 0.5f * (z + zEnd)).Floor({x, z}, {xEnd, zEnd}, y, swatch);
        z = zEnd;
      }
      x = xEnd;
    }
  }
  void Finish(engine::Transform* parent, const std::shared_ptr<engine::Material>& material) {
    for (std::size_t i = 0; i < builders_.size(); ++i) {
      if (builders_[i].empty()) continue;
      GameObject* go = GameObject::Create("District " + std::to_string(i), parent);
      go->AddComponent<engine::MeshFilter>()->mesh = builders_[i].Done();
      go->AddComponent<engine::MeshRenderer>()->material = material;
    }
  }

 private:
  static float NextBorder(float v) {
    return -city::kWorldHalf + (std::floor((v + city::kWorldHalf) / kChunk + 1e-4f) + 1.0f) * kChunk;
  }
  std::array<MeshBuilder, static_cast<std::size_t>(kChunks* kChunks)> builders_;
};

GameObject* Solid(const std::string& name, engine::Transform* parent, const vec3& min, const vec3& max,
                  const std::string& tag = "Untagged") {
  GameObject* go = GameObject::Create(name, parent);
  go->tag = tag;
  go->transform()->SetPosition(0.5f * (min + max));
  go->AddComponent<engine::BoxCollider>()->SetSize(max - min);
  return go;
}

void BuildGround(Districts& d, engine::Transform* colliders) {
  const float w = city::kWorldHalf;
  const float h = city::kHalfExtent;
  const float river = city::StreetLine(city::kRiverLine);
  const float north = river - 0.5f * city::kRiverWidth;  // the bank towards -Z (the river runs along X)
  const float south = river + 0.5f * city::kRiverWidth;
  // Fields round the city, the road surface inside it; both stop at the river's banks.
  for (const auto& [lo, hi] : {std::pair{-w, north}, std::pair{south, w}}) {
    d.Floor({-w, lo}, {-h, hi}, 0.0f, Swatch::Field);
    d.Floor({h, lo}, {w, hi}, 0.0f, Swatch::Field);
    if (lo < -h) d.Floor({-h, lo}, {h, -h}, 0.0f, Swatch::Field);
    if (hi > h) d.Floor({-h, h}, {h, hi}, 0.0f, Swatch::Field);
    // Deep enough to be the river's sides as well as the ground.
    Solid("Ground", colliders, {-w, kRiverBed, lo}, {w, 0.0f, hi});
  }
  // The river: water well below the street, concrete banks down to it, a bed to stand on and the
  // deadly volume between them.
  d.Floor({-w, north}, {w, south}, kWater, Swatch::Water);
  for (float x = -w; x < w; x += kChunk) {
    MeshBuilder& bank = d.At(x + 1.0f, river);
    const float x1 = x + kChunk;
    bank.Quad({x, kWater, north}, {x1, kWater, north}, {x1, 0.0f, north}, {x, 0.0f, north}, {0, 0, 1},
              Swatch::Concrete);
    bank.Quad({x, kWater, south}, {x1, kWater, south}, {x1, 0.0f, south}, {x, 0.0f, south}, {0, 0, -1},
              Swatch::Concrete);
  }
  Solid("RiverBed", colliders, {-w, kRiverBed - 1.0f, north}, {w, kRiverBed, south});
  GameObject* water = Solid("River", colliders, {-w, kRiverBed, north}, {w, kDeadTop, south}, "Dead");
  water->GetComponent<engine::BoxCollider>()->SetIsTrigger(true);
}

void BuildBridgesAndBanks(Districts& d, engine::Transform* colliders) {
  const float w = city::kWorldHalf;
  const float river = city::StreetLine(city::kRiverLine);
  const float north = river - 0.5f * city::kRiverWidth;
  const float south = river + 0.5f * city::kRiverWidth;
  const float half = 0.5f * city::kBridgeWidth;
  for (int k = 0; k <= city::kBlocks; ++k) {
    const float x = city::StreetLine(k);
    MeshBuilder& m = d.At(x, river);
    m.Box({x - half, -kDeck, north}, {x + half, 0.0f, south}, Swatch::Asphalt, Swatch::Concrete, true);
    m.Floor({x - 0.35f, north}, {x - 0.2f, south}, kMarking, Swatch::LineYellow);
    m.Floor({x + 0.2f, north}, {x + 0.35f, south}, kMarking, Swatch::LineYellow);
    Solid("Bridge " + std::to_string(k), colliders, {x - half, -kDeck, north}, {x + half, 0.0f, south});
    for (const float side : {-1.0f, 1.0f}) {
      const float inner = x + side * (half - 0.3f);
      const vec3 lo(std::min(inner, x + side * half), 0.0f, north);
      const vec3 hi(std::max(inner, x + side * half), kRailHeight, south);
      m.Box(lo, hi, Swatch::Rail, Swatch::Concrete);
      Solid("Railing", colliders, lo, hi);
    }
  }
  // A low wall along both banks between the bridges, so a car that misses one stops at the edge.
  std::vector<std::pair<float, float>> spans;
  float from = -w;
  for (int k = 0; k <= city::kBlocks; ++k) {
    spans.emplace_back(from, city::StreetLine(k) - half);
    from = city::StreetLine(k) + half;
  }
  spans.emplace_back(from, w);
  for (const auto& [x0, x1] : spans) {
    for (const auto& [z0, z1] : {std::pair{north - 0.4f, north}, std::pair{south, south + 0.4f}}) {
      const vec3 lo(x0, 0.0f, z0), hi(x1, kWallHeight, z1);
      d.At(0.5f * (x0 + x1), z0).Box(lo, hi, Swatch::Kerb, Swatch::Concrete);
      Solid("Embankment", colliders, lo, hi);
    }
  }
}

// The streets: one painted quad between each pair of crossings and a plain square on each
// crossing, so the road is drawn once and its paint costs no extra triangles.
void BuildStreets(Districts& d) {
  const int n = city::kBlocks;
  const float half = 0.5f * city::kStreetWidth;
  const vec3 alongZ(0.0f, 0.0f, 1.0f), alongX(1.0f, 0.0f, 0.0f);
  for (int k = 0; k <= n; ++k) {
    for (int j = 0; j <= n; ++j) {
      const vec3 c = city::Crossing(k, j);
      if (j != city::kRiverLine)
        d.At(c.x, c.z).Floor({c.x - half, c.z - half}, {c.x + half, c.z + half}, 0.0f, Swatch::Asphalt);
      if (j == n) continue;
      // Along Z: no zebra where the street meets the river (it goes on over a bridge there).
      const vec3 a = c + alongZ * half, b = city::Crossing(k, j + 1) - alongZ * half;
      MeshBuilder& m = d.At(c.x, 0.5f * (a.z + b.z));
      if (j + 1 == city::kRiverLine) {
        m.Road(b, a, city::kStreetWidth, city::RoadPaint::ZebraAtEnd);
      } else if (j == city::kRiverLine) {
        m.Road(a, b, city::kStreetWidth, city::RoadPaint::ZebraAtEnd);
      } else {
        m.Road(a, b, city::kStreetWidth, city::RoadPaint::ZebraBothEnds);
      }
    }
  }
  for (int k = 0; k <= n; ++k) {
    if (k == city::kRiverLine) continue;  // that line along X is the river
    for (int j = 0; j < n; ++j) {
      const vec3 a = city::Crossing(j, k) + alongX * half, b = city::Crossing(j + 1, k) - alongX * half;
      d.At(0.5f * (a.x + b.x), a.z).Road(a, b, city::kStreetWidth, city::RoadPaint::ZebraBothEnds);
    }
  }
}

void BuildLamp(Districts& d, MeshBuilder& heads, engine::Transform* colliders, const vec3& base,
               const vec3& towardStreet) {
  MeshBuilder& m = d.At(base.x, base.z);
  const float top = kKerb + kLampHeight;
  m.Box(base + vec3(-0.12f, kKerb, -0.12f), base + vec3(0.12f, top, 0.12f), Swatch::Pole);
  Solid("Lamp", colliders, base + vec3(-0.15f, kKerb, -0.15f), base + vec3(0.15f, top, 0.15f));
  const vec3 tip = base + towardStreet * 1.8f;
  m.Box(glm::min(base, tip) + vec3(-0.07f, top - 0.15f, -0.07f), glm::max(base, tip) + vec3(0.07f, top, 0.07f),
        Swatch::Pole);
  const vec3 head = tip + vec3(0.0f, top - 0.15f, 0.0f);
  heads.Box(head + vec3(-0.35f, -0.2f, -0.35f), head + vec3(0.35f, 0.0f, 0.35f), Swatch::LineWhite, Swatch::LineWhite,
            true);
}

void BuildLamps(Districts& d, MeshBuilder& heads, engine::Transform* colliders) {
  const int n = city::kBlocks;
  const float edge = 0.5f * city::kStreetWidth + kLampInset;
  for (int k = 0; k <= n; ++k) {
    for (int j = 0; j < n; ++j) {
      // One lamp half way along each block side, on alternate sides of the street, keeping to the
      // side that has a block along the city's edge.
      const float t = city::StreetLine(j) + 0.5f * city::kPitch;
      float side = (j + k) % 2 == 0 ? -1.0f : 1.0f;
      if (k == 0) side = 1.0f;
      if (k == n) side = -1.0f;
      // Along Z at x = line k, then along X at z = line k.
      BuildLamp(d, heads, colliders, vec3(city::StreetLine(k) + side * edge, 0.0f, t), vec3(-side, 0.0f, 0.0f));
      if (k == city::kRiverLine) continue;
      BuildLamp(d, heads, colliders, vec3(t, 0.0f, city::StreetLine(k) + side * edge), vec3(0.0f, 0.0f, -side));
    }
  }
}

void BuildBuilding(Districts& d, const city::Building& b, int index, engine::Transform* parent) {
  const vec3 lo(b.centre.x - 0.5f * b.size.x, 0.0f, b.centre.z - 0.5f * b.size.y);
  const vec3 hi(b.centre.x + 0.5f * b.size.x, b.height, b.centre.z + 0.5f * b.size.y);
  // The whole building is the hookable surface: the aimed hook's ray meets its walls, a hook thrown
  // onto it meets its roof, and both are this one box.
  GameObject* building = Solid("Building " + std::to_string(index), parent, lo, hi, "Hookable");
  MeshBuilder& m = d.At(b.centre.x, b.centre.z);
  const float r = Hash01(b.blockX * 2 + index, b.blockZ + 7 * index);
  FacadeStyle style = b.height > 45.0f ? FacadeStyle::Glass : static_cast<FacadeStyle>(static_cast<int>(r * 3.99f));
  if (style == FacadeStyle::Glass && b.height <= 45.0f) style = FacadeStyle::White;
  const float y = kKerb;
  const float wall = b.height - y;
  m.Facade({lo.x, y, lo.z}, {1, 0, 0}, b.size.x, wall, {0, 0, -1}, style);
  m.Facade({hi.x, y, hi.z}, {-1, 0, 0}, b.size.x, wall, {0, 0, 1}, style);
  m.Facade({lo.x, y, hi.z}, {0, 0, -1}, b.size.y, wall, {-1, 0, 0}, style);
  m.Facade({hi.x, y, lo.z}, {0, 0, 1}, b.size.y, wall, {1, 0, 0}, style);
  m.Floor({lo.x, lo.z}, {hi.x, hi.z}, b.height, Swatch::Roof);
  // On most roofs a plant room, so the skyline is not all flat tops: in a corner, leaving the middle
  // of the roof clear for whatever the levels put there, and solid, so nobody walks through it.
  if (r > 0.3f) {
    const float sx = r > 0.65f ? 0.25f : 0.75f, sz = index % 2 == 0 ? 0.25f : 0.75f;
    const vec3 c(lo.x + sx * b.size.x, b.height, lo.z + sz * b.size.y);
    const vec3 e(0.12f * b.size.x, 2.0f + 2.0f * r, 0.1f * b.size.y);
    const vec3 from(c.x - e.x, c.y, c.z - e.z), to(c.x + e.x, c.y + e.y, c.z + e.z);
    m.Box(from, to, Swatch::RoofEdge, Swatch::Concrete);
    Solid("PlantRoom", building->transform(), from, to, "Hookable");
  }
}

void BuildBlocks(Districts& d, engine::Transform* colliders, engine::Transform* buildings) {
  int index = 0;
  for (int i = 0; i < city::kBlocks; ++i) {
    for (int j = 0; j < city::kBlocks; ++j) {
      const vec3 c = city::BlockCentre(i, j);
      const float h = 0.5f * city::kBlockSize;
      const bool park = city::KindOf(i, j) == city::BlockKind::Park;
      MeshBuilder& m = d.At(c.x, c.z);
      const vec3 lo(c.x - h, -0.5f, c.z - h), hi(c.x + h, kKerb, c.z + h);
      m.Box({lo.x, 0.0f, lo.z}, hi, park ? Swatch::Path : Swatch::Pavement, Swatch::Kerb);
      Solid("Block", colliders, lo, hi);
      if (!park) continue;
      // Four lawns with paths between them, three trees on each.
      const float ring = 3.0f, path = 2.0f;
      for (int q = 0; q < 4; ++q) {
        const float sx = q % 2 == 0 ? -1.0f : 1.0f, sz = q < 2 ? -1.0f : 1.0f;
        const vec2 a(c.x + sx * path, c.z + sz * path), b(c.x + sx * (h - ring), c.z + sz * (h - ring));
        const vec2 mn = glm::min(a, b), mx = glm::max(a, b);
        m.Box({mn.x, kKerb, mn.y}, {mx.x, kKerb + 0.12f, mx.y}, Swatch::Grass, Swatch::Kerb);
        for (int t = 0; t < 3; ++t) {
          const float u = 0.2f + 0.6f * Hash01(i * 31 + q, j * 17 + t);
          const float v = 0.2f + 0.6f * Hash01(j * 13 + t, i * 7 + q);
          const vec3 base(glm::mix(mn.x, mx.x, u), kKerb + 0.12f, glm::mix(mn.y, mx.y, v));
          const float tall = 2.6f + 1.2f * Hash01(q, t + i);
          m.Box(base + vec3(-0.25f, 0.0f, -0.25f), base + vec3(0.25f, tall, 0.25f), Swatch::Trunk);
          m.Crown(base + vec3(0.0f, tall + 1.4f, 0.0f), 2.2f + 0.6f * u, 4.0f, Swatch::Leaves);
          Solid("Tree", colliders, base + vec3(-0.3f, 0.0f, -0.3f), base + vec3(0.3f, tall, 0.3f));
        }
      }
    }
  }
  for (const city::Building& b : city::Buildings()) BuildBuilding(d, b, index++, buildings);
}

void BuildTraffic(CityWorld& world, const CityWorldOptions& options, engine::Transform* parent) {
  const glm::vec3 start = city::StartPoint();
  std::vector<glm::vec3> taken;
  const auto clear = [&](const glm::vec3& p) {
    if (glm::length(p - start) < kStartClearance) return false;
    return std::none_of(taken.begin(), taken.end(), [&](const glm::vec3& q) { return glm::length(p - q) < kCarGap; });
  };
  for (const city::TrafficLoop& loop : city::TrafficLoops()) {
    GameObject* go = GameObject::Create(city::LaneName(loop), parent);
    auto* lane = go->AddComponent<platform::vehicle_kit::TrafficLane>();
    const std::vector<glm::vec3> points = city::LaneWaypoints(loop);
    for (std::size_t i = 0; i < points.size(); ++i) {
      GameObject* w = GameObject::Create("Waypoint " + std::to_string(i + 1), go->transform());
      w->transform()->SetPosition(points[i]);
      lane->waypoints.emplace_back(w->transform());
    }
    world.lanes.emplace_back(lane);
  }
  const int laneCount = static_cast<int>(world.lanes.size());
  const int cars = std::max(0, options.trafficCars);
  for (int i = 0; i < cars && laneCount > 0; ++i) {
    platform::vehicle_kit::TrafficLane* lane = world.lanes[static_cast<std::size_t>(i % laneCount)].get();
    const int perLane = (cars + laneCount - 1) / laneCount;
    const int n = lane->count();
    int at = (i / laneCount) * n / std::max(1, perLane);
    // The next free waypoint: cars never start inside one another or on top of the hero.
    int tries = 0;
    for (; tries < n && !clear(lane->At(at)->position()); ++tries) ++at;
    if (tries == n) {
      engine::Log::Warning("City: no room left on " + lane->gameObject()->name + " for traffic car " +
                           std::to_string(i + 1) + "; it is left out");
      continue;
    }
    taken.push_back(lane->At(at)->position());
    GameObject* car = platform::vehicle_kit::BuildTrafficCar(lane, at, "Traffic " + std::to_string(i + 1));
    car->transform()->SetParent(parent, true);
    if (auto* model = car->transform()->Find("Body/Model")) {
      model->gameObject()->GetComponent<engine::MeshRenderer>()->material =
          engine::Material::Colored(kCarColours[static_cast<std::size_t>(i) % kCarColours.size()]);
    }
    world.cars.emplace_back(car);
  }
  // Parked in the kerb-side lane of the street along X just east of the start, facing the traffic's way.
  const glm::vec3 crossing = city::Crossing(3, 5);
  int parkedCars = std::max(0, options.parkedCars);
  if (parkedCars > kMaxParked) {
    engine::Log::Warning("City: " + std::to_string(parkedCars) +
                         " parked cars asked for, the kerb by the start holds " + std::to_string(kMaxParked));
    parkedCars = kMaxParked;
  }
  for (int i = 0; i < parkedCars; ++i) {
    platform::vehicle_kit::CarOptions parked;
    parked.name = "Parked " + std::to_string(i + 1);
    parked.position =
        crossing + glm::vec3(0.5f * city::kStreetWidth + 6.0f + 7.0f * static_cast<float>(i), 0.0f, -6.5f);
    parked.yaw = 90.0f;
    parked.colour = kCarColours[static_cast<std::size_t>(i + 1) % kCarColours.size()];
    GameObject* car = platform::vehicle_kit::BuildCar(parked);
    car->transform()->SetParent(parent, true);
    world.cars.emplace_back(car);
  }
}

}  // namespace

CityWorld BuildCityWorld(const CityWorldOptions& options) {
  CityWorld world;
  GameObject* root = GameObject::Create("City");
  world.root = root;
  root->AddComponent<CityAtmosphere>();
  GameObject* sun = GameObject::Create("Sun", root->transform());
  sun->transform()->SetEulerAngles(glm::vec3(50.0f, 30.0f, 0.0f));  // afternoon light from behind the start
  auto* light = sun->AddComponent<engine::Light>();
  light->intensity = 0.9f;
  light->shadowStrength = 0.7f;

  engine::Transform* colliders = GameObject::Create("Ground", root->transform())->transform();
  engine::Transform* buildings = GameObject::Create("Buildings", root->transform())->transform();
  Districts districts;
  MeshBuilder heads;
  BuildGround(districts, colliders);
  BuildBridgesAndBanks(districts, colliders);
  BuildStreets(districts);
  BuildBlocks(districts, colliders, buildings);
  BuildLamps(districts, heads, colliders);

  auto atlas = std::make_shared<engine::Material>();
  atlas->mainTexture = city::Atlas();
  districts.Finish(GameObject::Create("Districts", root->transform())->transform(), atlas);
  GameObject* lamps = GameObject::Create("Lamps", root->transform());
  lamps->AddComponent<engine::MeshFilter>()->mesh = heads.Done();
  auto* glow = lamps->AddComponent<engine::MeshRenderer>();
  glow->material = engine::Material::Colored(glm::vec4(kLampGlow, 1.0f));
  glow->material->emission = kLampGlow * 0.8f;
  glow->castShadows = false;

  auto* plan = root->AddComponent<platform::minimap::MapPlan>();
  plan->texture = city::PlanTexture();
  plan->worldMin = glm::vec2(-city::kWorldHalf);
  plan->worldSize = 2.0f * city::kWorldHalf;
  world.plan = plan;

  world.vehicles =
      GameObject::Create("VehicleManager", root->transform())->AddComponent<platform::vehicle_kit::VehicleManager>();
  world.traffic = GameObject::Create("TrafficController", root->transform())
                      ->AddComponent<platform::vehicle_kit::TrafficController>();
  BuildTraffic(world, options, GameObject::Create("Traffic", root->transform())->transform());
  return world;
}

}  // namespace game

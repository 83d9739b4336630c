// The open city of the gameplay scene: hookable buildings, the deadly river and its bridges, the
// traffic on the street grid and the minimap on the HUD.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_world.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_view.h"
#include "platform/vehicle_kit/traffic.h"
#include "tests/common/engine_test.h"

namespace {

namespace city = game::city;

// Remembers the tags of everything that touched its object's triggers or colliders.
class TouchLog : public engine::Component {
 public:
  // A set is enough, as the tests ask whether a tag was met, not how often or in what order.
  std::set<std::string> tags;
  void OnTriggerEnter(engine::Collider& other) override { tags.insert(other.gameObject()->tag); }
};

// Each test gets its own freshly built city, already stepped by one frame. `world` keeps the
// handles the tests need afterwards: the cars, the street plan and the root whose destruction
// takes the city away.
class CityTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    world = game::BuildCityWorld();
    Step();
  }

  // A ball dropped from `height` m above (x, z), with a log of what it touches.
  TouchLog* Drop(float x, float z, float height = 3.0f) {
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    ball->transform()->SetPosition(glm::vec3(x, height, z));
    ball->AddComponent<engine::Rigidbody>()->mass = 80.0f;
    // The radius matters to the tests: a ball at rest has its centre 0.4 m above whatever it lies
    // on.
    ball->AddComponent<engine::SphereCollider>()->SetRadius(0.4f);
    return ball->AddComponent<TouchLog>();
  }

  // On the road surface or a pavement: within a street's width of one of its lines, and not over
  // the river except on a bridge.
  static bool OnRoad(const glm::vec3& p) {
    // The river is ruled out first, because the streets that cross it would otherwise pass the
    // test on x below even where there is water.
    if (city::OnRiver(p.x, p.z)) return false;
    const float half = 0.5f * city::kStreetWidth;
    // The bound is inclusive: a row of kBlocks blocks has kBlocks + 1 street lines, counting both
    // outer edges.
    for (int k = 0; k <= city::kBlocks; ++k) {
      if (std::abs(p.x - city::StreetLine(k)) <= half) return true;
      // The river takes the place of one street along x, so its line is skipped in the z test. The
      // same index still names a real street in the x test above.
      if (k != city::kRiverLine && std::abs(p.z - city::StreetLine(k)) <= half) return true;
    }
    return false;
  }

  game::CityWorld world;
};

TEST_F(CityTest, ARayDownOntoEveryKindOfRoofOrAtAWallFindsAHookableBuilding) {
  const city::Building& tallest = city::TallestBuilding();
  const city::Building& first = city::Buildings().front();
  for (const city::Building* b : {&tallest, &first}) {
    // The ray starts 20 m above the roof and is 50 m long, so it could reach 30 m below the roof's
    // level. The check on the hit's height therefore matters: it tells the roof from something
    // lower down.
    const std::optional<engine::RaycastHit> down =
        engine::Physics::Raycast(b->centre + glm::vec3(0.0f, b->height + 20.0f, 0.0f), glm::vec3(0, -1, 0), 50.0f);
    ASSERT_TRUE(down.has_value());
    EXPECT_EQ(down->collider->gameObject()->tag, "Hookable");
    EXPECT_NEAR(down->point.y, b->height, 0.05f);
    // The aimed hook's ray: level, from the street at a facade.
    const glm::vec3 street = b->centre + glm::vec3(0.0f, 1.5f, -0.5f * b->size.y - 6.0f);
    // The ray starts 6 m outside the facade on the -Z side, 1.5 m above the ground, and runs
    // towards +Z. `size` is two-dimensional, so its y is the building's depth along z.
    const std::optional<engine::RaycastHit> across = engine::Physics::Raycast(street, glm::vec3(0, 0, 1), 30.0f, 1);
    ASSERT_TRUE(across.has_value());
    EXPECT_EQ(across->collider->gameObject()->tag, "Hookable");
  }
  // The street itself is not hookable.
  const std::optional<engine::RaycastHit> road =
      engine::Physics::Raycast(city::Crossing(2, 2) + glm::vec3(0.0f, 10.0f, 0.0f), glm::vec3(0, -1, 0), 20.0f);
  ASSERT_TRUE(road.has_value());
  EXPECT_NE(road->collider->gameObject()->tag, "Hookable");
  EXPECT_NEAR(road->point.y, 0.0f, 0.05f);
}

TEST_F(CityTest, TheRiverIsDeadlyAndItsBridgesAreNot) {
  const float river = city::StreetLine(city::kRiverLine);
  // Halfway between two street lines is the middle of a block, as far as possible from the bridges
  // that carry the streets over.
  const float between = 0.5f * (city::StreetLine(2) + city::StreetLine(3));
  ASSERT_TRUE(city::OnRiver(between, river));
  TouchLog* wet = Drop(between, river);
  // This ball falls on the bridge of street 5, 2.5 m off its centre line, at the same z as the wet
  // one. The two drops differ in x alone.
  TouchLog* dry = Drop(city::StreetLine(5) + 2.5f, river);
  StepSeconds(3.0f);
  EXPECT_TRUE(wet->tags.contains("Dead"));
  EXPECT_LT(wet->transform()->position().y, -2.5f) << "under the water's surface";
  EXPECT_FALSE(dry->tags.contains("Dead"));
  // The deck lies at about y 0, so a ball of radius 0.4 m comes to rest with its centre at 0.4.
  EXPECT_NEAR(dry->transform()->position().y, 0.4f, 0.1f) << "resting on the deck";
}

TEST_F(CityTest, TrafficDrivesThroughCrossingsOnItsOwnSideAndStaysOnTheRoad) {
  std::vector<platform::vehicle_kit::TrafficCar*> traffic;
  for (const auto& car : world.cars) {
    // The list of cars also holds the parked ones; having a TrafficCar component is what marks a
    // car that drives.
    if (auto* driver = car->GetComponent<platform::vehicle_kit::TrafficCar>()) traffic.push_back(driver);
  }
  ASSERT_EQ(traffic.size(), 24u);
  std::vector<glm::vec3> last;
  std::vector<float> travelled(traffic.size(), 0.0f);
  std::vector<int> crossings(traffic.size(), 0);
  std::vector<bool> inCrossing(traffic.size(), false);
  last.reserve(traffic.size());
  for (const auto* t : traffic) last.push_back(t->transform()->position());
  int wrongSide = 0, offRoad = 0, samples = 0;
  // At 60 frames a second this is 40 s of driving, the span that the distances and crossing counts
  // at the end are meant for.
  for (int frame = 0; frame < 60 * 40; ++frame) {
    Step();
    for (std::size_t i = 0; i < traffic.size(); ++i) {
      const glm::vec3 p = traffic[i]->transform()->position();
      const glm::vec3 step = p - last[i];
      last[i] = p;
      travelled[i] += glm::length(step);
      // The band in y catches cars that a point on the plan cannot: one that sank through the road
      // or was thrown into the air.
      if (!OnRoad(p) || p.y < -0.5f || p.y > 1.5f) ++offRoad;
      // Which crossing is near, and on which side of the street line the car is between them.
      const float gx = (p.x - city::StreetLine(0)) / city::kPitch, gz = (p.z - city::StreetLine(0)) / city::kPitch;
      const float dx = std::abs(gx - std::round(gx)) * city::kPitch, dz = std::abs(gz - std::round(gz)) * city::kPitch;
      const bool nowInCrossing = dx < 0.5f * city::kStreetWidth && dz < 0.5f * city::kStreetWidth;
      // A crossing counts on the frame the car enters it. Standing or turning inside it for many
      // frames adds nothing more.
      if (nowInCrossing && !inCrossing[i]) ++crossings[i];
      inCrossing[i] = nowInCrossing;
      // 0.05 m in a frame is 3 m/s at 60 frames a second. Slower cars have no reliable heading,
      // and within 20 m of a crossing on both axes a turning car may rightly leave its lane.
      if (glm::length(step) < 0.05f || (dx < 20.0f && dz < 20.0f)) continue;  // turning, or standing
      const glm::vec3 heading = glm::normalize(step);
      // The heading turned a quarter clockwise seen from above: driving north, (0, 0, 1), gives
      // (1, 0, 0), which is east. A positive dot product below thus means the car keeps to the
      // right of the line.
      const glm::vec3 right(heading.z, 0.0f, -heading.x);
      // The nearer line is the street being driven on. The point on it level with the car shares
      // the car's other coordinate, so p - line points straight across the street.
      const glm::vec3 line = dx < dz ? glm::vec3(city::StreetLine(static_cast<int>(std::round(gx))), 0.0f, p.z)
                                     : glm::vec3(p.x, 0.0f, city::StreetLine(static_cast<int>(std::round(gz))));
      ++samples;
      if (glm::dot(p - line, right) <= 0.0f) ++wrongSide;
    }
  }
  EXPECT_EQ(offRoad, 0);
  // Without a floor on the samples, cars that never moved would pass the check on sides with
  // nothing tested.
  ASSERT_GT(samples, 1000);
  EXPECT_EQ(wrongSide, 0) << "of " << samples << " samples between crossings";
  int moving = 0;
  for (std::size_t i = 0; i < traffic.size(); ++i) {
    // 150 m in 40 s is an average of 3.75 m/s, stops included. Up to four of the 24 cars may fall
    // short, for instance by being held up behind others.
    if (travelled[i] > 150.0f && crossings[i] >= 2) ++moving;
  }
  EXPECT_GE(moving, 20) << "cars that drove on through at least two crossings in 40 s";
}

using CityCrowdTest = testing_support::EngineTest;

TEST_F(CityCrowdTest, MoreCarsThanTheStreetsHoldAreLeftOutNotPiledUp) {
  game::CityWorldOptions options;
  options.trafficCars = 2000;
  options.parkedCars = 50;
  game::CityWorld world = game::BuildCityWorld(options);
  // The kerb takes 7 of the 50 parked cars asked for, as the log line below confirms, so the rest
  // of the list is traffic.
  const std::size_t traffic = world.cars.size() - 7;
  EXPECT_GT(traffic, 24u);
  EXPECT_LT(traffic, 2000u);
  EXPECT_TRUE(LogHas("for traffic car 2000; it is left out"));
  EXPECT_TRUE(LogHas("City: 50 parked cars asked for, the kerb by the start holds 7"));
  for (std::size_t i = 0; i < world.cars.size(); ++i) {
    // Starting at i + 1 compares each pair once and no car with itself. No frame has run yet, so
    // the distances are those of the placement, before any driving.
    for (std::size_t j = i + 1; j < world.cars.size(); ++j) {
      ASSERT_GE(glm::length(world.cars[i]->transform()->position() - world.cars[j]->transform()->position()), 6.0f)
          << world.cars[i]->name << " and " << world.cars[j]->name;
    }
  }
  StepSeconds(2.0f);  // and the crowd drives
}

TEST_F(CityTest, TheMinimapShowsTheCityAndADotPerMapItemUntilTheItemGoes) {
  gameplay_prefabs::Hud hud = gameplay_prefabs::BuildHud();
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  hero->transform()->SetPosition(city::StartPoint());
  hud.manager->map->SetTarget(hero);
  engine::GameObject* panel = hud.Object("MiniMapPanel/Map");
  ASSERT_NE(panel, nullptr);
  auto* view = panel->GetComponent<platform::minimap::MiniMapView>();
  ASSERT_NE(view, nullptr);
  Step();
  // The test never hands the plan over. The view has to find the very object the city built, which
  // is why pointers are compared.
  EXPECT_EQ(view->plan.get(), world.plan.get()) << "the view found the city's plan";
  EXPECT_EQ(view->dotCount(), 0);

  engine::GameObject* objective = engine::GameObject::Create("Objective");
  objective->transform()->SetPosition(city::StartPoint() + glm::vec3(30.0f, 0.0f, 60.0f));
  auto* item = objective->AddComponent<platform::minimap::MapItem>();
  item->colour = glm::vec4(1.0f, 0.2f, 0.2f, 1.0f);
  engine::GameObject* far = engine::GameObject::Create("FarAway");
  // 400 m south is well beyond the map's radius of 150 m, so this item must get no dot.
  far->transform()->SetPosition(city::StartPoint() + glm::vec3(0.0f, 0.0f, -400.0f));
  far->AddComponent<platform::minimap::MapItem>();
  Step();
  ASSERT_EQ(view->dotCount(), 1) << "only the item within the map's reach";
  engine::Image* dot = view->Dot(0);
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->gameObject()->activeInHierarchy());
  EXPECT_EQ(dot->color, item->colour);
  // East is right and north (+Z) up: 30 m east and 60 m north of the hero, on a map 150 m in radius.
  const glm::vec2 at = static_cast<engine::RectTransform*>(dot->transform())->anchorMin();
  // The map is 300 m across and its anchors run from 0 to 1 with the hero at 0.5. 30 m east gives
  // 0.5 + 0.1 = 0.6, and 60 m north gives 0.5 + 0.2 = 0.7.
  EXPECT_NEAR(at.x, 0.5f + 30.0f / 300.0f, 1e-4f);
  EXPECT_NEAR(at.y, 0.5f + 60.0f / 300.0f, 1e-4f);

  item->RemoveItem();
  Step();
  EXPECT_EQ(view->dotCount(), 0);
  // The dot is switched off rather than destroyed, so the pointer taken earlier can still be read
  // here.
  EXPECT_FALSE(dot->gameObject()->activeSelf());
  // An item whose object goes entirely leaves the map as well.
  auto* enemy = engine::GameObject::Create("Enemy");
  enemy->transform()->SetPosition(city::StartPoint() + glm::vec3(-10.0f, 0.0f, 0.0f));
  enemy->AddComponent<platform::minimap::MapItem>();
  Step();
  EXPECT_EQ(view->dotCount(), 1);
  engine::Destroy(enemy);
  Step(2);
  EXPECT_EQ(view->dotCount(), 0);

  // The city leaving the scene takes its plan, its fog and its light with it; the map goes plain.
  EXPECT_TRUE(engine::RenderSettings::fog);
  // Destroying the root is enough: the view must let go of the plan by itself, and the fog
  // setting, which is global, must be undone as well.
  engine::Destroy(world.root.get());
  Step(2);
  EXPECT_FALSE(view->plan);
  EXPECT_FALSE(engine::RenderSettings::fog);
  engine::UiDrawItem drawn;
  // With no plan the view still gives something to draw, but without a texture.
  EXPECT_TRUE(view->BuildDrawItem(drawn, 1.0f));
  EXPECT_EQ(drawn.texture, nullptr);
}

}  // namespace

/*
 * Builds the objects and settings of the ten city levels and the survival level. A level function
 * creates a LevelBuilder, makes its calls in the order the hero should meet the objectives, and
 * hands back the filled LevelData through Done. The builder puts markers, enemies, cars and
 * hazards under the level's root object while it records their pointers in that data. The rooftop
 * levels also depend on a geometric search over the city's buildings, which finds a place to stand
 * from which the hook has a clear line to a wall. BuildLevels runs the level functions once and
 * gathers the results in playing order.
 */
#include "game/scenes/levels.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/transform.h"
#include "engine/ui/ui_builder.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/tutorial.h"
#include "game/scenes/levels_behaviours.h"
#include "gameplay/combat.h"
#include "gameplay/level_trigger.h"
#include "gameplay/objective_manager.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/race_prefab.h"
#include "menus/theme.h"
#include "platform/minimap/minimap.h"
#include "platform/vehicle_kit/car_prefab.h"

namespace game::levels {
namespace {

namespace FG = LumoraInteractive::Forgeline;
using engine::GameObject;
using engine::Transform;
using FG::GameController::ItemSpawner;
using FG::GameController::ObjectivesInfo;
using FG::GameController::PlayerSpawn;
using FG::GameController::RewardData;
using FG::GameController::RewardInfo;
using glm::vec2;
using glm::vec3;
using glm::vec4;
using namespace game::city;

const vec4 kFootColour{1.0f, 0.82f, 0.1f, 1.0f};
const vec4 kCarColour{0.2f, 0.55f, 1.0f, 1.0f};
const vec4 kAirColour{0.3f, 0.95f, 0.95f, 1.0f};
const vec4 kEnemyColour{0.9f, 0.15f, 0.1f, 1.0f};
const vec4 kFireColour{1.0f, 0.35f, 0.05f, 1.0f};
const vec4 kWireColour{0.55f, 0.4f, 1.0f, 1.0f};

// How a point must be reached. Reach turns this into the trigger's two mission flags and the
// beacon's colour; OnFoot sets neither flag.
enum class Arrival { OnFoot, ByCar, ByAir };

// A spot at the corner of a crossing, off the lanes.
vec3 Corner(int kx, int kz, float dx, float dz) { return Crossing(kx, kz) + vec3(dx, 0.0f, dz); }

// Half way along the street at line `kx` (along Z) between the crossings with lines `kz0` and `kz1`.
vec3 QuietStreet(int kx, int kz0, int kz1) { return 0.5f * (Crossing(kx, kz0) + Crossing(kx, kz1)); }

// Yaw in degrees, measured from +Z towards +X, which is why x comes first in atan2. From (0, 0, 0)
// to (10, 0, 0) it gives 90, and to (0, 0, -10) it gives 180. Height plays no part, and two equal
// points give 0.
float YawTowards(const vec3& from, const vec3& to) { return glm::degrees(std::atan2(to.x - from.x, to.z - from.z)); }

Transform* Point(const std::string& name, Transform* parent, const vec3& position, float yaw) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(vec3(0.0f, yaw, 0.0f));
  return go->transform();
}

// What the player sees of a point: a column of light standing on it, and its mark on the minimap.
void Beacon(GameObject* at, const vec4& colour, float baseY) {
  GameObject* column = engine::CreatePrimitive(engine::PrimitiveType::Cube, colour, "Beacon");
  column->transform()->SetParent(at->transform(), false);
  // The column is 12 m tall and placed by its centre, so raising it by 6 m stands its foot on
  // baseY.
  column->transform()->SetPosition(vec3(at->transform()->position().x, baseY + 6.0f, at->transform()->position().z));
  column->transform()->SetLocalScale(vec3(0.8f, 12.0f, 0.8f));
  at->AddComponent<platform::minimap::MapItem>()->colour = colour;
}

// `at` is the middle of the box's floor, not its centre: the collider is lifted by half its
// height. A size.y of 4 covers 0 to 4 m above `at`.
GameObject* TriggerBox(const std::string& name, Transform* parent, const vec3& at, const vec3& size) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(at);
  go->layer = 2;  // "Ignore Raycast": the hook's aim passes through
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  box->SetCenter(vec3(0.0f, size.y * 0.5f, 0.0f));
  box->SetIsTrigger(true);
  return go;
}

// Coins by the share of the time limit left: each tier is (lowest %, highest %, coins).
std::vector<RewardData> CoinsByTimeLeft(std::initializer_list<std::tuple<int, int, int>> tiers) {
  // The percentages are stored as given, with no check for gaps or overlaps, so a new set of tiers
  // should start at 0 and end at 100. In level 2, finishing with 60 of the 120 seconds left is 50
  // %, which falls in the tier 41 to 75 and pays 40 coins.
  RewardData coins;
  coins.RewardType = FG::CurrencyTypes::Coins;
  for (const auto& [low, high, amount] : tiers) {
    coins.RewardConditions.push_back(
        RewardInfo{vec2(static_cast<float>(low), static_cast<float>(high)), static_cast<std::int32_t>(amount)});
  }
  return {coins};
}

// Of equally tall buildings the first in the list wins. A block without buildings gives the shared
// default Building, so the reference is valid even then. Otherwise it points into the list
// Buildings() returns, which must therefore outlive the caller's use of it.
const Building& TallestOf(int i, int j) {
  static const Building none{};
  const Building* best = nullptr;
  for (const Building& b : Buildings()) {
    if (b.blockX == i && b.blockZ == j && (best == nullptr || b.height > best->height)) best = &b;
  }
  return best != nullptr ? *best : none;
}

// Tests x and z against the building's rectangle; size.x runs along X and size.y along Z. A
// positive margin widens it and a negative one shrinks it: for a 20 m side, 1.5 reaches 11.5 m
// from the centre and -1.5 reaches 8.5 m. A point right on the border counts as inside.
bool InsideFootprint(const Building& b, float x, float z, float margin) {
  return std::abs(x - b.centre.x) <= 0.5f * b.size.x + margin && std::abs(z - b.centre.z) <= 0.5f * b.size.y + margin;
}

// The tallest building of block (i, j) that a hero on foot can hook onto straight from the street.
const Building& TallestHookableOf(int i, int j) {
  const Building* best = nullptr;
  for (const Building& b : Buildings()) {
    // The height test comes before the hook search, so the costly search is skipped for buildings
    // that could not win anyway.
    if (b.blockX != i || b.blockZ != j || (best != nullptr && b.height <= best->height)) continue;
    if (FindHookSpot(b, nullptr)) best = &b;
  }
  // A block where no roof can be hooked from the street falls back to its tallest building, so the
  // caller still gets a target.
  return best != nullptr ? *best : TallestOf(i, j);
}

struct EnemySpec {
  gameplay_prefabs::EnemyKind kind;
  vec3 position;
};

// Collects one level. Objectives are numbered and stored in the order of the calls, so moving a
// call changes the order of play. The object pointers are plain pointers that the builder never
// deletes. Call Done last, since it empties the collected data.
class LevelBuilder {
 public:
  LevelBuilder(const std::string& rootName, const std::string& title, const std::string& brief, const vec3& spawn,
               float yaw) {
    root_ = GameObject::Create(rootName);
    level_.LevelName = title;
    level_.LevelObject = root_;
    level_.LevelBrief = brief;
    spawns_ = GameObject::Create("Spawns", root_->transform())->transform();
    // The spawn point is set up in the constructor because Defeat later reads its position to turn
    // the enemies towards it.
    level_.PrimaryPlayer = PlayerSpawn{0, Point("PlayerSpawn", spawns_, spawn, yaw)};
  }

  // For objects built by other helpers, such as the race, which have to be parented to the level
  // by hand.
  [[nodiscard]] Transform* root() const { return root_->transform(); }

  // An objective point reached as `arrival` asks; `size` is its trigger box, standing on `at`.
  GameObject* Reach(const std::string& instruction, const vec3& at, Arrival arrival, const vec3& size) {
    // NextName must be read before Add, because it counts the objectives already stored: the first
    // point becomes "Objective 1".
    GameObject* point = TriggerBox(NextName(), root(), at, size);
    auto* trigger = point->AddComponent<LevelTrigger>();
    trigger->objManager = point->AddComponent<ObjectiveManager>();
    trigger->isVechicalMission = arrival == Arrival::ByCar;
    trigger->isflyMission = arrival == Arrival::ByAir;
    Beacon(point, arrival == Arrival::ByCar ? kCarColour : arrival == Arrival::ByAir ? kAirColour : kFootColour, at.y);
    Add(instruction, point);
    return point;
  }
  GameObject* OnFoot(const std::string& instruction, const vec3& at, float size = 10.0f) {
    return Reach(instruction, at, Arrival::OnFoot, vec3(size, 4.0f, size));
  }
  GameObject* ByCar(const std::string& instruction, const vec3& at) {
    return Reach(instruction, at, Arrival::ByCar, vec3(16.0f, 4.0f, 16.0f));
  }
  // The roof of `b`: the box reaches a little past its edges and below its top, so a hero pulled to
  // the edge by the hook has arrived.
  GameObject* OnRoof(const std::string& instruction, const Building& b, Arrival arrival) {
    // For a roof at 30 m the box covers heights 27 to 35 m and reaches 2 m past each edge. The
    // beacon starts at the same 27 m, so 9 m of its column show above the roof.
    return Reach(instruction, vec3(b.centre.x, b.height - 3.0f, b.centre.z), arrival,
                 vec3(b.size.x + 4.0f, 8.0f, b.size.y + 4.0f));
  }

  // An objective of defeating every enemy listed: they appear when it becomes the current one.
  GameObject* Defeat(const std::string& instruction, const std::vector<EnemySpec>& enemies, float reloadTime = 1.5f) {
    GameObject* group = GameObject::Create(NextName(), root());
    vec3 centre(0.0f);
    // The group sits at the average of the enemies' positions. In level 3 the z offsets 4, -6 and
    // 4 put it 0.67 m from the park's centre. With an empty list the loop doesn't run, so nothing
    // is divided by zero and the centre stays at the origin.
    for (const EnemySpec& e : enemies) centre += e.position / static_cast<float>(enemies.size());
    group->transform()->SetPosition(centre);
    auto* counter = group->AddComponent<ObjectiveManager>();
    // The total comes from the same list the enemies are built from, and all of them report to
    // this one counter, so the two can't drift apart when a level's list is edited.
    counter->totalEnemies = static_cast<std::int32_t>(enemies.size());
    int n = 0;
    for (const EnemySpec& e : enemies) {
      gameplay_prefabs::EnemyOptions options;
      // The number runs on across both kinds: level 10 gets Brawler 1, Brawler 2, Gunman 3, Gunman
      // 4 and Brawler 5.
      options.name = (e.kind == gameplay_prefabs::EnemyKind::Melee ? "Brawler " : "Gunman ") + std::to_string(++n);
      options.kind = e.kind;
      options.position = e.position;
      options.yaw = YawTowards(e.position, level_.PrimaryPlayer.SpawnPoint->position());
      options.objective = counter;
      GameObject* enemy = gameplay_prefabs::BuildEnemy(options);
      enemy->transform()->SetParent(group->transform(), true);
      enemy->AddComponent<platform::minimap::MapItem>()->colour = kEnemyColour;
      // The reload time reaches an enemy that has a "ShootZone" child with an EnemyShoot on it;
      // for the others the argument has no effect.
      if (engine::Transform* zone = enemy->transform()->Find("ShootZone")) {
        if (auto* shoot = zone->gameObject()->GetComponent<EnemyShoot>()) shoot->ReloadTime = reloadTime;
      }
    }
    Add(instruction, group);
    return group;
  }

  // An objective without a point of its own (the tutorial): `marker` is shown while it is current.
  void Task(const std::string& instruction, GameObject* marker) {
    // The marker loses the name it was created with: "Survive" becomes "Objective 1". Code that
    // looks it up by its first name won't find it.
    marker->name = NextName();
    marker->transform()->SetParent(root(), false);
    Add(instruction, marker);
  }

  // A car the level hands the hero, parked beside `hero` with its driver's door towards the hero, so
  // the first press of the interact key gets in.
  void CarBeside(const std::string& name, const vec3& hero, float yaw, const vec4& colour) {
    // The offset is the car's right-hand side for this yaw, which leaves the hero on its left. At
    // yaw 180 it is (-1, 0, 0), so the car stands 2.1 m towards -X from the hero.
    const float r = glm::radians(yaw);
    const vec3 at = hero + 2.1f * vec3(std::cos(r), 0.0f, -std::sin(r));
    platform::vehicle_kit::CarOptions car;
    car.name = name;
    car.position = at;
    car.yaw = yaw;
    car.colour = colour;
    GameObject* go = platform::vehicle_kit::BuildCar(car);
    go->transform()->SetParent(root(), true);
    // The item's spawn point has the same place and yaw as the car itself, so spawning it there
    // keeps the door beside the hero.
    level_.Items.push_back(ItemSpawner{go, Point(name + " Spawn", spawns_, at, yaw)});
  }

  // A box that ends the run with `reason`, plus a visible cube of the same extent. Any reason
  // other than kReasonFire gets the wire colour.
  void Deadly(const std::string& name, const vec3& at, const vec3& size, int reason) {
    GameObject* zone = TriggerBox(name, root(), at, size);
    zone->AddComponent<DeadlyZone>()->reason = reason;
    GameObject* look =
        engine::CreatePrimitive(engine::PrimitiveType::Cube, reason == kReasonFire ? kFireColour : kWireColour, "Look");
    look->transform()->SetParent(zone->transform(), false);
    // The cube is centred on its origin while the trigger stands on its floor, so it is raised by
    // half the height to make what the player sees match what kills.
    look->transform()->SetLocalPosition(vec3(0.0f, size.y * 0.5f, 0.0f));
    look->transform()->SetLocalScale(size);
    zone->AddComponent<platform::minimap::MapItem>()->colour = reason == kReasonFire ? kFireColour : kWireColour;
  }

  // The limit is the sum of both values, so Clock(2, 30) is 150 seconds. The reward tiers are
  // shares of this limit, so changing it also shifts how fast the hero must be for each tier.
  void Clock(int minutes, int seconds) {
    level_.EnableTimer = true;
    level_.Minutes = minutes;
    level_.Seconds = seconds;
  }
  void Rewards(std::vector<RewardData> rewards) {
    level_.EnableRewards = true;
    level_.LevelRewards = std::move(rewards);
  }

  // Moves the data out, so call it once and use the builder no further. The scene objects stay
  // where they are.
  LevelData Done() { return std::move(level_); }

 private:
  std::string NextName() const { return "Objective " + std::to_string(level_.Objectives.size() + 1); }
  void Add(const std::string& instruction, GameObject* marker) {
    ObjectivesInfo objective;
    objective.Instruction = instruction;
    objective.ObjectiveMarker = marker;
    level_.Objectives.push_back(std::move(objective));
  }

  GameObject* root_ = nullptr;
  Transform* spawns_ = nullptr;
  LevelData level_;
};

// The tutorial of the HUD: one tip per control, on a dimmed overlay of the gameplay HUD, started
// once the briefing is closed so the two never fight over the time scale.
GameObject* Tutorial(const LevelSite& site) {
  GameObject* holder = GameObject::Create("Tutorial Start");
  // Without a HUD canvas there is nothing to draw on; the bare holder is still returned because
  // Task needs a marker for the objective.
  if (site.hudCanvas == nullptr) return holder;
  GameObject* tutorialObject = GameObject::Create("Tutorial", holder->transform());
  // Stays inactive until the holder's OnPlay action below switches it on.
  tutorialObject->SetActive(false);
  auto* tutorial = tutorialObject->AddComponent<FG::GameTutorial>();
  tutorial->InstructionDelay = 0.75f;
  GameObject* panel =
      engine::ui_builder::Box("TutorialPanel", site.hudCanvas, vec2(0.0f), vec2(1.0f), vec4(0.0f, 0.0f, 0.0f, 0.45f))
          ->gameObject();
  panel->SetActive(false);
  tutorial->TutorialPanel = panel;
  // Targets and tips are paired by index and the shorter list decides: six targets with five tips
  // give five entries, and the sixth target is dropped.
  const std::size_t count = std::min(site.tutorialTargets.size(), site.tutorialTips.size());
  for (std::size_t i = 0; i < count; ++i) {
    engine::Image* tip = engine::ui_builder::Box("Tip " + std::to_string(i + 1), panel->transform(), vec2(0.3f, 0.55f),
                                                 vec2(0.7f, 0.8f), vec4(0.05f, 0.07f, 0.12f, 0.95f));
    engine::ui_builder::Label("TipText", tip->transform(), vec2(0.05f, 0.35f), vec2(0.95f, 0.95f), 24,
                              engine::TextAnchor::MiddleCenter, vec4(1.0f), site.tutorialTips[i]);
    engine::ui_builder::TextButton("GotIt", tip->transform(), vec2(0.35f, 0.06f), vec2(0.65f, 0.3f),
                                   vec4(0.98f, 0.72f, 0.12f, 1.0f), "Got it", 22, vec4(0.05f, 0.07f, 0.12f, 1.0f));
    FG::GameTutorial::Tutorial entry;
    entry.Instruction = tip->gameObject();
    entry.TargetObject = site.tutorialTargets[i];
    tutorial->Instructions.push_back(entry);
  }
  // Called after the loop, once the list of instructions is complete.
  tutorial->SpecifyIndex();
  // The action runs long after this function has returned, so it holds a Ref and checks it, and
  // does nothing if the tutorial object is gone by then.
  holder->AddComponent<OnPlay>()->action = [tutorialRef = engine::Ref<GameObject>(tutorialObject)] {
    if (GameObject* t = tutorialRef.get()) t->SetActive(true);
  };
  return holder;
}

LevelData TrainingDay(const LevelSite& site) {
  const vec3 start = StartPoint();
  const vec3 park = BlockCentre(3, 4);
  LevelBuilder b("Level 1", "Training Day",
                 "Welcome to Skyline City, hero! Learn your controls first, then take a walk in the park by the "
                 "river.",
                 start, YawTowards(start, park));
  b.Task("Learn the controls", Tutorial(site));
  b.OnFoot("Walk into the park", park, 24.0f);
  b.Clock(2, 0);
  b.Rewards(CoinsByTimeLeft({{0, 50, 25}, {51, 100, 50}}));
  return b.Done();
}

LevelData OnPatrol() {
  const vec3 start = StartPoint();
  LevelBuilder b("Level 2", "On Patrol",
                 "Show the streets who keeps them safe: check three corners of the neighbourhood before the clock "
                 "runs out.",
                 start, 90.0f);
  b.OnFoot("Run to the corner of the park", Corner(4, 5, -6.5f, 6.5f));
  b.OnFoot("Check the next corner north", Corner(4, 6, -6.5f, -6.5f));
  b.OnFoot("Finish the round at the west corner", Corner(3, 6, 6.5f, -6.5f));
  b.Clock(2, 0);
  b.Rewards(CoinsByTimeLeft({{0, 40, 20}, {41, 75, 40}, {76, 100, 60}}));
  return b.Done();
}

LevelData ParkBrawl() {
  const vec3 start = StartPoint();
  const vec3 park = BlockCentre(3, 4);
  LevelBuilder b("Level 3", "Park Brawl",
                 "Brawlers are scaring the families in the park. Walk over and put them down with your fists.", start,
                 YawTowards(start, park));
  // The 8 m box at the park's corner ends 18 m from the centre on both axes, well short of the
  // brawlers, who stand within about 11 m of it. The walk is therefore over before the fight
  // becomes the current objective.
  b.OnFoot("Walk to the park gate", park + vec3(-22.0f, 0.0f, 22.0f), 8.0f);
  using K = gameplay_prefabs::EnemyKind;
  b.Defeat("Defeat the 3 brawlers", {{K::Melee, park + vec3(-10.0f, 0.0f, 4.0f)},
                                     {K::Melee, park + vec3(0.0f, 0.0f, -6.0f)},
                                     {K::Melee, park + vec3(10.0f, 0.0f, 4.0f)}});
  b.Clock(2, 30);
  b.Rewards(CoinsByTimeLeft({{0, 50, 30}, {51, 100, 60}}));
  return b.Done();
}

LevelData Crossfire() {
  const vec3 start = StartPoint();
  LevelBuilder b("Level 4", "Crossfire",
                 "Two gunmen hold the streets east of the park. Get close, keep moving and take them down.", start,
                 90.0f);
  b.OnFoot("Reach the crossing east of the park", Corner(4, 5, -6.5f, -6.5f));
  using K = gameplay_prefabs::EnemyKind;
  // The gunmen stand along two different streets, one 40 m east and one 44 m north of the
  // crossing. From the corner point they are about 46 m and 52 m away, so the hero has to approach
  // them one by one.
  b.Defeat("Take down the 2 gunmen", {{K::Shooter, Crossing(4, 5) + vec3(40.0f, 0.0f, -6.0f)},
                                      {K::Shooter, Crossing(4, 5) + vec3(6.0f, 0.0f, 44.0f)}});
  b.Clock(2, 0);
  b.Rewards(CoinsByTimeLeft({{0, 50, 35}, {51, 100, 70}}));
  return b.Done();
}

LevelData Getaway() {
  const vec3 start = StartPoint();
  LevelBuilder b("Level 5", "Getaway",
                 "The bank robbers fled south over the river. Take the car beside you, cross the bridge and cut "
                 "them off at the docks east of it.",
                 start, 180.0f);
  b.CarBeside("Hero Car", start, 180.0f, vec4(0.95f, 0.75f, 0.1f, 1.0f));
  // Both points lie on quiet stretches of street: the traffic's loops never pass them, so no
  // passing car sets off the prompt to get a vehicle.
  b.ByCar("Drive over the bridge to the south bank", QuietStreet(5, 3, 4));
  b.ByCar("Race to the docks by the river", QuietStreet(7, 3, 4));
  b.Clock(1, 30);
  b.Rewards(CoinsByTimeLeft({{0, 30, 30}, {31, 60, 60}, {61, 100, 90}}));
  return b.Done();
}

// The whole race runs down one street towards -Z, which is why every point shares x. Seen from the
// hero's start come the start zone, the grid, the checkpoints and the finish; the order must
// survive any change, as the race is driven in that direction.
LevelData StreetRace(const LevelSite& site) {
  const float x = StreetLine(5);
  const vec3 start = Corner(5, 7, 6.5f, 6.5f);
  LevelBuilder b("Level 6", "Street Race",
                 "The street racers want you off their street. Take the car, drive into their start line and beat "
                 "them over the bridge to the finish.",
                 start, 180.0f);
  b.CarBeside("Race Car", start, 180.0f, vec4(0.1f, 0.8f, 0.3f, 1.0f));

  gameplay_prefabs::RaceStartOptions zone;
  zone.name = "RaceStart";
  // The start zone lies 16 m past the crossing and the grid 38 m past it, so the hero meets the
  // zone before the grid.
  zone.position = vec3(x, 0.0f, StreetLine(7) - 16.0f);
  zone.size = vec3(16.0f, 3.0f, 8.0f);
  zone.canvas = site.hudCanvas;
  Race* race = gameplay_prefabs::BuildRaceStart(zone);
  race->transform()->SetParent(b.root(), true);

  gameplay_prefabs::RaceOptions options;
  options.name = "Bridge Run";
  options.grid = vec3(x, 0.0f, StreetLine(7) - 38.0f);
  options.yaw = 180.0f;
  // Only the grid and the last point follow the street lines; the z values between them are fixed.
  // If the street layout changes, these and the checkpoints must be moved by hand.
  options.path = {options.grid, vec3(x, 0, 100), vec3(x, 0, 0), vec3(x, 0, -100), vec3(x, 0, StreetLine(1))};
  options.checkpoints = {vec3(x, 0, 120), vec3(x, 0, 0), vec3(x, 0, -100), vec3(x, 0, -200)};
  options.checkpointSize = vec3(16.0f, 5.0f, 6.0f);
  options.opponents = 3;
  gameplay_prefabs::BuiltRace built = gameplay_prefabs::BuildRace(options);
  built.root->transform()->SetParent(b.root(), true);
  // Links the start zone to the race it offers; the two are built separately and know nothing of
  // each other before this.
  race->RaceList.push_back(built.root);

  // Covers the same box as the start zone, so the objective is met where the race is offered. The
  // size is written out again here, so change it together with zone.size.
  b.Reach("Drive into the race start line", zone.position, Arrival::ByCar, vec3(16.0f, 3.0f, 8.0f));
  // Just past the finish gate, and under it, so it only counts once the race has brought the hero
  // there; the opponents are taken off the street at the gate itself.
  GameObject* finish =
      b.Reach("Finish the street race", vec3(x, 0.0f, -212.0f), Arrival::ByCar, vec3(16.0f, 5.0f, 6.0f));
  // The last checkpoint is at z -200 and this box covers -215 to -209. As a child of that gate it
  // is tied to the gate's state; if the race has no checkpoints it stays under the level's root.
  if (!built.checkpoints.empty()) finish->transform()->SetParent(built.checkpoints.back()->transform(), true);
  b.Clock(1, 30);
  b.Rewards(CoinsByTimeLeft({{0, 40, 40}, {41, 100, 80}}));
  return b.Done();
}

LevelData RooftopCourier() {
  const vec3 start = StartPoint();
  // Roofs are picked with the hookable search, not plain height, because a hero who can't fly has
  // to get up there from the street.
  const Building& first = TallestHookableOf(4, 5);
  LevelBuilder b("Level 7", "Rooftop Courier",
                 "The mayor's letters must go over the rooftops. Fly them up if you can, or hook your way from the "
                 "street, then come down into the park.",
                 start, YawTowards(start, first.centre));
  b.OnRoof("Deliver to the roof north-east of the park", first, Arrival::ByAir);
  b.OnRoof("Deliver to the roof across the river", TallestHookableOf(3, 3), Arrival::ByAir);
  b.OnFoot("Come down into the park", BlockCentre(3, 4), 24.0f);
  b.Clock(3, 0);
  b.Rewards(CoinsByTimeLeft({{0, 40, 40}, {41, 75, 70}, {76, 100, 100}}));
  return b.Done();
}

LevelData TheClimb() {
  const Building& tower = ClimbTarget();
  // Repeats the search ClimbTarget made for this building and so finds the same spot. It is empty
  // only if no building in the city can be hooked, and then the tower's centre is used for the
  // point.
  const std::optional<HookSpot> spot = FindHookSpot(tower, nullptr);
  const vec3 start = StartPoint();
  const vec3 foot = spot ? spot->stand : tower.centre;
  LevelBuilder b("Level 8", "The Climb",
                 "Plant the city's flag on the tallest tower a hook can climb. Go to the hook spot, look up at the top "
                 "of the wall ahead and fire your grappling hook.",
                 start, YawTowards(start, foot));
  // The box is just 6 m wide, because the clear line was checked from the exact spot; a wider one
  // would also accept places where a building may block the hook.
  b.OnFoot("Go to the hook spot facing the tower", foot, 6.0f);
  b.OnRoof("Hook up to the tallest rooftop", tower, Arrival::OnFoot);
  b.Clock(2, 30);
  b.Rewards(CoinsByTimeLeft({{0, 50, 50}, {51, 100, 100}}));
  return b.Done();
}

LevelData HotZone() {
  const vec3 start = StartPoint();
  const float z = StreetLine(5);
  const float x = StreetLine(5);
  LevelBuilder b("Level 9", "Hot Zone",
                 "A gas main burst under the avenue and the power lines are down. Get through to the substation, and "
                 "keep out of the fire and the live wires.",
                 start, 90.0f);
  // The fires and wires leave a lane of at least 8 m open beside them.
  b.Deadly("Fire 1", vec3(-40.0f, 0.0f, z - 4.0f), vec3(8.0f, 2.0f, 8.0f), kReasonFire);
  // A box 8 m deep, centred 4 m off the street line, covers one side and ends at the line. Fire 1
  // covers the other side, and between them x -36 to -26 is free for changing over. Moving or
  // widening a fire can close that gap.
  b.Deadly("Fire 2", vec3(-22.0f, 0.0f, z + 4.0f), vec3(8.0f, 2.0f, 8.0f), kReasonFire);
  b.Deadly("Fire 3", vec3(30.0f, 0.0f, z + 4.0f), vec3(8.0f, 2.0f, 8.0f), kReasonFire);
  b.Deadly("Fire 4", vec3(52.0f, 0.0f, z - 4.0f), vec3(8.0f, 2.0f, 8.0f), kReasonFire);
  // The wires follow the fires' pattern along the crossing street: this one covers x - 8 to x, the
  // next one x to x + 8, with about 19 m between them.
  b.Deadly("Live Wire 1", vec3(x - 4.0f, 0.0f, z + 30.0f), vec3(8.0f, 1.0f, 3.0f), kReasonLiveWire);
  b.Deadly("Live Wire 2", vec3(x + 4.0f, 0.0f, z + 52.0f), vec3(8.0f, 1.0f, 3.0f), kReasonLiveWire);
  // Zero offsets put the point in the middle of the crossing, since the route here is the street
  // itself.
  b.OnFoot("Get through to the crossing", Corner(4, 5, 0.0f, 0.0f), 8.0f);
  b.OnFoot("Reach the east crossing", Corner(5, 5, 0.0f, 0.0f), 8.0f);
  b.OnFoot("Get to the substation north", Corner(5, 6, 0.0f, 0.0f), 8.0f);
  b.Clock(1, 30);
  b.Rewards(CoinsByTimeLeft({{0, 30, 40}, {31, 60, 80}, {61, 100, 120}}));
  return b.Done();
}

LevelData FinalShowdown() {
  const vec3 start = StartPoint();
  const vec3 hideout = BlockCentre(1, 1);
  LevelBuilder b(
      "Level 10", "Final Showdown",
      "The gang boss is hiding in the south-west park. Drive there, beat his gang, then climb to the lookout "
      "roof and show the city it is safe.",
      start, 180.0f);
  b.CarBeside("Hero Car", start, 180.0f, vec4(0.85f, 0.1f, 0.6f, 1.0f));
  b.ByCar("Drive to the hideout's gate south-west", QuietStreet(2, 1, 2));
  using K = gameplay_prefabs::EnemyKind;
  // The boss is the last entry, an ordinary brawler at the park's centre; only his position sets
  // him apart from the gang.
  b.Defeat("Beat the boss and his gang", {{K::Melee, hideout + vec3(12.0f, 0.0f, 12.0f)},
                                          {K::Melee, hideout + vec3(-12.0f, 0.0f, 12.0f)},
                                          {K::Shooter, hideout + vec3(14.0f, 0.0f, -14.0f)},
                                          {K::Shooter, hideout + vec3(-14.0f, 0.0f, -14.0f)},
                                          {K::Melee, hideout}});
  b.OnRoof("Climb to the lookout roof", TallestHookableOf(2, 1), Arrival::OnFoot);
  b.Clock(4, 0);
  b.Rewards(CoinsByTimeLeft({{0, 30, 100}, {31, 60, 150}, {61, 100, 200}}));
  return b.Done();
}

LevelData SurvivalLevel() {
  const vec3 park = BlockCentre(3, 4);
  LevelBuilder b(
      "Survival", "Survival",
      "The gangs of Skyline City are coming for the park, wave after wave. Hold out until the clock runs out.", park,
      0.0f);
  GameObject* waves = GameObject::Create("Waves", b.root());
  auto* arrivals = waves->AddComponent<EnemyWaves>();
  arrivals->interval = 10.0f;
  arrivals->firstAfter = 4.0f;
  arrivals->maxAlive = 4;
  // Outlasting the clock is the objective: it runs from the moment play begins.
  GameObject* clock = GameObject::Create("Survival Clock", b.root());
  // The controller isn't passed to this function, so it is looked up by name when play begins. The
  // name has to match its object exactly; if it isn't found, the timer isn't started from here.
  clock->AddComponent<OnPlay>()->action = [] {
    engine::GameObject* go = engine::GameObject::Find("FGL_GameController");
    if (auto* gc = go != nullptr ? go->GetComponent<FG::FGL_GameController>() : nullptr) gc->StartTimer();
  };
  b.Task("Survive until the clock runs out", GameObject::Create("Survive"));
  b.Clock(1, 0);
  // A survivor has let the clock run down, so the share left says nothing about skill; one tier
  // over the full range pays 50 coins regardless.
  b.Rewards(CoinsByTimeLeft({{0, 100, 50}}));
  return b.Done();
}

}  // namespace

std::vector<GameOverReason> FailureReasons() {
  const std::shared_ptr<engine::Sprite> mark = LumoraInteractive::Forgeline::Theme::DiscSprite();
  return {GameOverReason{mark, "Out of time, or out of strength!"}, GameOverReason{mark, "You ran into the fire!"},
          GameOverReason{mark, "You touched a live wire!"}};
}

// Tries aim angles from the steepest down in steps of 5 degrees and, for each, the four walls of
// `target`; the first spot that passes every test is returned. Steeper aims stand closer to the
// wall, so the nearest workable spot is preferred. `from` is the roof to stand on, or null for the
// street. No spot gives nullopt.
std::optional<HookSpot> FindHookSpot(const Building& target, const Building* from) {
  constexpr float kHookHeight = 1.4f;  // the hook leaves the hero's chest
  const float base = from != nullptr ? from->height : 0.0f;
  const vec3 normals[] = {vec3(0, 0, 1), vec3(0, 0, -1), vec3(1, 0, 0), vec3(-1, 0, 0)};
  for (float pitch = kSteepestAim; pitch >= 20.0f; pitch -= 5.0f) {
    const float slope = std::tan(glm::radians(pitch));
    for (const vec3& n : normals) {
      const float half = 0.5f * (n.x != 0.0f ? target.size.x : target.size.y);
      const vec3 facade = target.centre + n * half;
      const vec3 aim = facade + vec3(0.0f, target.height - 1.5f, 0.0f);
      const float rise = aim.y - base - kHookHeight;
      if (rise <= 2.0f) continue;
      // The angle and the height to climb fix the distance from the wall. For a 30 m building seen
      // from the street the rise is 30 - 1.5 - 1.4 = 27.1 m; at 45 degrees the hero stands 27.1 m
      // away and the line is 38.3 m long.
      const float across = rise / slope;
      // Keeps 5 m of the hook's reach in reserve, so a hero slightly off the spot can still hit
      // the wall.
      if (std::hypot(rise, across) > kHookReach - 5.0f) continue;
      const vec3 stand = facade + n * across;
      if (from != nullptr) {
        // The negative margin keeps the spot at least 1.5 m inside the roof's edges.
        if (!InsideFootprint(*from, stand.x, stand.z, -1.5f)) continue;
      } else {
        if (std::abs(stand.x) > kHalfExtent - 4.0f || std::abs(stand.z) > kHalfExtent - 4.0f) continue;
        if (std::abs(stand.z - StreetLine(kRiverLine)) < kRiverWidth) continue;
        // The target itself is included here, so a spot less than 1.5 m from its own wall is
        // refused too.
        const bool blocked = std::any_of(Buildings().begin(), Buildings().end(), [&](const Building& other) {
          return InsideFootprint(other, stand.x, stand.z, 1.5f);
        });
        if (blocked) continue;
      }
      // Nothing may rise into the line from the hero's chest up to the facade.
      bool clear = true;
      // Walks from the hero to the wall in 1 m steps. The 0.5 m margin below widens every
      // footprint on both sides, so even a thin building can't slip between two samples.
      for (float t = 0.0f; t < across && clear; t += 1.0f) {
        const vec3 p = stand - n * t;
        const float rayHeight = base + kHookHeight + t * slope;
        for (const Building& other : Buildings()) {
          // Compares addresses, so `target` and `from` must be elements of Buildings(); a copy
          // would be treated as an obstacle to itself.
          if (&other == &target || &other == from) continue;
          // The line must pass at least 1 m above a roof. From the street at 45 degrees it is 11.4
          // m high after 10 m, so a building taller than 10.4 m there blocks it.
          if (InsideFootprint(other, p.x, p.z, 0.5f) && other.height > rayHeight - 1.0f) {
            clear = false;
            break;
          }
        }
      }
      if (clear) return HookSpot{vec3(stand.x, base, stand.z), YawTowards(stand, facade), pitch, aim};
    }
  }
  return std::nullopt;
}

// The same choice as TallestHookableOf but over the whole city, falling back to the tallest
// building if none can be hooked.
const Building& ClimbTarget() {
  const Building* best = nullptr;
  for (const Building& b : Buildings()) {
    if (best != nullptr && b.height <= best->height) continue;
    if (FindHookSpot(b, nullptr)) best = &b;
  }
  return best != nullptr ? *best : TallestBuilding();
}

// The order of the calls is the order of the levels: index 0 holds level 1. All levels create
// their objects at once, and none of the roots is switched off here. Survival is kept out of the
// numbered list.
BuiltLevels BuildLevels(const LevelSite& site) {
  BuiltLevels built;
  built.levels.push_back(TrainingDay(site));
  built.levels.push_back(OnPatrol());
  built.levels.push_back(ParkBrawl());
  built.levels.push_back(Crossfire());
  built.levels.push_back(Getaway());
  built.levels.push_back(StreetRace(site));
  built.levels.push_back(RooftopCourier());
  built.levels.push_back(TheClimb());
  built.levels.push_back(HotZone());
  built.levels.push_back(FinalShowdown());
  built.survival = SurvivalLevel();
  return built;
}

}  // namespace game::levels

/*
 * Builds the object trees that Race and RaceCheckpoint work on at run time. BuildRaceStart makes
 * the zone and its countdown panel; BuildRace makes a hidden race with path, grid and gates. Race
 * finds these parts by child index, so the order of creation is part of the contract: path first,
 * grid second, and the hero's slot last within the grid. The caller joins the two by putting the
 * built root into the zone's RaceList.
 */
#include "gameplay/race_prefab.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/waypoints/waypoints.h"

namespace gameplay_prefabs {
namespace {

engine::GameObject* TriggerBox(const std::string& name, engine::Transform* parent, const glm::vec3& at,
                               const glm::vec3& size, float yaw) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  go->transform()->SetPosition(at);
  go->transform()->SetEulerAngles(glm::vec3(0.0f, yaw, 0.0f));
  go->layer = 2;  // "Ignore Raycast"
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(size);
  // The box is raised by half its height so that it stands on `at`: 3 m high, it is centred 1.5 m
  // up.
  box->SetCenter(glm::vec3(0.0f, size.y * 0.5f, 0.0f));
  box->SetIsTrigger(true);
  return go;
}

}  // namespace

Race* BuildRaceStart(const RaceStartOptions& options) {
  engine::GameObject* zone = TriggerBox(options.name, nullptr, options.position, options.size, 0.0f);
  auto* race = zone->AddComponent<Race>();
  // Without a canvas the panel and text handles stay empty; Race tests both, so the countdown
  // still runs, only unseen.
  if (options.canvas != nullptr) {
    using engine::ui_builder::Element;
    using engine::ui_builder::Label;
    engine::GameObject* panel =
        Element("RaceTimerPanel", options.canvas, glm::vec2(0.4f, 0.55f), glm::vec2(0.6f, 0.8f));
    race->timer = Label("Timer", panel->transform(), glm::vec2(0.0f), glm::vec2(1.0f), 72,
                        engine::TextAnchor::MiddleCenter, glm::vec4(1.0f));
    panel->SetActive(false);
    race->timerPanel = panel;
  }
  return race;
}

BuiltRace BuildRace(const RaceOptions& options) {
  BuiltRace built;
  engine::GameObject* root = engine::GameObject::Create(options.name);
  built.root = root;

  // Has to be the root's first child, because Race::StartRace looks for the WaypointPath on child
  // 0.
  engine::GameObject* pathObject = engine::GameObject::Create("Path", root->transform());
  auto* path = pathObject->AddComponent<platform::waypoints::WaypointPath>();
  for (std::size_t i = 0; i < options.path.size(); ++i) {
    engine::GameObject* point = engine::GameObject::Create("Point " + std::to_string(i + 1), pathObject->transform());
    point->transform()->SetPosition(options.path[i]);
    path->points.emplace_back(point->transform());  // listed now: the path may wake after the movers
  }

  // Second child of the root, where Race looks for the grid. It is placed and turned before the
  // cars, whose positions are worked out from its transform.
  engine::GameObject* grid = engine::GameObject::Create("Grid", root->transform());
  grid->transform()->SetPosition(options.grid);
  grid->transform()->SetEulerAngles(glm::vec3(0.0f, options.yaw, 0.0f));
  // Two abreast, 7 m a row; the hero starts behind the last row.
  auto slotAt = [&](int i) {
    const int row = i / 2;
    // Even indices stand on the left, odd on the right: i = 3 gives row 1, so x = 2.5 and z = -7.
    return glm::vec3((i % 2 == 0 ? -2.5f : 2.5f), 0.0f, -7.0f * static_cast<float>(row));
  };
  for (int i = 0; i < options.opponents; ++i) {
    platform::vehicle_kit::CarOptions car;
    car.name = "Opponent " + std::to_string(i + 1);
    car.tag = "Vehicle";
    // The car is built unparented, so its slot is first turned from grid space into a world
    // position.
    car.position = grid->transform()->TransformPoint(slotAt(i));
    car.yaw = options.yaw;
    engine::GameObject* go = platform::vehicle_kit::BuildCar(car);
    go->transform()->SetParent(grid->transform());
    auto* body = go->GetComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the car is moved by its WaypointMover and not by forces.
    body->isKinematic = true;
    body->useGravity = false;
    auto* mover = go->AddComponent<platform::waypoints::WaypointMover>();
    mover->speed = options.opponentSpeed;
    // Stays off until Race::StartRace has handed over the path and enables it.
    mover->SetEnabled(false);
    built.opponents.emplace_back(go);
  }
  // Created after the cars, so it is the grid's last child, which Race takes as the hero's slot.
  engine::GameObject* slot = engine::GameObject::Create("PlayerSlot", grid->transform());
  // Rounds up to the first free row: three opponents fill rows 0 and 1, so the hero stands in row
  // 2 at z = -14; four give the same row.
  const int row = (options.opponents + 1) / 2;
  slot->transform()->SetLocalPosition(glm::vec3(0.0f, 0.0f, -7.0f * static_cast<float>(row)));
  built.playerSlot = slot->transform();

  engine::GameObject* gates = engine::GameObject::Create("Checkpoints", root->transform());
  RaceCheckpoint* previous = nullptr;
  for (std::size_t i = 0; i < options.checkpoints.size(); ++i) {
    const bool last = i + 1 == options.checkpoints.size();
    engine::GameObject* gate = TriggerBox(last ? "Finish" : "Checkpoint " + std::to_string(i + 1), gates->transform(),
                                          options.checkpoints[i], options.checkpointSize, options.yaw);
    auto* checkpoint = gate->AddComponent<RaceCheckpoint>();
    checkpoint->isLastPoint = last;
    checkpoint->coins = options.finishCoins;
    // Each gate is linked from the one before it; the finish keeps an empty NextCheckPoint.
    if (previous != nullptr) previous->NextCheckPoint = gate;
    // Only the first gate starts active; RaceCheckpoint shows each following one as the hero
    // passes.
    if (i > 0) gate->SetActive(false);
    previous = checkpoint;
    built.checkpoints.emplace_back(checkpoint);
  }
  // Hidden as a whole until Race::OnTriggerEnter picks it; the gates keep their own active flags
  // underneath.
  root->SetActive(false);
  return built;
}

}  // namespace gameplay_prefabs

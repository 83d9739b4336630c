#pragma once
// Races built in code, as the gameplay scene holds them.
//
// A start zone: a trigger box with the Race, and its countdown panel ("RaceTimerPanel", hidden, with
// the "Timer" text) under the HUD's canvas. A prepared race (hidden until its zone picks it):
//
//   <name>
//     Path          WaypointPath, one child per point
//     Grid          the opponent cars (tag "Vehicle": kinematic bodies with a disabled
//                   WaypointMover), then "PlayerSlot", where the hero's car is put
//     Checkpoints   trigger boxes with RaceCheckpoint, chained; all but the first hidden, the last
//                   the finish

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "gameplay/race.h"
#include "gameplay/race_checkpoint.h"

namespace gameplay_prefabs {

struct RaceStartOptions {
  std::string name = "RaceStart";
  glm::vec3 position{0.0f};
  glm::vec3 size{8.0f, 3.0f, 8.0f};
  engine::Transform* canvas = nullptr;  // where the countdown panel goes; none without
};

Race* BuildRaceStart(const RaceStartOptions& options = {});

struct RaceOptions {
  std::string name = "Race";
  std::vector<glm::vec3> path;  // the opponents' way, from the grid on
  int opponents = 3;
  float opponentSpeed = 14.0f;  // m/s
  glm::vec3 grid{0.0f};         // the front of the grid; cars line up behind it along -Z of `yaw`
  float yaw = 0.0f;             // the grid's heading
  std::vector<glm::vec3> checkpoints;
  glm::vec3 checkpointSize{14.0f, 4.0f, 2.0f};
  std::int32_t finishCoins = 10;
};

struct BuiltRace {
  engine::Ref<engine::GameObject> root;
  std::vector<engine::Ref<engine::GameObject>> opponents;
  engine::Ref<engine::Transform> playerSlot;
  std::vector<engine::Ref<RaceCheckpoint>> checkpoints;
};

BuiltRace BuildRace(const RaceOptions& options);

}  // namespace gameplay_prefabs

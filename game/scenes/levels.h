#pragma once
// The ten levels of the city and the survival level, laid out on the city map (city_layout.h), in
// the records the level controller plays. Each level is one root ("Level 1" ... "Level 10",
// "Survival") holding everything of its own: the spawn points under "Spawns", the objective points
// ("Objective N": a level trigger with its objective counter, a beacon and a minimap mark), the
// enemies to defeat, the cars it hands the hero, its race and its deadly zones. The controller shows
// the root of the level played and destroys the others.
//
//   1  Training Day       the HUD tutorial, then a walk into the park
//   2  On Patrol          three street corners on foot
//   3  Park Brawl         the park on foot, then three brawlers
//   4  Crossfire          a corner on foot, then two gunmen
//   5  Getaway            by car over the bridge, then to the harbour gate
//   6  Street Race        by car to the start line, then the race to its finish
//   7  Rooftop Courier    two rooftops by air (or by hook), then down into the park
//   8  The Climb          the hook spot, then the hook up the tallest tower
//   9  Hot Zone           three corners past fires and live wires
//   10 Final Showdown     by car to the hideout, the gang of brawlers and gunmen, the lookout roof
//   Survival              hold out in the park against waves of attackers until the clock runs out
//
// Every objective point lies on the streets, in a park or on a rooftop a hook can reach, and every
// clock leaves a player who goes straight for the points time to spare.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/object.h"
#include "framework/level_records.h"
#include "game/scenes/city_layout.h"

namespace engine {
class Transform;
}

namespace game::levels {

using LumoraInteractive::Forgeline::GameController::GameOverReason;
using LumoraInteractive::Forgeline::GameController::LevelData;

inline constexpr int kLevelCount = 10;

// Failure reasons by index: 0 is what the clock and the hero's fall report, the others the zones'.
enum Reason : int { kReasonTimeOrKnockedOut = 0, kReasonFire = 1, kReasonLiveWire = 2 };
std::vector<GameOverReason> FailureReasons();

// The controls of the gameplay HUD the tutorial points at, and where its overlays go.
struct LevelSite {
  engine::Transform* hudCanvas = nullptr;  // the gameplay HUD's canvas ("Manager/HUD")
  std::vector<engine::Ref<engine::Transform>> tutorialTargets;
  std::vector<const char*> tutorialTips;  // one per target, in order
};

struct BuiltLevels {
  std::vector<LevelData> levels;  // level n at n - 1
  LevelData survival;
};

// Builds every level inside the scene build.
BuiltLevels BuildLevels(const LevelSite& site);

// Where a hero stands to hook up onto a building's roof: a spot on the ground, or on a lower roof,
// with a clear line to the top of one facade, and the aim (camera heading and elevation above the
// horizon, in degrees) that meets it a little below the roof's edge: the hero tips back towards the
// aim as the pull starts, which lifts the hook's line to the edge itself.
struct HookSpot {
  glm::vec3 stand{0.0f};  // y: the ground or the roof stood on
  float yaw = 0.0f;
  float pitch = 0.0f;
  glm::vec3 aimAt{0.0f};
};
// A spot for `target` on the ground (`from` null) or on the roof of `from`; none when every facade
// is hidden behind taller buildings or out of the hook's reach.
std::optional<HookSpot> FindHookSpot(const city::Building& target, const city::Building* from);
// The climb of "The Climb": the tallest building whose roof a hero on foot can hook onto straight from
// the ground (a tower hemmed in by others of nearly its height shows no street its top).
const city::Building& ClimbTarget();

// The hook's reach and the steepest aim the hero's camera gives; the climb spots keep within both.
inline constexpr float kHookReach = 130.0f;
inline constexpr float kSteepestAim = 55.0f;

}  // namespace game::levels

#pragma once
// The records a gameplay scene describes its levels with: players and where they start, items to
// place, the objectives in order, the rewards by time left, the failure reasons and the HUD panels the
// level controller drives. They hold data only; the level controller gives them their meaning.
//
// Numbering: levels and players are 1-based everywhere else in the framework, but
// PlayerSpawn::PlayerIndex is a 0-based index into the level controller's Players array.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/game_object.h"
#include "engine/image/sprite.h"
#include "engine/object.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline::GameController {

struct PlayerSpawn {
  std::int32_t PlayerIndex = 0;               // 0-based index into Players
  engine::Ref<engine::Transform> SpawnPoint;  // position and rotation the player takes
};

struct ItemSpawner {
  engine::Ref<engine::GameObject> Item;
  engine::Ref<engine::Transform> SpawnPoint;
};

struct ObjectivesInfo {
  std::string Instruction;                          // the HUD's objective line while this one is current
  engine::Ref<engine::GameObject> ObjectiveMarker;  // may be empty
  engine::UiEvent<> OnObjectiveComplete;            // wired in the scene; raised when the objective is done

  // The level editor's hint: true when there is no marker.
  [[nodiscard]] bool ShowMarkerInfo() const { return !ObjectiveMarker; }
};

struct RewardInfo {
  glm::vec2 MinMaxTime{0.0f, 0.0f};  // percent of the limit still left: x lower, y upper, both inclusive
  std::int32_t RewardAmount = 0;
};

struct RewardData {
  CurrencyTypes RewardType = CurrencyTypes::Coins;
  std::vector<RewardInfo> RewardConditions;
};

struct LevelData {
  std::string LevelName;
  engine::Ref<engine::GameObject> LevelObject;  // active only while this level is played
  std::string LevelBrief;
  PlayerSpawn PrimaryPlayer;
  bool EnableSecondaryPlayers = false;
  std::vector<PlayerSpawn> SecondaryPlayers;
  std::vector<ItemSpawner> Items;
  std::vector<ObjectivesInfo> Objectives;  // in the order they must be completed
  bool EnableTimer = false;
  std::int32_t Minutes = 0;
  std::int32_t Seconds = 0;
  bool EnableRewards = false;
  std::vector<RewardData> LevelRewards;  // one entry per reward slot

  [[nodiscard]] const std::string& GetLevelName() const { return LevelName; }
  [[nodiscard]] bool IsSecondaryPlayersEnabled() const { return EnableSecondaryPlayers; }
  [[nodiscard]] bool IsTimerEnabled() const { return EnableTimer; }
  [[nodiscard]] bool IsRewardsEnabled() const { return EnableRewards; }
  // The time limit in seconds; a limit beyond the 32-bit range (a typo of many digits in the
  // editor) stops at its end rather than wrapping to a negative clock.
  [[nodiscard]] std::int32_t TimeLimitSeconds() const {
    const std::int64_t total = static_cast<std::int64_t>(Minutes) * 60 + Seconds;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
  }
};

struct GameOverReason {
  std::shared_ptr<engine::Sprite> Icon;
  std::string Reason;
};

struct PlayerAttributes {
  engine::Ref<engine::GameObject> PlayerObject;
  engine::Ref<engine::CanvasGroup> PlayerControls;  // hidden and click-through while not the active one

  // The editor's list label.
  [[nodiscard]] std::string GetPlayerName() const {
    if (const engine::GameObject* player = PlayerObject.get()) return player->name;
    return "No Player Assigned !";
  }
};

// The gameplay HUD's panels and texts that the level controller drives.
struct GamePlayUI {
  engine::Ref<engine::GameObject> PauseScreen;
  engine::Ref<engine::GameObject> LevelBrief;
  engine::Ref<engine::GameObject> SettingsScreen;
  engine::Ref<engine::GameObject> LevelComplete;
  engine::Ref<engine::GameObject> LevelFailed;
  engine::Ref<engine::GameObject> GameComplete;  // last playable level won; survival's end screen
  engine::Ref<engine::GameObject> RewardsPanel;
  std::vector<engine::Ref<engine::Text>> RewardsText;  // same index as LevelRewards
  engine::Ref<engine::GameObject> ReasonPanel;
  engine::Ref<engine::Image> ReasonIcon;
  engine::Ref<engine::Text> ReasonText;
  engine::Ref<engine::GameObject> GameTimer;
  engine::Ref<engine::Text> TimerText;  // "mm:ss"
  engine::Ref<engine::Text> BriefingText;
  engine::Ref<engine::Text> ObjectiveText;
};

}  // namespace LumoraInteractive::Forgeline::GameController

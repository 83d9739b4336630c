/*
 * Builds a complete gameplay scene in code: a level controller, its HUD, the heroes, the numbered
 * levels and one survival level. BuildGameplayScene makes the HUD first, because each hero is
 * paired with a control group the HUD produced, then turns text plans into level records and moves
 * them into the controller. The returned GameplayScene keeps references to the objects made on the
 * way, so a caller can find markers, spawn points and buttons without searching.
 * RegisterGameplayScene puts the same build behind the "GamePlay" scene name.
 */
#include "framework/testing/gameplay_fixture.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/ui/ui_builder.h"
#include "framework/fgl_demo.h"
#include "framework/level_hud.h"

namespace LumoraInteractive::Forgeline::Testing {
namespace {

using engine::GameObject;
using engine::Transform;
using GameController::GameOverReason;
using GameController::LevelData;
using GameController::ObjectivesInfo;
using GameController::PlayerSpawn;
using GameController::RewardData;
using GameController::RewardInfo;
using glm::vec2;
using glm::vec3;
using glm::vec4;

const vec4 kButton{0.16f, 0.45f, 0.85f, 1.0f};
const vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};

// The texts are bare pointers, so they must outlive the plan and every copy of it; string literals
// do.
struct LevelPlan {
  const char* name;
  const char* brief;
  std::vector<const char*> objectives;
  int minutes, seconds;
  bool sidekick;  // the other hero stands by at a spawn point of its own
};

// Built on the first call and kept until the process ends, so the returned reference stays valid.
const std::vector<LevelPlan>& Plans() {
  static const std::vector<LevelPlan> plans = {
      {"Rooftop Run",
       "Robbers are emptying the bank downtown. Cross the rooftops and stop them.",
       {"Fly to the bank", "Defeat the robbers", "Return the money"},
       2,
       0,
       true},
      {"Harbour Chase",
       "The getaway car is heading for the harbour. Catch it before the boat leaves.",
       {"Catch the getaway car", "Stop the boat"},
       1,
       30,
       false},
      {"Tower Showdown",
       "The boss has the mayor on top of the tower. Climb, fight and rescue.",
       {"Climb the tower", "Beat the boss", "Rescue the mayor"},
       1,
       40,
       false},
  };
  return plans;
}

// Takes a 1-based level, which must be at least 1: level 3 reads index 2, while 4 and above all
// share the patrol plan. It returns a copy because that fallback is a temporary.
LevelPlan PlanFor(int level) {
  if (level <= static_cast<int>(Plans().size())) return Plans()[static_cast<std::size_t>(level - 1)];
  return {"Patrol", "Keep the streets safe.", {"Reach the checkpoint", "Defeat the gang", "Report back"}, 2, 0, false};
}

Transform* Point(const std::string& name, Transform* parent, vec3 position, float yaw) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetPosition(position);
  go->transform()->SetEulerAngles(vec3(0.0f, yaw, 0.0f));
  return go->transform();
}

// The usual reward table: more coins the more of the limit is left.
std::vector<RewardData> CoinRewards(bool withOtherCurrency) {
  std::vector<RewardData> rewards(1);
  rewards[0].RewardType = CurrencyTypes::Coins;
  // Both bounds are inclusive percentages: 60 seconds left of a 120-second limit is 50 percent,
  // which still falls in the first range and stands for 10 coins.
  rewards[0].RewardConditions = {RewardInfo{vec2(0.0f, 50.0f), 10}, RewardInfo{vec2(51.0f, 100.0f), 20}};
  if (withOtherCurrency) {
    RewardData other;
    other.RewardType = CurrencyTypes::Other;
    other.RewardConditions = {RewardInfo{vec2(0.0f, 100.0f), 1}};
    rewards.push_back(std::move(other));
  }
  return rewards;
}

// One level's content under its root; `origin` keeps the levels apart in the city.
LevelData BuildLevel(const std::string& rootName, const LevelPlan& plan, vec3 origin, int players,
                     std::vector<engine::Ref<GameObject>>& markers, engine::Ref<Transform>& primarySpawn) {
  // LevelRewards stays empty here although rewards are switched on below; the caller fills it in.
  LevelData level;
  GameObject* root = GameObject::Create(rootName);
  level.LevelName = plan.name;
  level.LevelObject = root;
  level.LevelBrief = plan.brief;

  Transform* spawns = GameObject::Create("Spawns", root->transform())->transform();
  // Index 0 is the first entry of Players, the object named "Hero 1".
  level.PrimaryPlayer = PlayerSpawn{0, Point("PrimarySpawn", spawns, origin, 90.0f)};
  primarySpawn = level.PrimaryPlayer.SpawnPoint;
  level.EnableSecondaryPlayers = plan.sidekick;
  // The flag above follows the plan alone, but the entry also needs a second hero: index 1 would
  // lie outside a Players array of one. With one player, level 1 therefore has the flag set and an
  // empty list.
  if (plan.sidekick && players > 1) {
    level.SecondaryPlayers.push_back(PlayerSpawn{1, Point("SidekickSpawn", spawns, origin + vec3(5, 0, 0), 90.0f)});
  }

  GameObject* item = GameObject::Create(rootName + " Crate", root->transform());
  level.Items.push_back({item, Point("CrateSpawn", spawns, origin + vec3(0, 0, 10), 0.0f)});

  for (std::size_t i = 0; i < plan.objectives.size(); ++i) {
    ObjectivesInfo objective;
    objective.Instruction = plan.objectives[i];
    GameObject* marker = GameObject::Create("Marker " + std::to_string(i + 1), root->transform());
    // Markers stand 20 units apart along z, starting 20 from the origin: three objectives give
    // offsets 20, 40 and 60.
    marker->transform()->SetPosition(origin + vec3(0, 0, 20.0f * static_cast<float>(i + 1)));
    objective.ObjectiveMarker = marker;
    // Recorded in objective order, so index i here belongs to Objectives[i].
    markers.emplace_back(marker);
    level.Objectives.push_back(std::move(objective));
  }
  level.EnableTimer = true;
  level.Minutes = plan.minutes;
  level.Seconds = plan.seconds;
  level.EnableRewards = true;
  return level;
}

// Asks for one control group per player and stores them in order, which the hero loop relies on
// when it indexes scene.controls.
void BuildHud(FGL_GameController* gc, GameplayScene& scene, int players) {
  LevelHudOptions options;
  options.controlGroups = players;
  const LevelHud built = BuildLevelHud(gc, options);
  GameObject* hud = built.root.get();
  scene.hud = hud;
  // Until the heroes' own controls take their place, each group holds the demo's objective button,
  // which reports progress the way a level trigger does: usable only while its hero is the active one.
  auto* demo = hud->AddComponent<FGL_Demo>();
  for (const engine::Ref<engine::CanvasGroup>& group : built.controls) {
    engine::ui_builder::TextButton("TaskComplete", group->transform(), vec2(0.85f, 0.1f), vec2(0.98f, 0.9f), kButton,
                                   "Done", 20, kInk)
        ->onClick.AddListener(demo, &FGL_Demo::TaskComplete);
    scene.controls.push_back(group);
  }
}

}  // namespace

// Returns null both when there is no HUD and when nothing matches the path, which is relative to
// the HUD root.
GameObject* GameplayScene::HudObject(std::string_view path) const {
  const GameObject* root = hud.get();
  if (root == nullptr) return nullptr;
  Transform* found = root->transform()->Find(path);
  return found != nullptr ? found->gameObject() : nullptr;
}

engine::Button* GameplayScene::HudButton(std::string_view path) const {
  GameObject* go = HudObject(path);
  return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
}

// True means only that a button was found and clicked; it says nothing about whether the click had
// any effect.
bool GameplayScene::Press(std::string_view path) const {
  engine::Button* button = HudButton(path);
  if (button == nullptr) return false;
  button->Click();
  return true;
}

GameplayScene BuildGameplayScene(const GameplaySceneOptions& options) {
  GameplayScene scene;
  GameObject* controllerObject = GameObject::Create("FGL_GameController");
  controllerObject->tag = "GameController";
  auto* gc = controllerObject->AddComponent<FGL_GameController>();
  scene.controller = gc;
  gc->PreviousScene = Scenes::MainMenu;
  gc->NextScene = Scenes::GamePlay;
  gc->EnableLoadingScreen = options.enableLoadingScreen;
  gc->ModeType = GameMode::LevelMode;
  gc->DeactivateOnStart = true;
  gc->EnableBriefing = options.enableBriefing;
  gc->EnableSurvivalBriefing = options.enableSurvivalBriefing;
  gc->EnableReason = true;
  gc->GameWinDelay = 2.0f;
  gc->GameLooseDelay = 2.0f;

  // Must run before the hero loop, which reads scene.controls.
  BuildHud(gc, scene, options.players);

  for (int p = 1; p <= options.players; ++p) {
    GameObject* hero = GameObject::Create("Hero " + std::to_string(p));
    scene.players.emplace_back(hero);
    // Hero p takes control group p - 1 and lands at the same index in Players, the index
    // PlayerSpawn uses.
    gc->Players.push_back({hero, scene.controls[static_cast<std::size_t>(p - 1)]});
  }

  for (int n = 1; n <= options.levels; ++n) {
    const LevelPlan plan = PlanFor(n);
    // The empty entries go in first so that BuildLevel can fill them through references; level n
    // ends up at index n - 1 in both lists.
    scene.markers.emplace_back();
    scene.primarySpawns.emplace_back();
    // Each level sits 100 units further along x, so level 3 starts at x = 300.
    LevelData level = BuildLevel("Level " + std::to_string(n), plan, vec3(100.0f * static_cast<float>(n), 0, 0),
                                 options.players, scene.markers.back(), scene.primarySpawns.back());
    // Only level 2 gets the second reward slot, so both one-slot and two-slot levels occur once
    // there are two levels.
    level.LevelRewards = CoinRewards(n == 2);
    // The root is copied out before the record is moved into the controller on the next line.
    scene.levelRoots.push_back(level.LevelObject);
    gc->Levels.push_back(std::move(level));
  }

  const LevelPlan survival{
      "Survival", "Hold the city until the clock runs out.", {"Survive until the clock runs out"}, 0, 45, false};
  gc->SurvivalLevel = BuildLevel("Survival", survival, vec3(0.0f, 0.0f, -500.0f), options.players,
                                 scene.survivalMarkers, scene.survivalSpawn);
  // The range includes 0 percent, which is what remains when the survival clock has run out.
  gc->SurvivalLevel.LevelRewards = {RewardData{CurrencyTypes::Coins, {RewardInfo{vec2(0.0f, 100.0f), 50}}}};
  scene.survivalRoot = gc->SurvivalLevel.LevelObject;

  gc->Reasons = {GameOverReason{nullptr, "Time is up!"}, GameOverReason{nullptr, "You fell off the skyline!"}};
  return scene;
}

// The options are copied and the callback is moved into the stored function, so neither has to
// outlive this call.
void RegisterGameplayScene(const GameplaySceneOptions& options, std::function<void(GameplayScene&)> configure) {
  engine::SceneManager::Register("GamePlay", [options, configure = std::move(configure)] {
    // The handles are local to one build: a callback that needs them later must copy them, not
    // keep the reference.
    GameplayScene scene = BuildGameplayScene(options);
    if (configure) configure(scene);
  });
}

}  // namespace LumoraInteractive::Forgeline::Testing

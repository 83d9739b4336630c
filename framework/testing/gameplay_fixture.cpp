#include "framework/testing/gameplay_fixture.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "framework/fgl_demo.h"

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

const vec4 kPanel{0.05f, 0.07f, 0.12f, 0.85f};
const vec4 kButton{0.16f, 0.45f, 0.85f, 1.0f};
const vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};

struct LevelPlan {
  const char* name;
  const char* brief;
  std::vector<const char*> objectives;
  int minutes, seconds;
  bool sidekick;  // the other hero stands by at a spawn point of its own
};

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
  LevelData level;
  GameObject* root = GameObject::Create(rootName);
  level.LevelName = plan.name;
  level.LevelObject = root;
  level.LevelBrief = plan.brief;

  Transform* spawns = GameObject::Create("Spawns", root->transform())->transform();
  level.PrimaryPlayer = PlayerSpawn{0, Point("PrimarySpawn", spawns, origin, 90.0f)};
  primarySpawn = level.PrimaryPlayer.SpawnPoint;
  level.EnableSecondaryPlayers = plan.sidekick;
  if (plan.sidekick && players > 1) {
    level.SecondaryPlayers.push_back(PlayerSpawn{1, Point("SidekickSpawn", spawns, origin + vec3(5, 0, 0), 90.0f)});
  }

  GameObject* item = GameObject::Create(rootName + " Crate", root->transform());
  level.Items.push_back({item, Point("CrateSpawn", spawns, origin + vec3(0, 0, 10), 0.0f)});

  for (std::size_t i = 0; i < plan.objectives.size(); ++i) {
    ObjectivesInfo objective;
    objective.Instruction = plan.objectives[i];
    GameObject* marker = GameObject::Create("Marker " + std::to_string(i + 1), root->transform());
    marker->transform()->SetPosition(origin + vec3(0, 0, 20.0f * static_cast<float>(i + 1)));
    objective.ObjectiveMarker = marker;
    markers.emplace_back(marker);
    level.Objectives.push_back(std::move(objective));
  }
  level.EnableTimer = true;
  level.Minutes = plan.minutes;
  level.Seconds = plan.seconds;
  level.EnableRewards = true;
  return level;
}

engine::GameObject* Panel(const std::string& name, Transform* parent, vec2 from, vec2 to) {
  return engine::ui_builder::Box(name, parent, from, to, kPanel)->gameObject();
}

engine::Text* Label(const std::string& name, Transform* parent, vec2 from, vec2 to, const std::string& text = "") {
  return engine::ui_builder::Label(name, parent, from, to, 22, engine::TextAnchor::MiddleCenter, kInk, text);
}

// A button named after the controller operation it calls.
void Button(FGL_GameController* controller, void (FGL_GameController::*operation)(), const std::string& name,
            const std::string& caption, Transform* parent, vec2 from, vec2 to) {
  engine::Button* button = engine::ui_builder::TextButton(name, parent, from, to, kButton, caption, 20, kInk);
  button->onClick.AddListener(controller, operation);
}

struct Action {
  void (FGL_GameController::*operation)();
  const char* name;  // the operation's name, as the button object is called
  const char* caption;
};

// An end-of-level screen: its title above a row of buttons.
GameObject* EndScreen(FGL_GameController* gc, const std::string& name, const std::string& title, Transform* root,
                      const std::vector<Action>& actions) {
  GameObject* screen = Panel(name, root, vec2(0.25f, 0.2f), vec2(0.75f, 0.8f));
  Label("Title", screen->transform(), vec2(0.0f, 0.8f), vec2(1.0f, 1.0f), title);
  const float width = 0.9f / static_cast<float>(actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    const float left = 0.05f + width * static_cast<float>(i);
    Button(gc, actions[i].operation, actions[i].name, actions[i].caption, screen->transform(),
           vec2(left + 0.01f, 0.05f), vec2(left + width - 0.01f, 0.2f));
  }
  return screen;
}

void BuildHud(FGL_GameController* gc, GameplayScene& scene, int players) {
  using C = FGL_GameController;
  GameObject* hud = GameObject::CreateWith<engine::RectTransform>("GameplayHUD");
  hud->AddComponent<engine::Canvas>();
  scene.hud = hud;
  Transform* root = hud->transform();
  FGL_GameController::GamePlayUI& ui = gc->Interface;

  Transform* bar = engine::ui_builder::Element("HUDBar", root, vec2(0.0f, 0.9f), vec2(1.0f, 1.0f))->transform();
  Button(gc, &C::PauseGame, "PauseGame", "II", bar, vec2(0.92f, 0.1f), vec2(0.99f, 0.9f));
  gc->CoinsText = Label("CoinsText", bar, vec2(0.75f, 0.1f), vec2(0.9f, 0.9f), "0");

  Transform* line =
      engine::ui_builder::Element("ObjectiveLine", root, vec2(0.2f, 0.82f), vec2(0.8f, 0.9f))->transform();
  ui.ObjectiveText = Label("ObjectiveText", line, vec2(0.0f), vec2(1.0f));

  GameObject* timer = Panel("GameTimer", root, vec2(0.02f, 0.9f), vec2(0.15f, 0.99f));
  ui.GameTimer = timer;
  ui.TimerText = Label("TimerText", timer->transform(), vec2(0.0f), vec2(1.0f), "00:00");

  // Until the heroes' own controls take their place, each group holds the demo's objective button,
  // which reports progress the way a level trigger does: usable only while its hero is the active one.
  auto* demo = hud->AddComponent<FGL_Demo>();
  for (int p = 1; p <= players; ++p) {
    GameObject* group =
        engine::ui_builder::Element("Hero " + std::to_string(p) + " Controls", root, vec2(0.0f), vec2(1.0f, 0.3f));
    auto* canvasGroup = group->AddComponent<engine::CanvasGroup>();
    engine::ui_builder::TextButton("TaskComplete", group->transform(), vec2(0.85f, 0.1f), vec2(0.98f, 0.9f), kButton,
                                   "Done", 20, kInk)
        ->onClick.AddListener(demo, &FGL_Demo::TaskComplete);
    scene.controls.emplace_back(canvasGroup);
  }

  GameObject* pause = Panel("PauseScreen", root, vec2(0.3f, 0.2f), vec2(0.7f, 0.8f));
  ui.PauseScreen = pause;
  Button(gc, &C::ResumeGame, "ResumeGame", "Resume", pause->transform(), vec2(0.1f, 0.7f), vec2(0.9f, 0.9f));
  Button(gc, &C::LoadCurrentLevel, "LoadCurrentLevel", "Retry", pause->transform(), vec2(0.1f, 0.5f),
         vec2(0.9f, 0.65f));
  Button(gc, &C::OpenSettings, "OpenSettings", "Settings", pause->transform(), vec2(0.1f, 0.3f), vec2(0.9f, 0.45f));
  Button(gc, &C::LoadPreviousLevel, "LoadPreviousLevel", "Menu", pause->transform(), vec2(0.1f, 0.1f),
         vec2(0.9f, 0.25f));

  GameObject* settings = Panel("SettingsScreen", root, vec2(0.25f, 0.15f), vec2(0.75f, 0.85f));
  ui.SettingsScreen = settings;
  settings->SetActive(false);  // opened from the pause screen; the controller does not hide it at set-up
  Button(gc, &C::CloseSettings, "CloseSettings", "Close", settings->transform(), vec2(0.3f, 0.05f), vec2(0.7f, 0.2f));

  GameObject* brief = Panel("LevelBrief", root, vec2(0.2f, 0.2f), vec2(0.8f, 0.8f));
  ui.LevelBrief = brief;
  ui.BriefingText = Label("BriefingText", brief->transform(), vec2(0.05f, 0.3f), vec2(0.95f, 0.95f));
  Button(gc, &C::HideLevelBrief, "HideLevelBrief", "Play", brief->transform(), vec2(0.3f, 0.05f), vec2(0.7f, 0.2f));

  using A = Action;
  ui.LevelComplete =
      EndScreen(gc, "LevelComplete", "Level Complete", root,
                {A{&C::LoadNextLevel, "LoadNextLevel", "Next"}, A{&C::LoadCurrentLevel, "LoadCurrentLevel", "Retry"},
                 A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu"}});
  ui.LevelFailed = EndScreen(
      gc, "LevelFailed", "Level Failed", root,
      {A{&C::LoadCurrentLevel, "LoadCurrentLevel", "Retry"}, A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu"}});
  ui.GameComplete = EndScreen(
      gc, "GameComplete", "Skyline Saved!", root,
      {A{&C::LoadNextLevel, "LoadNextLevel", "Continue"}, A{&C::LoadPreviousLevel, "LoadPreviousLevel", "Menu"}});

  GameObject* rewards = engine::ui_builder::Element("RewardsPanel", root, vec2(0.3f, 0.35f), vec2(0.7f, 0.6f));
  ui.RewardsPanel = rewards;
  ui.RewardsText = {Label("RewardText 1", rewards->transform(), vec2(0.0f, 0.5f), vec2(1.0f, 1.0f), "0"),
                    Label("RewardText 2", rewards->transform(), vec2(0.0f, 0.0f), vec2(1.0f, 0.5f), "0")};

  GameObject* reason = engine::ui_builder::Element("ReasonPanel", root, vec2(0.3f, 0.6f), vec2(0.7f, 0.75f));
  ui.ReasonPanel = reason;
  ui.ReasonIcon = engine::ui_builder::Box("ReasonIcon", reason->transform(), vec2(0.0f), vec2(0.2f, 1.0f), kInk);
  ui.ReasonText = Label("ReasonText", reason->transform(), vec2(0.25f, 0.0f), vec2(1.0f, 1.0f));
}

}  // namespace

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

  BuildHud(gc, scene, options.players);

  for (int p = 1; p <= options.players; ++p) {
    GameObject* hero = GameObject::Create("Hero " + std::to_string(p));
    scene.players.emplace_back(hero);
    gc->Players.push_back({hero, scene.controls[static_cast<std::size_t>(p - 1)]});
  }

  for (int n = 1; n <= options.levels; ++n) {
    const LevelPlan plan = PlanFor(n);
    scene.markers.emplace_back();
    scene.primarySpawns.emplace_back();
    LevelData level = BuildLevel("Level " + std::to_string(n), plan, vec3(100.0f * static_cast<float>(n), 0, 0),
                                 options.players, scene.markers.back(), scene.primarySpawns.back());
    level.LevelRewards = CoinRewards(n == 2);
    scene.levelRoots.push_back(level.LevelObject);
    gc->Levels.push_back(std::move(level));
  }

  const LevelPlan survival{
      "Survival", "Hold the city until the clock runs out.", {"Survive until the clock runs out"}, 0, 45, false};
  gc->SurvivalLevel = BuildLevel("Survival", survival, vec3(0.0f, 0.0f, -500.0f), options.players,
                                 scene.survivalMarkers, scene.survivalSpawn);
  gc->SurvivalLevel.LevelRewards = {RewardData{CurrencyTypes::Coins, {RewardInfo{vec2(0.0f, 100.0f), 50}}}};
  scene.survivalRoot = gc->SurvivalLevel.LevelObject;

  gc->Reasons = {GameOverReason{nullptr, "Time is up!"}, GameOverReason{nullptr, "You fell off the skyline!"}};
  return scene;
}

void RegisterGameplayScene(const GameplaySceneOptions& options, std::function<void(GameplayScene&)> configure) {
  engine::SceneManager::Register("GamePlay", [options, configure = std::move(configure)] {
    GameplayScene scene = BuildGameplayScene(options);
    if (configure) configure(scene);
  });
}

}  // namespace LumoraInteractive::Forgeline::Testing

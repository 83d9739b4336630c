#include "game/scenes/gameplay_scene.h"

#include <string>
#include <utility>

#include <glm/glm.hpp>

#include "engine/animation/animator.h"
#include "engine/render/mesh_renderer.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/line_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/levels.h"
#include "gameplay/fly_btn_enabler.h"
#include "gameplay/graggling.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "menus/game_settings_panel.h"
#include "menus/theme.h"
#include "platform/action_controller/action_camera.h"
#include "project/fgl_settings.h"

namespace game {
namespace {

namespace FG = LumoraInteractive::Forgeline;
namespace Theme = LumoraInteractive::Forgeline::Theme;
using engine::GameObject;
using glm::vec3;
using glm::vec4;

struct HeroLook {
  const char* name;
  vec4 colour;
};
constexpr HeroLook kHeroes[] = {
    {"Hero 1", vec4(0.15f, 0.35f, 0.9f, 1.0f)},   // Nova
    {"Hero 2", vec4(0.85f, 0.55f, 0.1f, 1.0f)},   // Titan
    {"Hero 3", vec4(0.55f, 0.95f, 0.35f, 1.0f)},  // Volt
};

// Keeps the HUD's coin balance in step with the save: rewards, race prizes and purchases all change it
// during a level, and the controller only writes it when the level starts.
class CoinCounter : public engine::Component {
 public:
  engine::Ref<engine::Text> text;

  void Update() override {
    const FG::SaveData* save = FG::SaveData::Instance.get();
    engine::Text* label = text.get();
    if (save == nullptr || label == nullptr || save->Coins == shown_) return;
    shown_ = save->Coins;
    label->text = std::to_string(shown_);
  }

 private:
  std::int64_t shown_ = -1;  // never a balance, so the first frame writes it
};

// Turns the on-foot camera to look the way the hero was placed facing, once the level starts: every
// level faces its hero towards the first objective, and the player should see it.
class CameraBehindHero : public engine::Component {
 public:
  engine::Ref<FG::FGL_GameController> controller;
  engine::Ref<platform::action_controller::ActionCamera> camera;

  void Start() override {
    const FG::FGL_GameController* gc = controller.get();
    const GameObject* hero = gc != nullptr ? gc->MainPlayer.get() : nullptr;
    if (auto* rig = camera.get(); rig != nullptr && hero != nullptr) rig->SetYaw(hero->transform()->eulerAngles().y);
  }
};

// The hook's sight: a cross at the middle of the screen while the hook panel is open, green while the
// active hero's hook has a hookable surface in its aim, so the player knows when firing will pull.
class HookSight : public engine::Component {
 public:
  engine::Ref<FG::FGL_GameController> controller;
  engine::Ref<engine::Text> mark;

  void Update() override {
    engine::Text* cross = mark.get();
    if (cross == nullptr) return;
    const FG::FGL_GameController* gc = controller.get();
    const GameObject* hero = gc != nullptr ? gc->MainPlayer.get() : nullptr;
    const Graggling* hook = hero != nullptr ? hero->GetComponent<Graggling>() : nullptr;
    cross->color = hook != nullptr && hook->AimObj ? vec4(0.3f, 1.0f, 0.35f, 1.0f) : vec4(1.0f, 1.0f, 1.0f, 0.8f);
  }
};

// The pause screen's settings are the menus' settings panel inside the level HUD's settings screen.
// The panel's Save and Discard hide the panel alone; this closes the screen with it, back to the pause
// screen and the game still paused (the controller's CloseSettings starts the clock again, which
// under a shown pause screen would run the level on behind it), and shows the panel again when the
// screen next opens.
class PauseSettings : public engine::Component {
 public:
  engine::Ref<FG::FGL_GameController> controller;
  engine::Ref<GameObject> panel;

  void OnEnable() override {
    if (GameObject* p = panel.get()) p->SetActive(true);
  }

  void Update() override {
    const GameObject* p = panel.get();
    FG::FGL_GameController* gc = controller.get();
    if (p == nullptr || gc == nullptr || p->activeSelf()) return;
    gc->CloseSettings();
    const GameObject* pause = gc->Interface.PauseScreen.get();
    if (pause != nullptr && pause->activeSelf()) {
      engine::Time::timeScale = FG::FGLSettings::GetPauseTimeScale();
      FG::GameManager::Instance().CurrentGameState = FG::GameState::GamePaused;
    }
  }
};

// The level HUD's buttons in the menus' look: the way on in the primary colour, the others plain.
FG::LevelHudButtonMaker ThemedButtons() {
  return [](const std::string& name, const std::string& caption, engine::Transform* parent, glm::vec2 from,
            glm::vec2 to, FG::LevelHudButtonRole role) {
    Theme::ButtonSpec spec;
    spec.style = role.first ? Theme::Style::Primary : Theme::Style::Secondary;
    spec.first = role.first;
    spec.back = role.back;
    return Theme::Button(name, caption, parent, {from, to}, nullptr, {}, spec);
  };
}

FG::FGL_GameController* BuildController(FG::GameMode mode) {
  GameObject* object = GameObject::Create("FGL_GameController");
  object->tag = "GameController";
  auto* gc = object->AddComponent<FG::FGL_GameController>();
  gc->PreviousScene = FG::Scenes::MainMenu;
  gc->NextScene = FG::Scenes::GamePlay;
  gc->EnableLoadingScreen = true;
  gc->ModeType = mode;
  gc->DeactivateOnStart = true;
  gc->EnableBriefing = true;
  gc->EnableSurvivalBriefing = true;
  gc->EnableReason = true;
  gc->GameWinDelay = 2.0f;
  gc->GameLooseDelay = 2.0f;
  return gc;
}

// The aimed hook: the ray leaves the hero's chest along the on-foot camera's aim, and the hero turns
// to a point ahead on that aim when the pull starts.
void AddHook(GameObject* hero, const gameplay_prefabs::Hud& hud) {
  auto* hook = hero->AddComponent<Graggling>();
  GameObject* origin = GameObject::Create("HookPoint", hero->transform());
  origin->transform()->SetLocalPosition(vec3(0.0f, 1.4f, 0.3f));
  hook->Hook = origin;
  hook->line = GameObject::Create("Rope", origin->transform())->AddComponent<engine::LineRenderer>();
  hook->anim = hero->GetComponent<engine::Animator>();
  hook->maxDistance = levels::kHookReach;
  hook->MoveSpeed = 24.0f;
  if (engine::GameObject* rig = hud.manager->ActionCameraObject.get()) {
    hook->cameraRay = rig->transform();
    GameObject* cross = GameObject::Create("CrossHead " + hero->name, rig->transform());
    cross->transform()->SetLocalPosition(vec3(0.0f, 0.0f, 30.0f));
    hook->crossHead = cross;
  }
}

// The HUD's pieces of this scene: one control group for the heroes' controls (whichever hero plays
// uses the same panels), the fly button only a flyer keeps, the hook's fire button, a camera that
// can look up at the towers.
engine::CanvasGroup* CompleteHud(const gameplay_prefabs::Hud& hud, FG::FGL_GameController* gc) {
  auto* controls = hud.canvas->AddComponent<engine::CanvasGroup>();
  if (GameObject* fly = hud.Object("NotFlyBtns/FlyActiveBtn")) fly->AddComponent<FlyBtnEnabler>();
  if (GameObject* hookUi = hud.manager->HookUi.get()) {
    engine::Button* fire =
        engine::ui_builder::TextButton("HookBtn", hookUi->transform(), glm::vec2(0.1f, 0.1f), glm::vec2(0.9f, 0.9f),
                                       Theme::kAccent, "Fire hook", 22, Theme::kScrim);
    fire->onClick.AddListener(
        [gcRef = engine::Ref<FG::FGL_GameController>(gc)] {
          const FG::FGL_GameController* controller = gcRef.get();
          GameObject* hero = controller != nullptr ? controller->MainPlayer.get() : nullptr;
          if (auto* hook = hero != nullptr ? hero->GetComponent<Graggling>() : nullptr) hook->HookBtn();
        },
        hookUi);
    // At the middle of the screen, though it belongs to the panel (which covers x 0.32 to 0.52 and y
    // 0.02 to 0.2 of it), so it shows and hides with the panel.
    engine::Text* cross =
        engine::ui_builder::Label("HookSight", hookUi->transform(), glm::vec2(0.65f, 2.5f), glm::vec2(1.15f, 2.83f), 40,
                                  engine::TextAnchor::MiddleCenter, vec4(1.0f), "+");
    auto* sight = hookUi->AddComponent<HookSight>();
    sight->controller = gc;
    sight->mark = cross;
  }
  if (auto* camera = hud.manager->actionCamera.get()) camera->minPitch = -(levels::kSteepestAim + 5.0f);
  return controls;
}

levels::LevelSite TutorialSite(const gameplay_prefabs::Hud& hud) {
  levels::LevelSite site;
  site.hudCanvas = hud.canvas->transform();
  const auto target = [&hud](const char* path) {
    GameObject* go = path != nullptr ? hud.Object(path) : nullptr;
    return go != nullptr ? engine::Ref<engine::Transform>(go->transform()) : engine::Ref<engine::Transform>();
  };
  const std::pair<const char*, const char*> tips[] = {
      {nullptr, "Move with W A S D or the left stick, look around with the mouse, hold Shift to run."},
      {"HealthBar", "Your health. Brawlers and gunmen wear it down: at zero the mission fails."},
      {"ActionControlsPanel/PunchBtn", "Punch (J). Tap twice quickly for a combo that hits much harder."},
      {"ActionControlsPanel/KickBtn", "Kick (K). Two quick taps make a kick combo."},
      {"ActionControlsPanel/AimBtn", "Aim (right mouse), then fire (left mouse) to shoot."},
      {"ActionControlsPanel/SetShootingControls", "Shows or hides the shooting controls."},
      {"ActionControlsPanel/HookUI",
       "Opens the grappling hook: look up at the edge of a rooftop and fire it to climb. E gets you into a car."},
  };
  for (const auto& [path, tip] : tips) {
    site.tutorialTargets.push_back(target(path));
    site.tutorialTips.push_back(tip);
  }
  return site;
}

}  // namespace

GameplaySceneHandles BuildGameplayScene(FG::GameMode mode) {
  GameplaySceneHandles scene;
  scene.city = BuildCityWorld();
  FG::FGL_GameController* gc = BuildController(mode);
  scene.controller = gc;

  scene.hud = gameplay_prefabs::BuildHud();
  scene.hud.manager->aiController = scene.city.traffic;
  gc->uiManager = scene.hud.manager;
  engine::CanvasGroup* controls = CompleteHud(scene.hud, gc);

  FG::LevelHudOptions hudOptions;
  hudOptions.rewardSlots = 1;
  hudOptions.rewardsCaption = "Coins earned";
  hudOptions.style.panel = Theme::kPanel;
  hudOptions.style.button = Theme::kSecondary;
  hudOptions.style.ink = Theme::kInk;
  hudOptions.style.accent = Theme::kAccent;
  hudOptions.style.titleSize = 30;
  hudOptions.style.sortingOrder = 1;
  hudOptions.style.barBackdrop = Theme::kPanel;
  hudOptions.style.makeButton = ThemedButtons();
  hudOptions.style.scrim = Theme::kScrim;
  // Around the gameplay HUD: the health bar holds the top left and the minimap the top right, so the
  // pause button and the coins sit under the bar, and the clock and the objective in the middle.
  hudOptions.layout.bar = {{0.02f, 0.82f}, {0.2f, 0.91f}};
  hudOptions.layout.pause = {{0.04f, 0.1f}, {0.4f, 0.9f}};
  hudOptions.layout.coins = {{0.45f, 0.0f}, {0.96f, 1.0f}};
  hudOptions.layout.timer = {{0.44f, 0.91f}, {0.56f, 0.99f}};
  hudOptions.layout.objective = {{0.3f, 0.83f}, {0.7f, 0.9f}};
  scene.levelHud = FG::BuildLevelHud(gc, hudOptions);
  scene.levelHud.root->AddComponent<CoinCounter>()->text = gc->CoinsText;
  // The failure reason's mark: a red disc of its own size beside the text, not a box stretched to the
  // panel's height.
  if (engine::Image* icon = gc->Interface.ReasonIcon.get()) {
    icon->color = Theme::kDanger;
    auto* rect = static_cast<engine::RectTransform*>(icon->transform());
    rect->SetAnchors(glm::vec2(0.1f, 0.5f), glm::vec2(0.1f, 0.5f));
    rect->SetOffsets(glm::vec2(-28.0f), glm::vec2(28.0f));
  }
  auto* behind = scene.levelHud.root->AddComponent<CameraBehindHero>();
  behind->controller = gc;
  behind->camera = scene.hud.manager->actionCamera;
  // The pause screen's settings: the game's own settings panel, as the menus show it.
  if (GameObject* settings = gc->Interface.SettingsScreen.get()) {
    // The panel brings its own frame and its own way out (Save, Discard): the screen's plain box and
    // Close button would only show round its edges.
    if (auto* box = settings->GetComponent<engine::Image>()) box->color = vec4(0.0f);
    if (engine::Transform* close = settings->transform()->Find("CloseSettings")) close->gameObject()->SetActive(false);
    auto* tie = settings->AddComponent<PauseSettings>();
    tie->controller = gc;
    tie->panel = FG::BuildSettingsPanel(settings->transform());
  }

  const vec3 start = city::StartPoint();
  for (const HeroLook& look : kHeroes) {
    gameplay_prefabs::HeroOptions options;
    options.name = look.name;
    options.position = start;
    options.healthBar = scene.hud.healthBar;
    GameObject* hero = gameplay_prefabs::BuildHero(options);
    if (engine::Transform* model = hero->transform()->Find("Model")) {
      if (auto* renderer = model->gameObject()->GetComponent<engine::MeshRenderer>()) {
        renderer->material = engine::Material::Colored(look.colour);
      }
    }
    AddHook(hero, scene.hud);
    scene.heroes.emplace_back(hero);
    gc->Players.push_back({hero, controls});
  }

  levels::BuiltLevels built = levels::BuildLevels(TutorialSite(scene.hud));
  gc->Levels = std::move(built.levels);
  gc->SurvivalLevel = std::move(built.survival);
  gc->Reasons = levels::FailureReasons();
  return scene;
}

}  // namespace game

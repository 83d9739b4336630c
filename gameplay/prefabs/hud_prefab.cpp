#include "gameplay/prefabs/hud_prefab.h"

#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/render/camera.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "gameplay/hud_key_bindings.h"
#include "platform/action_controller/action_camera.h"
#include "platform/controls/engine_controls.h"
#include "platform/controls/touch_controls.h"
#include "platform/flight/flight.h"
#include "platform/minimap/minimap.h"
#include "platform/minimap/minimap_view.h"
#include "platform/vehicle_kit/follow_camera.h"
#include "platform/vehicle_kit/vehicle_manager.h"

namespace gameplay_prefabs {
namespace {

using engine::GameObject;
using engine::ui_builder::Box;
using engine::ui_builder::Element;
using engine::ui_builder::Label;
using engine::ui_builder::TextButton;
using glm::vec2;
using glm::vec4;

const vec4 kPanel{0.05f, 0.07f, 0.12f, 0.85f};
const vec4 kButton{0.16f, 0.45f, 0.85f, 0.9f};
const vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};

// The HUD's buttons share one size, placed by their lower-left corner in fractions of the canvas
// (the mode panels span the whole canvas and draw nothing themselves). Everything sits in the right
// third, clear of the stick on the left and of the hero in the middle of the picture.
const vec2 kButtonSize{0.075f, 0.12f};
constexpr float kColumn[3] = {0.70f, 0.79f, 0.88f};
constexpr float kRow[3] = {0.04f, 0.19f, 0.34f};

engine::Button* RoundButton(const std::string& name, engine::Transform* parent, vec2 at, const std::string& caption) {
  engine::Button* button = TextButton(name, parent, at, at + kButtonSize, kButton, caption, 22, kInk);
  // A caption shrinks to its button rather than breaking a word over two lines.
  if (engine::Transform* text = button->transform()->Find("Text")) {
    auto* label = text->gameObject()->GetComponent<engine::Text>();
    label->horizontalOverflow = engine::HorizontalWrapMode::Overflow;  // one line, measured whole
    label->resizeTextForBestFit = true;
    label->resizeTextMinSize = 12;
    label->resizeTextMaxSize = 22;
  }
  return button;
}

vec2 Slot(int column, int row) { return {kColumn[column], kRow[row]}; }

// A button held rather than clicked, feeding the packages' controls while it is down.
void HoldButton(const std::string& name, engine::Transform* parent, vec2 at, platform::HeldControl control) {
  engine::Image* shape = Box(name, parent, at, at + kButtonSize, kButton);
  Label("Caption", shape->transform(), vec2(0.0f), vec2(1.0f), 22, engine::TextAnchor::MiddleCenter, kInk, name);
  shape->gameObject()->AddComponent<platform::HoldButton>()->control = control;
}

// The movement stick's zone on the left: it takes the pointer though it draws nothing until used.
void MoveStick(engine::Transform* canvas) {
  engine::Image* zone = Box("MoveStick", canvas, vec2(0.0f), vec2(0.3f, 0.5f), vec4(0.0f));
  auto* stick = zone->gameObject()->AddComponent<platform::VirtualJoystick>();
  engine::Image* ring = Box("Ring", zone->transform(), vec2(0.4f), vec2(0.6f), vec4(1.0f, 1.0f, 1.0f, 0.0f));
  ring->raycastTarget = false;
  engine::Image* knob = Box("Knob", zone->transform(), vec2(0.45f), vec2(0.55f), vec4(0.16f, 0.45f, 0.85f, 0.0f));
  knob->raycastTarget = false;
  stick->ring = ring;
  stick->knob = knob;
}

GameObject* Panel(const std::string& name, engine::Transform* parent, vec2 lo, vec2 hi, bool shown) {
  GameObject* go = Element(name, parent, lo, hi);
  go->SetActive(shown);
  return go;
}

// A centred prompt with a line of text and a close button.
GameObject* Prompt(const std::string& name, engine::Transform* parent, const std::string& message) {
  engine::Image* box = Box(name, parent, vec2(0.3f, 0.35f), vec2(0.7f, 0.65f), kPanel);
  Label("Message", box->transform(), vec2(0.05f, 0.4f), vec2(0.95f, 0.95f), 26, engine::TextAnchor::MiddleCenter, kInk,
        message);
  engine::Button* close =
      TextButton("Close", box->transform(), vec2(0.35f, 0.08f), vec2(0.65f, 0.32f), kButton, "OK", 22, kInk);
  GameObject* go = box->gameObject();
  close->onClick.AddListener([go] { go->SetActive(false); }, go);
  go->SetActive(false);
  return go;
}

}  // namespace

GameObject* Hud::Object(std::string_view path) const {
  GameObject* c = canvas.get();
  if (c == nullptr) return nullptr;
  engine::Transform* t = c->transform()->Find(path);
  return t != nullptr ? t->gameObject() : nullptr;
}

bool Hud::Press(std::string_view path) const {
  GameObject* go = Object(path);
  engine::Button* button = go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
  if (button == nullptr) return false;
  button->Click();
  return true;
}

Hud BuildHud() {
  Hud hud;
  GameObject* root = GameObject::Create("Manager");
  UiManager* ui = root->AddComponent<UiManager>();
  HudKeyBindings* keys = root->AddComponent<HudKeyBindings>();
  hud.root = root;
  hud.manager = ui;

  GameObject* canvas = GameObject::CreateWith<engine::RectTransform>("HUD", root->transform());
  canvas->AddComponent<engine::Canvas>();
  hud.canvas = canvas;
  engine::Transform* c = canvas->transform();

  engine::Image* bar = Box("HealthBar", c, vec2(0.02f, 0.93f), vec2(0.32f, 0.97f), vec4(0.85f, 0.15f, 0.15f, 1.0f));
  bar->type = engine::ImageType::Filled;
  hud.healthBar = bar;

  MoveStick(c);

  GameObject* action = Panel("ActionControlsPanel", c, vec2(0.0f), vec2(1.0f), true);
  engine::Transform* a = action->transform();
  engine::Button* punch = RoundButton("PunchBtn", a, Slot(2, 0), "Punch");
  punch->onClick.AddListener(ui, &UiManager::PunchBtn);
  engine::Button* kick = RoundButton("KickBtn", a, Slot(1, 0), "Kick");
  kick->onClick.AddListener(ui, &UiManager::KickBtn);
  HoldButton("Jump", a, Slot(0, 0), platform::HeldControl::Jump);
  engine::Button* aim = RoundButton("AimBtn", a, Slot(2, 1), "Aim");
  ui->AimBtn = aim;
  RoundButton("SetShootingControls", a, Slot(1, 1), "Gun")->onClick.AddListener(ui, &UiManager::SetShootingControls);
  RoundButton("HookUI", a, Slot(0, 1), "Hook")->onClick.AddListener(ui, &UiManager::HookUI);
  GameObject* shooting = Panel("ShootingControls", a, vec2(0.70f, 0.32f), vec2(0.86f, 0.45f), false);
  Label("Hint", shooting->transform(), vec2(0.0f), vec2(1.0f), 20, engine::TextAnchor::MiddleCenter, kInk,
        "Aim, then hold fire");
  ui->ActionControlsPanel = action;
  ui->ShootingControls = shooting;

  GameObject* driving = Panel("DriverControlsPanel", c, vec2(0.0f), vec2(1.0f), false);
  RoundButton("Interact", driving->transform(), Slot(2, 1), "Exit")
      ->onClick.AddListener(
          [] {
            if (auto* vehicles = platform::vehicle_kit::VehicleManager::Instance()) vehicles->Interact();
          },
          root);
  HoldButton("Brake", driving->transform(), Slot(2, 0), platform::HeldControl::Brake);
  ui->DriverControlsPanel = driving;

  // The flying mode passes through the driving one, so the climb and descend buttons keep to a
  // column the driving panel's buttons leave free.
  GameObject* notFly = Panel("NotFlyBtns", c, vec2(0.0f), vec2(1.0f), true);
  engine::Button* flyOn = RoundButton("FlyActiveBtn", notFly->transform(), Slot(2, 2), "Fly");
  GameObject* flyControls = Panel("FlyControls", c, vec2(0.0f), vec2(1.0f), false);
  engine::Button* flyOff = RoundButton("FlyDisableBtn", flyControls->transform(), Slot(2, 2), "Land");
  HoldButton("Climb", flyControls->transform(), Slot(0, 1), platform::HeldControl::Jump);
  HoldButton("Descend", flyControls->transform(), Slot(0, 0), platform::HeldControl::Descend);
  ui->NotFlyBtns = notFly;
  ui->FlyControls = flyControls;
  ui->FlyActiveBtn = flyOn;
  ui->FlyDisableBtn = flyOff;

  ui->HookUi = Panel("HookUi", c, vec2(0.32f, 0.02f), vec2(0.52f, 0.2f), false);
  ui->GetVehiclePanel = Prompt("GetVehiclePanel", c, "Get a vehicle for this mission");
  ui->GetSuperHeroPanel = Prompt("GetSuperHeroPanel", c, "Only a flying hero can reach this");

  engine::Image* result = Box("RaceFinishedPanel", c, vec2(0.25f, 0.25f), vec2(0.75f, 0.75f), kPanel);
  engine::Transform* r = result->transform();
  Label("Title", r, vec2(0.05f, 0.75f), vec2(0.95f, 0.95f), 34, engine::TextAnchor::MiddleCenter, kInk,
        "Race finished");
  ui->RacePositionText =
      Label("RacePositionText", r, vec2(0.05f, 0.5f), vec2(0.95f, 0.72f), 30, engine::TextAnchor::MiddleCenter, kInk);
  ui->RaceEarnCoins =
      Label("RaceEarnCoins", r, vec2(0.05f, 0.3f), vec2(0.95f, 0.5f), 30, engine::TextAnchor::MiddleCenter, kInk);
  TextButton("raceFinishedBtn", r, vec2(0.3f, 0.05f), vec2(0.7f, 0.25f), kButton, "Continue", 24, kInk)
      ->onClick.AddListener(ui, &UiManager::raceFinishedBtn);
  result->gameObject()->SetActive(false);
  ui->RaceFinishedPanel = result->gameObject();

  keys->punch = punch;
  keys->kick = kick;
  keys->aim = aim;
  keys->flyOn = flyOn;
  keys->flyOff = flyOff;

  // Camera rigs: the on-foot rig, and one rig for driving and flight.
  // Each rig carries a camera; only the active rig's draws, so switching rigs switches the view.
  GameObject* actionRig = GameObject::Create("ActionCameraObject", root->transform());
  actionRig->AddComponent<engine::Camera>();
  ui->actionCamera = actionRig->AddComponent<platform::action_controller::ActionCamera>();
  ui->ActionCameraObject = actionRig;
  GameObject* sharedRig = GameObject::Create("FlyAndCarCamera", root->transform());
  sharedRig->AddComponent<engine::Camera>();
  ui->NormalCamera = sharedRig->AddComponent<platform::vehicle_kit::FollowCamera>();
  auto* orbit = sharedRig->AddComponent<platform::flight::OrbitCamera>();
  orbit->SetEnabled(false);
  ui->FlyCamera = orbit;
  ui->FlyAndCarCamera = sharedRig;
  ui->DriveCamera = sharedRig;
  sharedRig->SetActive(false);

  ui->map = GameObject::Create("MiniMap", root->transform())->AddComponent<platform::minimap::MiniMap>();
  // Its view: a square in the top-right corner, a frame round the plan, the dots clipped to it.
  engine::Image* frame = Box("MiniMapPanel", c, vec2(0.8f), vec2(0.98f), kPanel);
  frame->raycastTarget = false;
  frame->gameObject()->AddComponent<platform::minimap::MiniMapFrame>()->LateUpdate();
  GameObject* view = Element("Map", frame->transform(), vec2(0.02f), vec2(0.98f));
  view->AddComponent<engine::RectMask2D>();
  view->AddComponent<platform::minimap::MiniMapView>()->map = ui->map;
  // In a window the player's keyboard, mouse and controllers drive the packages; headless runs and
  // tests write the control state themselves.
  if (!engine::Engine::Current().options().headless) platform::UseEngineControls();
  return hud;
}

}  // namespace gameplay_prefabs

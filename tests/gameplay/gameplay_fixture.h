#pragma once
// A small city block for the gameplay tests: flat ground, the HUD ("Manager") with its rigs, the
// vehicle manager, the traffic controller, a recording level controller and the hero on foot at
// the origin facing +Z, handed to the HUD as the level controller hands it over.

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "gameplay/character_health.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "gameplay/ui_manager.h"
#include "platform/controls/control_input.h"
#include "platform/vehicle_kit/traffic.h"
#include "platform/vehicle_kit/vehicle_manager.h"
#include "tests/common/engine_test.h"

namespace gameplay_testing {

// Stands where the level controller stands, without setting a level up.
class RecordingController : public LumoraInteractive::Forgeline::FGL_GameController {
 public:
  void Awake() override {}
  void Start() override {}
  void CheckLevelStatus(int ReasonIndex) override { statusChecks.push_back(ReasonIndex); }
  std::vector<int> statusChecks;
};

// Remembers every state the animator has been in, frame by frame.
class StateLog : public engine::Component {
 public:
  std::vector<std::string> entered;
  void LateUpdate() override {
    const std::string now = GetComponent<engine::Animator>()->GetCurrentStateName();
    if (entered.empty() || entered.back() != now) entered.push_back(now);
  }
  [[nodiscard]] int Count(const std::string& state) const {
    int n = 0;
    for (const std::string& s : entered) n += s == state ? 1 : 0;
    return n;
  }
};

class GameplayTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject* ground = engine::GameObject::Create("Ground");
    ground->transform()->SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    ground->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(2000.0f, 1.0f, 2000.0f));

    engine::GameObject* gc = engine::GameObject::Create("FGL_GameController");
    gc->tag = "GameController";
    controller = gc->AddComponent<RecordingController>();
    GameManager().InitializeGC();

    vehicles = engine::GameObject::Create("VehicleManager")->AddComponent<platform::vehicle_kit::VehicleManager>();
    traffic = engine::GameObject::Create("Traffic")->AddComponent<platform::vehicle_kit::TrafficController>();
    hud = gameplay_prefabs::BuildHud();
    ui()->aiController = traffic;
    gameplay_prefabs::HeroOptions options;
    options.healthBar = hud.healthBar;
    hero = gameplay_prefabs::BuildHero(options);
    ui()->SettingReferences(hero.get());
    ui()->EnableActionController();
    Step(3);  // Start, and the hero settles on the ground
  }

  static LumoraInteractive::Forgeline::GameManager& GameManager() {
    return LumoraInteractive::Forgeline::GameManager::Instance();
  }
  [[nodiscard]] UiManager* ui() const { return hud.manager.get(); }
  [[nodiscard]] engine::Animator* heroAnim() const { return hero->GetComponent<engine::Animator>(); }
  [[nodiscard]] engine::Rigidbody* heroBody() const { return hero->GetComponent<engine::Rigidbody>(); }
  [[nodiscard]] CharacterHealth* heroHealth() const { return hero->GetComponent<CharacterHealth>(); }
  static platform::ControlState& Input() { return platform::ControlInput::State(); }
  [[nodiscard]] bool Shown(const char* path) const {
    engine::GameObject* go = hud.Object(path);
    return go != nullptr && go->activeInHierarchy();
  }

  // Holds the interact key for one frame, then lets it go.
  void PressInteract() {
    Input().interact = true;
    Step();
    Input().interact = false;
    Step();
  }

  RecordingController* controller = nullptr;
  engine::Ref<platform::vehicle_kit::VehicleManager> vehicles;
  engine::Ref<platform::vehicle_kit::TrafficController> traffic;
  gameplay_prefabs::Hud hud;
  engine::Ref<engine::GameObject> hero;
};

}  // namespace gameplay_testing

// The movement packages as tuned, in the open city: what a player gets from full input on its
// streets, and the on-screen stick driving the hero through the window's pointer.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "examples/city_sandbox/sandbox.h"
#include "game/scenes/city_layout.h"
#include "platform/action_controller/action_camera.h"
#include "platform/action_controller/action_character.h"
#include "platform/controls/control_input.h"
#include "platform/controls/engine_controls.h"
#include "platform/controls/touch_controls.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "tests/common/engine_test.h"

namespace {

namespace city = game::city;

class CitySandboxTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    city_sandbox::SandboxOptions options;
    options.trafficCars = 0;
    options.parkedCars = 0;  // the street east of the start stays clear
    sandbox = city_sandbox::Build(options);
    Step(3);
  }
  engine::GameObject* hero() const { return sandbox.hero.get(); }
  const platform::action_controller::ActionCharacter* character() const {
    return hero()->GetComponent<platform::action_controller::ActionCharacter>();
  }
  float FlatSpeed() const {
    const glm::vec3 v = hero()->GetComponent<engine::Rigidbody>()->velocity();
    return glm::length(glm::vec2(v.x, v.z));
  }
  // A window pixel (from the top-left) at a point of the canvas given in fractions from the lower-left.
  static glm::vec2 WindowAt(glm::vec2 canvasShare) {
    return {canvasShare.x * static_cast<float>(engine::Screen::width),
            (1.0f - canvasShare.y) * static_cast<float>(engine::Screen::height)};
  }
  city_sandbox::Sandbox sandbox;
};

TEST_F(CitySandboxTest, FiveSecondsOfFullInputCoverTheTunedDistanceOnFoot) {
  // Along the street north of the start point.
  for (const bool run : {false, true}) {
    hero()->transform()->SetPosition(city::StartPoint());
    Step(10);
    const float speed = run ? character()->runSpeed : character()->walkSpeed;
    platform::ControlInput::State().move = glm::vec2(0.0f, 1.0f);
    platform::ControlInput::State().run = run;
    const glm::vec3 from = hero()->transform()->position();
    StepSeconds(5.0f);
    platform::ControlInput::State() = platform::ControlState{};
    StepSeconds(0.5f);
    const glm::vec3 to = hero()->transform()->position();
    // The ramp up and the stop after cost and give back the same v²/2a.
    EXPECT_NEAR(to.z - from.z, 5.0f * speed, 0.5f) << (run ? "running" : "walking");
    EXPECT_NEAR(to.x, from.x, 0.1f) << "straight along the street";
  }
  EXPECT_NEAR(character()->walkSpeed, 2.0f, 0.3f);
  EXPECT_NEAR(character()->runSpeed, 6.0f, 0.5f);
}

TEST_F(CitySandboxTest, ACarReachesFiftyInItsTunedTimeOnAFlatStreetAndTopsOutAtNinety) {
  platform::vehicle_kit::CarOptions options;
  options.position = city::Crossing(3, 0) + glm::vec3(2.5f, 0.0f, 6.0f);  // the long street north
  auto* car = platform::vehicle_kit::BuildCar(options)->GetComponent<platform::vehicle_kit::Car>();
  Step(30);
  car->throttle = 1.0f;
  int frames = 0;
  while (car->forwardSpeed() * 3.6f < 50.0f && frames < 600) {
    Step();
    ++frames;
  }
  EXPECT_NEAR(static_cast<float>(frames) / 60.0f, 3.1f, 0.3f) << "0-50 km/h";
  StepSeconds(12.0f);
  EXPECT_NEAR(car->forwardSpeed() * 3.6f, 90.0f, 1.0f);
  EXPECT_NEAR(car->transform()->position().y, 0.0f, 0.03f) << "riding level on the road";
  EXPECT_NEAR(car->transform()->position().x, options.position.x, 0.1f);
}

TEST_F(CitySandboxTest, TheStickDraggedRightMovesTheHeroRightAndLettingGoStopsIt) {
  platform::UseEngineControls();
  const auto* stick = engine::GameObject::Find("MoveStick")->GetComponent<platform::VirtualJoystick>();
  ASSERT_NE(stick, nullptr);
  auto* jump = engine::GameObject::Find("Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(stick->ring->color.a, 0.0f) << "nothing drawn before it is used";
  Step();
  EXPECT_FALSE(jump->GetComponent<engine::CanvasGroup>()->blocksRaycasts) << "hidden hold buttons let clicks through";

  engine::Input& input = engine::Input::Get();
  const glm::vec2 press = WindowAt(glm::vec2(0.15f, 0.25f));
  const glm::vec3 from = hero()->transform()->position();
  input.InjectMouseButton(0, true, press);
  input.InjectMouseMove(press + glm::vec2(200.0f, 0.0f));  // far past the ring's edge: full right
  StepSeconds(2.0f);
  EXPECT_TRUE(stick->held());
  EXPECT_GT(stick->ring->color.a, 0.0f) << "the press brought the controls up";
  EXPECT_NEAR(stick->value().x, 1.0f, 1e-3f);
  const glm::vec3 moved = hero()->transform()->position() - from;
  // The camera looks north (+Z), so right is east (+X); past the ring it runs.
  EXPECT_GT(moved.x, 0.8f * 2.0f * character()->runSpeed);
  EXPECT_LT(std::abs(moved.z), 0.3f);

  input.InjectMouseButton(0, false, press + glm::vec2(200.0f, 0.0f));
  StepSeconds(0.5f);
  EXPECT_FALSE(stick->held());
  EXPECT_LT(FlatSpeed(), 0.05f) << "let go, the hero stops";

  // Once shown, the jump button is a held control too.
  EXPECT_TRUE(jump->GetComponent<engine::CanvasGroup>()->blocksRaycasts);
  const float ground = hero()->transform()->position().y;
  input.InjectMouseButton(0, true, WindowAt(glm::vec2(0.735f, 0.1f)));
  float top = ground;
  for (int i = 0; i < 40; ++i) {
    Step();
    top = std::max(top, hero()->transform()->position().y);
  }
  input.InjectMouseButton(0, false, WindowAt(glm::vec2(0.735f, 0.1f)));
  Step();
  EXPECT_NEAR(top - ground, character()->jumpHeight, 0.15f);
}

TEST_F(CitySandboxTest, AStickHiddenOrDestroyedWhileHeldLetsGo) {
  platform::UseEngineControls();
  engine::Input& input = engine::Input::Get();
  const glm::vec2 press = WindowAt(glm::vec2(0.15f, 0.25f));
  input.InjectMouseButton(0, true, press);
  input.InjectMouseMove(press + glm::vec2(0.0f, -200.0f));  // up the screen: forward
  StepSeconds(0.5f);
  ASSERT_GT(FlatSpeed(), 1.0f);
  engine::GameObject::Find("MoveStick")->SetActive(false);
  StepSeconds(0.5f);
  EXPECT_EQ(platform::TouchControls::Get().state().move, glm::vec2(0.0f)) << "no stick left pushed";
  EXPECT_FALSE(platform::TouchControls::Get().holdsPointer()) << "the mouse looks round again";
  EXPECT_LT(FlatSpeed(), 0.05f);
  input.InjectMouseButton(0, false, press);
  Step();
  engine::Destroy(sandbox.hud.root.get());
  Step(2);
  EXPECT_EQ(platform::TouchControls::Get().state().move, glm::vec2(0.0f));
}

}  // namespace

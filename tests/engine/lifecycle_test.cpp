#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/world.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  std::string tagName = "probe";
  void Awake() override { g_calls.push_back(tagName + ".Awake"); }
  void OnEnable() override { g_calls.push_back(tagName + ".OnEnable"); }
  void Start() override { g_calls.push_back(tagName + ".Start"); }
  void FixedUpdate() override { g_calls.push_back(tagName + ".FixedUpdate"); }
  void Update() override { g_calls.push_back(tagName + ".Update"); }
  void LateUpdate() override { g_calls.push_back(tagName + ".LateUpdate"); }
  void OnDisable() override { g_calls.push_back(tagName + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(tagName + ".OnDestroy"); }
};

class LifecycleTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_calls.clear();
  }
};

TEST_F(LifecycleTest, OutsideABuildAwakeAndOnEnableRunInsideAddComponent) {
  GameObject* go = GameObject::Create("a");
  go->AddComponent<Probe>();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
  Step(1, 0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"probe.Awake", "probe.OnEnable", "probe.Start", "probe.FixedUpdate",
                                               "probe.Update", "probe.LateUpdate"}));
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/transform.h"
#include "platform/waypoints/waypoints.h"
#include "tests/common/engine_test.h"

namespace {

using platform::waypoints::WaypointMover;
using platform::waypoints::WaypointPath;

class Gate : public engine::Component {
 public:
  std::vector<std::string> entered;
  void OnTriggerEnter(engine::Collider& other) override { entered.push_back(other.gameObject()->name); }
};

class WaypointsTest : public testing_support::EngineTest {
 protected:
  WaypointPath* Path(const std::vector<glm::vec3>& points) {
    engine::GameObject* go = engine::GameObject::Create("Path");
    for (std::size_t i = 0; i < points.size(); ++i) {
      engine::GameObject* p = engine::GameObject::Create("P" + std::to_string(i), go->transform());
      p->transform()->SetPosition(points[i]);
    }
    return go->AddComponent<WaypointPath>();  // takes its children, in order, at wake-up
  }
  // A kinematic car-sized body with a mover, placed disabled as races place them.
  WaypointMover* Mover(const glm::vec3& at) {
    engine::GameObject* go = engine::GameObject::Create("Opponent");
    go->transform()->SetPosition(at);
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    go->AddComponent<engine::BoxCollider>()->SetSize(glm::vec3(1.8f, 1.1f, 4.2f));
    auto* mover = go->AddComponent<WaypointMover>();
    mover->speed = 10.0f;
    mover->SetEnabled(false);
    return mover;
  }
};

TEST_F(WaypointsTest, AMoverFollowsItsPathOnlyOnceEnabledAndStopsAtTheEnd) {
  WaypointPath* path = Path({glm::vec3(0, 0, 20), glm::vec3(20, 0, 20)});
  ASSERT_EQ(path->count(), 2);
  WaypointMover* mover = Mover(glm::vec3(0.0f));
  mover->SetPath(path);
  StepSeconds(1.0f);
  EXPECT_EQ(mover->transform()->position(), glm::vec3(0.0f)) << "placed disabled: waits";

  mover->SetEnabled(true);
  StepSeconds(1.0f);
  EXPECT_NEAR(mover->transform()->position().z, 10.0f, 0.4f) << "10 m/s along the first leg";
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 0.0f, 0.5f);
  StepSeconds(1.5f);
  const glm::vec3 turned = mover->transform()->position();
  EXPECT_NEAR(turned.z, 20.0f, 0.01f) << "round the corner, not cutting it";
  EXPECT_NEAR(turned.x, 5.0f, 0.4f);
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 90.0f, 0.5f) << "facing the second leg";
  StepSeconds(5.0f);
  EXPECT_TRUE(mover->finished());
  EXPECT_LT(glm::length(mover->transform()->position() - glm::vec3(20, 0, 20)), 1e-3f);
}

TEST_F(WaypointsTest, TheMovingBodyEntersTriggersAndPushesWhatItMeets) {
  engine::GameObject* gate = engine::GameObject::Create("Finish");
  gate->transform()->SetPosition(glm::vec3(0, 0, 15));
  auto* box = gate->AddComponent<engine::BoxCollider>();
  box->SetSize(glm::vec3(10, 4, 1));
  box->SetIsTrigger(true);
  auto* seen = gate->AddComponent<Gate>();

  engine::GameObject* crate = engine::GameObject::Create("Crate");
  crate->transform()->SetPosition(glm::vec3(0, 0, 8));
  crate->AddComponent<engine::Rigidbody>()->useGravity = false;
  crate->AddComponent<engine::BoxCollider>();

  WaypointMover* mover = Mover(glm::vec3(0.0f));
  mover->SetPath(Path({glm::vec3(0, 0, 30)}));
  mover->SetEnabled(true);
  StepSeconds(2.0f);
  // The crate, pushed ahead, goes through first.
  EXPECT_EQ(seen->entered, (std::vector<std::string>{"Crate", "Opponent"})) << "a static gate sees the kinematic mover";
  EXPECT_GT(crate->transform()->position().z, 12.0f) << "swept, not teleported through the crate";
}

TEST_F(WaypointsTest, LoopingAndLostPoints) {
  WaypointPath* path = Path({glm::vec3(0, 0, 5), glm::vec3(5, 0, 5), glm::vec3(5, 0, 0)});
  WaypointMover* mover = Mover(glm::vec3(0.0f));
  mover->loop = true;
  mover->SetPath(path);
  engine::DestroyImmediate(path->At(1)->gameObject());
  mover->SetEnabled(true);
  StepSeconds(0.45f);
  EXPECT_NEAR(mover->transform()->position().z, 4.5f, 0.3f);
  StepSeconds(10.0f);
  EXPECT_FALSE(mover->finished()) << "a loop never ends";
  const glm::vec3 p = mover->transform()->position();
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z));
  EXPECT_LE(glm::length(p - glm::vec3(2.5f, 0, 2.5f)), 4.0f) << "still on the triangle that is left";

  // A huge frame or a path with nothing left neither throws it away nor hangs.
  mover->speed = 1e9f;
  Step(1, 0.5f);
  EXPECT_TRUE(std::isfinite(mover->transform()->position().x));
  for (int i = 0; i < path->count(); ++i) {
    if (engine::Transform* t = path->At(i)) engine::DestroyImmediate(t->gameObject());
  }
  Step(3);
  EXPECT_FALSE(mover->finished());
}

}  // namespace

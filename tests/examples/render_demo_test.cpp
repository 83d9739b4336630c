/*
 * Builds the render demo's scene afresh for each test, drives it with injected keys and stepped
 * frames, then reads back the hero's position, the log, the HUD text or drawn pixels. The first
 * fixture keeps the capsule that Build returns in hero_. The picture test has its own fixture on
 * RenderTest, because it needs a frame to read and the window's renderer.
 */
#include <gtest/gtest.h>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui.h"
#include "examples/render_demo/render_demo.h"
#include "tests/common/render_test.h"

using namespace engine;

namespace {

// The demo runs the same without a window: input comes from code.
class RenderDemoTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    hero_ = render_demo::Build();
    Step();
  }
  GameObject* hero_ = nullptr;
};

TEST_F(RenderDemoTest, TheCapsuleWalksWhereTheCameraLooksAndTheCameraFollows) {
  const glm::vec3 start = hero_->transform()->position();
  Input::Get().InjectKeyDown("w");
  Step(60);
  Input::Get().InjectKeyUp("w");
  Step();
  const glm::vec3 moved = hero_->transform()->position() - start;
  EXPECT_GT(moved.z, 4.0f);  // the camera starts behind, looking along +Z
  EXPECT_NEAR(moved.x, 0.0f, 0.5f);
  const Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_LT(cam->transform()->position().z, hero_->transform()->position().z);
  EXPECT_GT(glm::dot(cam->transform()->forward(), glm::vec3(0, 0, 1)), 0.5f);

  // It stays on the ground however long it walks.
  Input::Get().InjectKeyDown("d");
  StepSeconds(30.0f);
  // The walk above covers more than 4 units in a second, so 30 seconds at that pace would pass
  // 120; staying within 40 shows that something holds the capsule in.
  EXPECT_LE(std::abs(hero_->transform()->position().x), 40.0f);
}

TEST_F(RenderDemoTest, TheCapsuleStopsAtAWallInsteadOfWalkingThroughIt) {
  GameObject* wall = GameObject::Create("Wall");
  wall->transform()->SetPosition({0, 1, 3});
  wall->AddComponent<BoxCollider>()->SetSize({20, 2, 1});
  Input::Get().InjectKeyDown("w");
  Step(120);
  // The wall is 1 deep and centred on z = 3, so its near face is at 2.5. The capsule's centre has
  // to stop about half a unit short of that.
  EXPECT_LT(hero_->transform()->position().z, 2.05f);
  EXPECT_GT(hero_->transform()->position().z, 1.5f);
}

TEST_F(RenderDemoTest, TheButtonWritesToTheLogAndEscapeQuits) {
  Button* button = GameObject::Find("Hello")->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_TRUE(LogHas("Hello from the render demo"));
  EXPECT_FALSE(Application::quitRequested());
  Input::Get().InjectKeyDown("Escape");
  Step();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(RenderDemoTest, TheFrameRateLabelCounts) {
  StepSeconds(1.0f);
  const Text* fps = GameObject::Find("FPS")->GetComponent<Text>();
  // A stepped second is 60 frames, so the label is exact and does not depend on the machine's
  // speed.
  EXPECT_EQ(fps->plainText(), "60 FPS");
}

class RenderDemoPictureTest : public testing_support::RenderTest {};

TEST_F(RenderDemoPictureTest, TheSceneDrawsSkyGroundAndHud) {
  render_demo::Build();
  Step();
  const auto frame = Frame();
  // Row 2 is just below the top edge. Channels are compared with each other, so small changes of
  // shade do not matter.
  const glm::u8vec4 sky = frame->GetPixel(kWidth / 2, 2);
  const glm::u8vec4 ground = frame->GetPixel(kWidth / 4, kHeight * 3 / 4);
  EXPECT_GT(sky.b, sky.r);        // fog-blue sky
  EXPECT_GT(ground.g, ground.r);  // green ground
  EXPECT_GT(window_->renderer()->stats().uiDrawCalls, 0);
}

}  // namespace

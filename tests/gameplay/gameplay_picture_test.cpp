/*
 * Renders the city with the hero on foot and then in flight, and looks for the hero's blue in the
 * frame to prove that the camera in use follows him. Both frames are also saved as pictures in the
 * test's data directory.
 */
#include <gtest/gtest.h>

#include "engine/image/texture.h"
#include "engine/render/renderer.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/prefabs/city_prefab.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "tests/common/render_test.h"

namespace {

class GameplayPictureTest : public testing_support::RenderTest {};

// Whether some pixel of the frame's middle third is mostly blue: the hero's colour.
bool HeroInView(const engine::Texture& frame) {
  for (int y = frame.height() / 3; y < frame.height(); ++y) {
    for (int x = frame.width() / 3; x < 2 * frame.width() / 3; ++x) {
      const glm::u8vec4 p = frame.GetPixel(x, y);
      // Blue must be strong and also lead the other channels: (60, 100, 140) passes, while a grey
      // (150, 150, 150) fails because nothing leads.
      if (p.b > 120 && p.b > p.r + 60 && p.b > p.g + 30) return true;
    }
  }
  return false;
}

TEST_F(GameplayPictureTest, EachModesRigFilmsTheHero) {
  gameplay_prefabs::BuildCity();
  gameplay_prefabs::Hud hud = gameplay_prefabs::BuildHud();
  engine::GameObject* hero = gameplay_prefabs::BuildHero();
  hud.manager->SettingReferences(hero);
  hud.manager->EnableActionController();
  Step(10);
  EXPECT_TRUE(HeroInView(*Frame())) << "on foot";
  ASSERT_TRUE(engine::Renderer::Screenshot(dataDir() + "/on-foot.png"));
  hud.Press("NotFlyBtns/FlyActiveBtn");
  StepSeconds(1.0f);
  EXPECT_TRUE(HeroInView(*Frame())) << "in flight";
  ASSERT_TRUE(engine::Renderer::Screenshot(dataDir() + "/flying.png"));
}

}  // namespace

// The whole run of scenes as the game registers them: splash, main menu, level selection, player
// selection with a coin purchase, the loading screen, and the gameplay scene that plays the choice.

#include <gtest/gtest.h>

#include <string>

#include "engine/game_object.h"
#include "framework/level_controller.h"
#include "framework/testing/gameplay_fixture.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

class SceneFlowTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    FGLSettings::Instance().PlayableLevels = 3;
    RegisterMenuScenes();
    Testing::GameplaySceneOptions options;
    options.players = 3;
    Testing::RegisterGameplayScene(options);
  }
  // Clicks the active button of this name, as the player would.
  static void Press(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name;
    auto* button = go->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->CanRespond()) << name;
    button->Click();
  }
};

TEST_F(SceneFlowTest, FromTheSplashToTheLevelWithABoughtHero) {
  SaveData& save = LoadSave();
  save.Level = 3;
  save.Coins = 620;
  engine::SceneManager::LoadScene("SplashScreen");
  ASSERT_TRUE(StepUntilActive("MainMenu", 4.0f));
  ASSERT_NE(FGL_SFXController::Instance(), nullptr);  // the splash's controller came along
  Step(2);
  EXPECT_TRUE(FGL_SFXController::Instance()->Initialized);  // the menus loop plays

  Press("PlayLevelsMode");
  ASSERT_TRUE(StepUntilActive("LevelSelection", 2.0f));
  Step(2);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  Press("2");
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 2);
  Press("NextButton");
  ASSERT_TRUE(StepUntilActive("PlayerSelection", 2.0f));
  Step(2);

  Press("SelectNext");
  Press("SelectNext");
  Press("PurchasePlayer");
  ASSERT_TRUE(platform::native::AnswerOpenDialog("Ok"));
  EXPECT_EQ(save.Coins, 120);
  Press("NextButton");
  ASSERT_TRUE(StepUntilActive("LoadingScreen", 2.0f));
  ASSERT_TRUE(StepUntilActive("GamePlay", 10.0f));
  Step(2);
  EXPECT_EQ(loads, (std::vector<std::string>{"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection",
                                             "LoadingScreen", "GamePlay"}));

  auto* gc = engine::FindObjectOfType<FGL_GameController>();
  ASSERT_NE(gc, nullptr);
  EXPECT_EQ(gc->currentPlayer, 3);  // the hero bought and chosen
  EXPECT_EQ(SaveData::Instance->PlayerId, 3);
  EXPECT_EQ(GameManager::Instance().SessionStartScene, Scenes::PlayerSelection);
}

}  // namespace
}  // namespace flow_testing

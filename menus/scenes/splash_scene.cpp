#include "engine/resources.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/sfx_controller.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

SplashScene BuildSplashScene(bool withAudio) {
  SplashScene scene;
  engine::GameObject* root = Screen("SplashScreenUI");
  scene.root = root;
  Caption("Title", root->transform(), glm::vec2(0.1f, 0.5f), glm::vec2(0.9f, 0.7f), "Skyline Heroes", 64);
  Caption("Maker", root->transform(), glm::vec2(0.1f, 0.35f), glm::vec2(0.9f, 0.45f), "LumoraInteractive", 24);

  if (withAudio) {
    RegisterSFXControllerPrefab();
    engine::Resources::Instantiate(kSFXControllerPrefab);
  }

  auto* splash = engine::GameObject::Create("FGL_SplashScreen")->AddComponent<FGL_SplashScreen>();
  splash->NextScene = Scenes::MainMenu;
  splash->WaitTime = 3.0f;
  scene.controller = splash;
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

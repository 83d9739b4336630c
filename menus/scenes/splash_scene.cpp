/*
 * Builds the splash screen: a titled canvas, the audio controller when it is asked for, and the
 * controller object that times the hand-over to the main menu. The audio controller is created
 * before the splash controller, so it is there when the splash asks for its opening sound.
 */
#include "engine/resources.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/sfx_controller.h"
#include "menus/theme.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

SplashScene BuildSplashScene(bool withAudio) {
  SplashScene scene;
  using Theme::Layout;
  engine::GameObject* root = Theme::Screen("SplashScreenUI");
  scene.root = root;
  Theme::Title("Title", root->transform(), Layout({{0.05f, 0.52f}, {0.95f, 0.7f}}, {{0.03f, 0.54f}, {0.97f, 0.64f}}),
               "SKYLINE HEROES", Theme::kTitleSize + 12);
  Theme::Caption("Tagline", root->transform(), Layout({{0.1f, 0.45f}, {0.9f, 0.52f}}, {{0.05f, 0.49f}, {0.95f, 0.54f}}),
                 "Fly. Fight. Race. Save the city.", Theme::kButtonSize, Theme::kInkSoft);
  Theme::Caption("Maker", root->transform(), Layout({{0.1f, 0.32f}, {0.9f, 0.38f}}, {{0.05f, 0.4f}, {0.95f, 0.44f}}),
                 "LumoraInteractive", Theme::kBodySize, Theme::kInkSoft);

  if (withAudio) {
    RegisterSFXControllerPrefab();
    engine::Resources::Instantiate(kSFXControllerPrefab);
  }

  auto* splash = engine::GameObject::Create("FGL_SplashScreen")->AddComponent<FGL_SplashScreen>();
  // The component's own default is SplashScreen, so without this line the splash would load itself
  // again.
  splash->NextScene = Scenes::MainMenu;
  splash->WaitTime = 3.0f;
  scene.controller = splash;
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#include "engine/time.h"
#include "engine/ui/ui_builder.h"
#include "menus/scenes/menu_scenes.h"

namespace LumoraInteractive::Forgeline::MenuScenes {
namespace {

// Turns the loading icon on real time, so that it spins whatever the game's time scale.
class SpinningIcon : public engine::Component {
 public:
  float degreesPerSecond = 270.0f;
  void Update() override {
    transform()->Rotate(glm::vec3(0.0f, 0.0f, -degreesPerSecond * engine::Time::unscaledDeltaTime));
  }
};

}  // namespace

LoadingScene BuildLoadingScene() {
  LoadingScene scene;
  engine::GameObject* root = Screen("LoadingScreenUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* loading = engine::GameObject::Create("FGL_LoadingScreen")->AddComponent<FGL_LoadingScreen>();
  scene.controller = loading;
  loading->DelayTime = 1.0f;
  loading->LoadingType = FGL_LoadingScreen::LoadingTypes::Bar;

  Caption("Title", ui, glm::vec2(0.2f, 0.55f), glm::vec2(0.8f, 0.7f), "Loading...", 40);
  Caption("Tip", ui, glm::vec2(0.1f, 0.4f), glm::vec2(0.9f, 0.5f),
          "Tip: the more time is left on the clock, the more coins a level pays.", 20);

  engine::Image* fill = FillBar("LoadingBar", ui, glm::vec2(0.2f, 0.2f), glm::vec2(0.8f, 0.26f));
  loading->LoadingBar = fill->transform()->parent()->gameObject();
  loading->LoadingBarFill = fill;

  engine::Image* icon =
      engine::ui_builder::Box("LoadingIcon", ui, glm::vec2(0.47f, 0.15f), glm::vec2(0.53f, 0.3f), kAccent);
  icon->raycastTarget = false;
  icon->gameObject()->AddComponent<SpinningIcon>();
  loading->LoadingIcon = icon->gameObject();
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#include "engine/time.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/theme.h"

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
  using glm::vec2;
  using Theme::Layout;
  LoadingScene scene;
  engine::GameObject* root = Theme::Screen("LoadingScreenUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* loading = engine::GameObject::Create("FGL_LoadingScreen")->AddComponent<FGL_LoadingScreen>();
  scene.controller = loading;
  loading->DelayTime = 1.0f;
  loading->LoadingType = FGL_LoadingScreen::LoadingTypes::Bar;

  // The house native ad takes the middle of the screen while this one shows and the menus' banner
  // may still hold the bottom strip, so the words and the bar sit above the ad, the tip beside it.
  // The game's name in the middle, where the house native ad goes when there is one (small enough
  // in portrait to hide under the narrower landscape view).
  Theme::Title("Emblem", ui, Layout({{0.2f, 0.4f}, {0.8f, 0.6f}}, {{0.05f, 0.42f}, {0.95f, 0.54f}}), "SKYLINE HEROES",
               Theme::Portrait() ? Theme::kHeadingSize + 6 : Theme::kTitleSize);
  Theme::Title("Title", ui, Layout({{0.25f, 0.9f}, {0.75f, 0.98f}}, {{0.05f, 0.925f}, {0.95f, 0.97f}}), "Loading...",
               Theme::kHeadingSize + 4, Theme::kInk);
  Theme::Caption("Tip", ui, Layout({{0.01f, 0.3f}, {0.19f, 0.7f}}, {{0.05f, 0.885f}, {0.95f, 0.925f}}),
                 "Tip: the more time is left on the clock, the more coins a level pays.", Theme::kBodySize,
                 Theme::kInkSoft);

  engine::Image* fill =
      Theme::FillBar("LoadingBar", ui, Layout({{0.25f, 0.865f}, {0.75f, 0.89f}}, {{0.1f, 0.862f}, {0.9f, 0.877f}}));
  loading->LoadingBar = fill->transform()->parent()->gameObject();
  loading->LoadingBarFill = fill;

  engine::Image* icon =
      engine::ui_builder::Box("LoadingIcon", ui, vec2(0.5f, 0.87f), vec2(0.5f, 0.87f), Theme::kAccent);
  Theme::Put(icon->gameObject(), Layout({{0.5f, 0.87f}, {0.5f, 0.87f}}, {{0.5f, 0.87f}, {0.5f, 0.87f}}));
  static_cast<engine::RectTransform*>(icon->transform())->SetOffsets(vec2(-20.0f), vec2(20.0f));
  icon->raycastTarget = false;
  icon->gameObject()->AddComponent<SpinningIcon>();
  loading->LoadingIcon = icon->gameObject();
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#include "game/scenes.h"

#include <functional>
#include <memory>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "game/scenes/gameplay_scene.h"
#include "menus/scenes/menu_scenes.h"
#include "project/fgl_initializer.h"

namespace game {
namespace {

namespace MS = LumoraInteractive::Forgeline::MenuScenes;

// Registers `build` under `name`; the first scene of the run to load also gets the server sync.
void Register(const std::string& name, std::function<void()> build, const std::shared_ptr<bool>& synced) {
  engine::SceneManager::Register(name, [build = std::move(build), synced] {
    build();
    if (*synced) return;
    *synced = true;
    engine::GameObject::Create("FGL_Initializer")->AddComponent<LumoraInteractive::Forgeline::FGL_Initializer>();
  });
}

}  // namespace

std::string RegisterGameScenes(const SceneSetup& setup) {
  auto synced = std::make_shared<bool>(false);
  const auto mode = setup.gameplayMode;
  // Only the splash carries the audio controller and only the player selection the coin store: both
  // persist, so a run opened further on plays without them, as a scene opened in the editor would.
  Register(
      "SplashScreen", [] { (void)MS::BuildSplashScene(); }, synced);
  Register(
      "MainMenu", [] { (void)MS::BuildMainMenuScene(); }, synced);
  Register(
      "LevelSelection", [] { (void)MS::BuildLevelSelectionScene(); }, synced);
  Register(
      "PlayerSelection", [] { (void)MS::BuildPlayerSelectionScene(); }, synced);
  Register(
      "LoadingScreen", [] { (void)MS::BuildLoadingScene(); }, synced);
  Register(
      "GamePlay", [mode] { (void)BuildGameplayScene(mode); }, synced);
  return "SplashScreen";
}

}  // namespace game

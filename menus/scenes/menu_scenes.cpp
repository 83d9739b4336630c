/*
 * Ties each menu scene's name to the builder that makes it.
 */
#include "menus/scenes/menu_scenes.h"

#include "engine/scene_manager.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

void RegisterMenuScenes() {
  // Builders run with their default arguments, so the splash brings the audio controller and
  // player selection brings the store. The returned handles are dropped.
  engine::SceneManager::Register(ToString(Scenes::SplashScreen), [] { (void)BuildSplashScene(); });
  engine::SceneManager::Register(ToString(Scenes::MainMenu), [] { (void)BuildMainMenuScene(); });
  engine::SceneManager::Register(ToString(Scenes::LevelSelection), [] { (void)BuildLevelSelectionScene(); });
  engine::SceneManager::Register(ToString(Scenes::PlayerSelection), [] { (void)BuildPlayerSelectionScene(); });
  engine::SceneManager::Register(ToString(Scenes::LoadingScreen), [] { (void)BuildLoadingScene(); });
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#include "menus/splash_screen.h"

#include <cmath>

#include "framework/game_manager.h"
#include "menus/scenes/menu_flow.h"

namespace LumoraInteractive::Forgeline {

void FGL_SplashScreen::Start() {
  GameManager& session = GameManager::Instance();
  session.OnGameInitialized.Subscribe(this, &FGL_SplashScreen::InitializeController);
  session.InitializeGame();
  MenuFlow::PlaySound(SoundType::GameSplash);
}

void FGL_SplashScreen::InitializeController() {
  StartCoroutine(StartGame());
  GameManager::Instance().OnGameInitialized.Unsubscribe(this, &FGL_SplashScreen::InitializeController);
}

engine::Routine FGL_SplashScreen::StartGame() {
  // A wait that is negative or not a number would never end or end by accident: no wait.
  const float wait = std::isfinite(WaitTime) && WaitTime > 0.0f ? WaitTime : 0.0f;
  co_await engine::WaitForSecondsRealtime(wait);
  LoadNextScene();
}

void FGL_SplashScreen::LoadNextScene() {
  GameManager::Instance().SessionStartScene = Scenes::SplashScreen;
  MenuFlow::FadeTo(ToString(NextScene));
}

}  // namespace LumoraInteractive::Forgeline

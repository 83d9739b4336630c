/*
 * Loads the next scene in the background while a bar or icon shows, then reveals it behind a fade.
 * Start launches the StartLevelLoad coroutine, which stores the operation in Async with activation
 * held back. Update then eases the bar from its progress and starts ActivateLevel once, which
 * fades out and releases the held scene.
 */
#include "menus/loading_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/game_manager.h"
#include "mediation/ads_manager.h"
#include "menus/scenes/menu_flow.h"
#include "menus/sfx_controller.h"

namespace LumoraInteractive::Forgeline {
namespace {

using MenuFlow::SetShown;

using Coinwell::AdsManager;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

constexpr std::array<engine::EnumMember<FGL_LoadingScreen::LoadingTypes>, 2> kLoadingTypeNames{{
    {FGL_LoadingScreen::LoadingTypes::Bar, "Bar"},
    {FGL_LoadingScreen::LoadingTypes::Icon, "Icon"},
}};

std::string ToString(FGL_LoadingScreen::LoadingTypes type) { return engine::NameIn(kLoadingTypeNames, type); }

void FGL_LoadingScreen::Start() {
  InitializeController();
  StartCoroutine(StartLevelLoad());
  InitializeAds();
}

void FGL_LoadingScreen::InitializeController() {
  SetShown(LoadingBar, false);
  SetShown(LoadingIcon, false);
  SetFill(0.0f);
  if (LoadingType == LoadingTypes::Icon) {
    SetShown(LoadingIcon, true);
  } else if (LoadingType == LoadingTypes::Bar) {
    SetShown(LoadingBar, true);
  }
}

void FGL_LoadingScreen::InitializeAds() { AdsManager::ShowCrosspromoNativeAd(); }

void FGL_LoadingScreen::SetFill(float fill) {
  fill_ = fill;
  if (engine::Image* image = LoadingBarFill.get()) image->SetFillAmount(fill);
}

engine::Routine FGL_LoadingScreen::StartLevelLoad() {
  // A negative, infinite or NaN delay counts as zero.
  const float delay = std::isfinite(DelayTime) && DelayTime > 0.0f ? DelayTime : 0.0f;
  co_await engine::WaitForSeconds(delay);
  const std::string target = ToString(GameManager::Instance().NextSceneToLoad);
  Async = engine::SceneManager::LoadSceneAsync(target);
  if (!Async) co_return;  // the scene manager has said why; the screen stays
  Async->allowSceneActivation = false;
  co_await *Async;
}

void FGL_LoadingScreen::Update() {
  // Until the coroutine has stored the operation there is no progress to show, so the bar stays at
  // 0.
  if (!Async || Async->isDone()) return;
  const float dt = engine::Time::deltaTime;
  float fill = fill_;
  // Below 0.8 the bar trails the real progress: at 0.5 with progress 0.9 and a frame of 0.1 s it
  // moves to 0.54. From 0.8 on it heads for 1 at five times the rate, whatever the progress.
  if (fill < 0.8f) {
    SetFill(Lerp(fill, Async->progress(), dt));
    return;
  }
  if (fill != 1.0f) {
    fill = Lerp(fill, 1.0f, 5.0f * dt);
    SetFill(fill);
  }
  // Each step covers a share of the remaining distance, so the bar may only creep towards 1; 0.98
  // counts as full. The load itself must still have reached 0.9.
  if (fill >= 0.98f && Async->progress() >= 0.9f && !LevelLoadComplete) {
    LevelLoadComplete = true;
    StartCoroutine(ActivateLevel());
  }
}

engine::Routine FGL_LoadingScreen::ActivateLevel() {
  if (GameManager::Instance().NextSceneToLoad == Scenes::GamePlay) {
    if (FGL_SFXController* sfx = MenuFlow::Audio()) {
      sfx->Initialized = false;
      // On the controller itself, so that the switch outlives this scene.
      sfx->StartCoroutine(
          sfx->FadeSwitchAudio(sfx->SoundFadeDuration, FGL_SFXController::FadeType::Out, sfx->GamePlayMusic));
    }
  }
  if (NativePlacement) AdsManager::HideNativeAd(Shared::PlacementNames::LoadingScreen);
  AdsManager::HideCrosspromoNativeAd();
  AdsManager::HideBanner();
  MenuFlow::FadeTo(std::nullopt);
  // Activation is held for a second after the fade is requested, giving the screen time to darken
  // before the scenes switch.
  co_await engine::WaitForSeconds(1.0f);
  if (Async) Async->allowSceneActivation = true;
  co_await engine::NextFrame();
}

}  // namespace LumoraInteractive::Forgeline

/*
 * Runs the main menu's start-up and its buttons. Awake subscribes to the session's initialisation
 * event, starts the initialisation and then requests the ads; the event's handler removes itself
 * and hides the two panels. Both play buttons go through one private method that sets a latch and
 * writes the start scene and mode into the session, from where the scene loading reads the mode
 * back. The side functions hand their work to native dialogs, configured links, the consent
 * mediator or the save system.
 */
#include "menus/main_menu.h"

#include <memory>
#include <optional>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/ui/rect_transform.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "mediation/ads_manager.h"
#include "mediation/coinwell.h"
#include "menus/scenes/menu_flow.h"
#include "platform/native/native_dialogs.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Forgeline {
namespace {

using MenuFlow::SetShown;

using Coinwell::AdsManager;
using Shared::PlacementNames;
using Shared::Platforms;

// Links come from the settings and the server; one that is missing or not a web or store link is
// refused by the platform, which logs it. Nothing is opened for an empty one.
void OpenLink(const std::optional<std::string>& url, const char* what) {
  // An unset and an empty link are treated alike. The second argument only fills the log text:
  // "rate-us" gives "No rate-us link is set for this platform."
  if (!url || url->empty()) {
    engine::Log::Warning(std::string("No ") + what + " link is set for this platform.");
    return;
  }
  platform::native::OpenURL(*url);
}

// The engine keeps no last touch position; the share button, whose click opens the sheet, is where
// that touch landed. Without one the popover points at the middle of the screen.
glm::vec2 LastTouchPosition() {
  // The lookup goes by object name, so renaming the share button in the scene silently moves the
  // popover to the middle of the screen.
  if (engine::GameObject* button = engine::GameObject::Find("ShareGame")) {
    if (auto* rect = dynamic_cast<engine::RectTransform*>(button->transform())) return rect->WorldRect().center();
  }
  // The sizes become floats before halving, so an odd one keeps its half pixel: 1081 gives 540.5.
  return glm::vec2(static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height)) * 0.5f;
}

}  // namespace

void FGL_MainMenu::Awake() {
  GameManager& session = GameManager::Instance();
  // Subscribing comes before InitializeGame so that an event raised inside that call still reaches
  // the handler.
  session.OnGameInitialized.Subscribe(this, &FGL_MainMenu::InitializeController);
  session.InitializeGame();
  InitializeAds();
}

void FGL_MainMenu::Start() {
  MenuFlow::PlayMenusMusic();
  AdsManager::SceneLoadEvent(ToString(CurrentScene));
}

void FGL_MainMenu::InitializeController() {
  GameManager::Instance().OnGameInitialized.Unsubscribe(this, &FGL_MainMenu::InitializeController);
  SetShown(SettingsScreen, false);
  SetShown(ExitScreen, false);
}

void FGL_MainMenu::InitializeAds() {
  const std::optional<AdPlacements> placement = MenuFlow::PlacementOrWarn(PlacementNames::MainMenu);
  if (!placement) return;
  GameManager& session = GameManager::Instance();
  // The first launch only skips the placement ad and clears the flag; the calls below run either
  // way. Without a placement the method has already returned, leaving the flag as it was.
  if (session.FirstLaunch) {
    session.FirstLaunch = false;
  } else {
    AdsManager::ShowAds(*placement);
  }
  AdsManager::ShowCrosspromoIcon();
  AdsManager::ShowCrosspromoVideoAd();
  AdsManager::ShowBanner(placement->PlacementName);
}

void FGL_MainMenu::Play(GameMode mode) {
  if (StartLoadNextScene) return;
  ButtonPressed();
  // Set before the load begins, so a second press during the fade cannot change the mode or start
  // another transition.
  StartLoadNextScene = true;
  GameManager& session = GameManager::Instance();
  session.SessionStartScene = CurrentScene;
  session.CurrentGameMode = mode;
  // The mode must already be in the session here, because LoadNextScene takes it from there and
  // not from an argument.
  LoadNextScene();
}

void FGL_MainMenu::PlayLevelsMode() { Play(GameMode::LevelMode); }
void FGL_MainMenu::PlaySurvivalMode() { Play(GameMode::SurvivalMode); }

void FGL_MainMenu::LoadNextScene() {
  const bool survival = GameManager::Instance().CurrentGameMode == GameMode::SurvivalMode;
  MenuFlow::HandOver(survival ? SurvivalModeScene : NextScene, EnableLoadingScreen);
}

void FGL_MainMenu::ButtonPressed() { MenuFlow::ButtonPressed(); }

void FGL_MainMenu::ShareGame() {
  platform::native::ShareSheet sheet;
  sheet.text =
      engine::Application::productName + " - " + ToString(FGLSettings::GetPlatform()) + " Store " + "\n" + ShareMessage;
  sheet.url = FGLSettings::GetRateUsURL().value_or("");
  sheet.anchor = LastTouchPosition();
  platform::native::ShowShareSheet(
      sheet, [this](int result) { FinishedSharing(result); }, this);
}

void FGL_MainMenu::FinishedSharing(int result) {
  // Only the closed result suppresses the thanks; every other code shows the alert.
  if (result == static_cast<int>(platform::native::ShareResult::Closed)) return;
  platform::native::ShowAlert("Share Successfull", "Thank you for sharing our game.", {"Ok"});
}

void FGL_MainMenu::OpenSettingsScreen() {
  ButtonPressed();
  SetShown(SettingsScreen, true);
}

void FGL_MainMenu::CloseSettingsScreen() {
  ButtonPressed();
  SetShown(SettingsScreen, false);
}

void FGL_MainMenu::OpenExitScreen() {
  ButtonPressed();
  // The two panels are independent: opening this one does not close the settings.
  SetShown(ExitScreen, true);
}

void FGL_MainMenu::CloseExitScreen() {
  ButtonPressed();
  SetShown(ExitScreen, false);
}

void FGL_MainMenu::ExitGame() { engine::Application::Quit(); }

void FGL_MainMenu::PrivacyDialogue() {
  if (Coinwell::Coinwell* mediator = Coinwell::Coinwell::Instance()) {
    mediator->ShowConsentDialogue();
  } else {
    Shared::SharedUtils::ShowWarning_FGL("Coinwell Instance Not Available !");
  }
}

void FGL_MainMenu::OpenMoreGames() {
  ButtonPressed();
  OpenLink(FGLSettings::GetMoreGamesURL(), "more games");
}

void FGL_MainMenu::RateGame() {
  // Google and Apple get the platform's own review request, Amazon opens a link, and other
  // platforms only log a warning.
  switch (FGLSettings::GetPlatform()) {
    case Platforms::Google:
    case Platforms::Apple:
      platform::native::RequestReview();
      break;
    case Platforms::Amazon:
      OpenLink(FGLSettings::GetRateUsURL(), "rate-us");
      break;
    default:
      engine::Log::Warning("No rating is known for platform " + ToString(FGLSettings::GetPlatform()) + ".");
      break;
  }
}

void FGL_MainMenu::Facebook() { OpenLink(FGLSettings::GetFacebookURL(), "Facebook"); }
void FGL_MainMenu::Instagram() { OpenLink(FGLSettings::GetInstagramURL(), "Instagram"); }
void FGL_MainMenu::Youtube() { OpenLink(FGLSettings::GetYoutubeURL(), "Youtube"); }

void FGL_MainMenu::ResetGame() {
  // The old data is dropped first and a default object stands in its place before LoadProgress
  // runs. In between the instance is null, and pointers taken into the old data must not be used
  // afterwards.
  SaveData::Instance = nullptr;
  FGL_SaveSystem::DeleteProgress();
  SaveData::Instance = std::make_unique<SaveData>();
  FGL_SaveSystem::LoadProgress();
}

}  // namespace LumoraInteractive::Forgeline

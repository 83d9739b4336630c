#pragma once
// FGL_MainMenu: the controller of the "MainMenu" scene. It chooses the game mode (levels or survival)
// and opens the next scene through the fade system, optionally by way of the loading screen, and
// holds the menu's side functions: sharing, the settings and exit panels, the privacy dialogue, more
// games, rating, the maker's social pages and resetting the saved game. Each button object of the
// scene is named after the operation its click calls ("PlayLevelsMode", "ShareGame", ...).
//
// The first visit of a run shows no placement ad (the player has just sat through the splash); the
// banner and the house icon and video are asked for on every visit. Once a play button has started a
// transition the play buttons do nothing more; the side functions stay usable while it fades.

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

class FGL_MainMenu : public engine::Component {
 public:
  Scenes NextScene = Scenes::MainMenu;  // opened in level mode
  bool EnableLoadingScreen = false;
  Scenes SurvivalModeScene = Scenes::GamePlay;
  std::string ShareMessage;  // appended to the share text
  engine::Ref<engine::GameObject> SettingsScreen;
  engine::Ref<engine::GameObject> ExitScreen;
  bool StartLoadNextScene = false;
  Scenes CurrentScene = Scenes::MainMenu;

  void Awake() override;  // initialisation and the screen's ads
  void Start() override;  // music and the scene report

  void InitializeController();
  void InitializeAds();

  void PlayLevelsMode();
  void PlaySurvivalMode();
  void LoadNextScene();
  static void ButtonPressed();
  void ShareGame();
  // Completion of the share sheet with its result code; 0 is closed.
  void FinishedSharing(int result);
  void OpenSettingsScreen();
  void CloseSettingsScreen();
  void OpenExitScreen();
  void CloseExitScreen();
  static void ExitGame();
  static void PrivacyDialogue();
  static void OpenMoreGames();
  static void RateGame();
  static void Facebook();
  static void Instagram();
  static void Youtube();
  static void ResetGame();

 private:
  void Play(GameMode mode);
};

}  // namespace LumoraInteractive::Forgeline

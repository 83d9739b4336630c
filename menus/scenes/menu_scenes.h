#pragma once
// The five menu scenes of the game, built in code as the editor would build them: each builder makes
// the screen's canvas and controls, its controller with this game's values, and wires every button to
// the operation it is named after. Build one inside a scene build (a builder given to
// engine::SceneManager::Register, or an engine::World::BuildScope), so the controller wakes only once
// every field is wired; the returned handles may still adjust the scene before the build ends.
//
//   SplashScreen     the title over a backdrop; the audio controller (persistent) lives here, so the
//                    first sound of the game is the splash's
//   MainMenu         "PlayLevelsMode", "PlaySurvivalMode", "OpenSettingsScreen", "OpenExitScreen",
//                    "ShareGame", "RateGame", "OpenMoreGames", "PrivacyDialogue", "Facebook",
//                    "Instagram", "Youtube", "ResetGame"; the settings panel (SettingsScreen) and
//                    "ExitScreen" with "ExitGame" and "CloseExitScreen"
//   LevelSelection   "LevelsPanel" with ten level buttons (named "1" … "10" by the controller), the
//                    "HighlightState" frame, "InfoPanel/InfoText", "NextButton" (Play), "BackButton"
//   PlayerSelection  three heroes (Nova free, Titan from level 3, Volt for 500 coins) with four
//                    attribute bars, "SelectPrevious", "SelectNext", "NextButton" (Play),
//                    "BackButton", "OpenStore", the unlock hint "PlayerInfoObject" and the coin
//                    purchase "PlayerInfoObject/PurchasePlayer"; the coin store (persistent) lives here
//   LoadingScreen    "LoadingBar" with its "Fill", and the spinning "LoadingIcon"
//
// The scenes sit in the systems library, not in the game binary, because the menus' tests play them
// exactly as the game does; the game registers them with RegisterMenuScenes().

#include <vector>

#include "engine/object.h"
#include "menus/level_selection.h"
#include "menus/loading_screen.h"
#include "menus/main_menu.h"
#include "menus/player_selection.h"
#include "menus/scenes/scene_kit.h"
#include "menus/splash_screen.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

struct SplashScene : MenuScreen {
  engine::Ref<FGL_SplashScreen> controller;
};
struct MainMenuScene : MenuScreen {
  engine::Ref<FGL_MainMenu> controller;
};
struct LevelSelectionScene : MenuScreen {
  engine::Ref<FGL_LevelSelection> controller;
};
struct PlayerSelectionScene : MenuScreen {
  engine::Ref<FGL_PlayerSelection> controller;
  std::vector<engine::Ref<engine::GameObject>> heroes;  // the models, hero n at n - 1
};
struct LoadingScene : MenuScreen {
  engine::Ref<FGL_LoadingScreen> controller;
};

// `withAudio` adds the game's audio controller (from its prefab); a scene opened after the splash
// finds the one the splash made, so only the splash carries it.
SplashScene BuildSplashScene(bool withAudio = true);
MainMenuScene BuildMainMenuScene();
LevelSelectionScene BuildLevelSelectionScene();
// `withStore` adds the game's coin store (from its prefab); the first one made persists.
PlayerSelectionScene BuildPlayerSelectionScene(bool withStore = true);
LoadingScene BuildLoadingScene();

// The game's heroes as the player-selection screen lists them; their models are made under `parent`.
std::vector<PlayerAttributes> DefaultHeroes(engine::Transform* parent);
// The descriptions of the ten levels, level n at n - 1.
const std::vector<std::string>& DefaultLevelInfo();

// Registers the five scenes under their names ("SplashScreen" … "LoadingScreen").
void RegisterMenuScenes();

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#include "engine/resources.h"
#include "menus/game_settings_panel.h"
#include "menus/scenes/menu_scenes.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

MainMenuScene BuildMainMenuScene() {
  MainMenuScene scene;
  engine::GameObject* root = Screen("MainMenuUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* menu = engine::GameObject::Create("FGL_MainMenu")->AddComponent<FGL_MainMenu>();
  scene.controller = menu;
  menu->NextScene = Scenes::LevelSelection;
  menu->EnableLoadingScreen = false;
  // Survival skips the level list but still lets the player pick a hero.
  menu->SurvivalModeScene = Scenes::PlayerSelection;
  menu->ShareMessage = "Fly, fight and race across the city. Can you save the skyline?";

  using C = FGL_MainMenu;
  const auto bind = [menu](void (C::*op)()) { return [menu, op] { (menu->*op)(); }; };
  const auto call = [](void (*op)()) { return [op] { op(); }; };

  Caption("Title", ui, glm::vec2(0.2f, 0.78f), glm::vec2(0.8f, 0.95f), "Skyline Heroes", 56);
  ActionButton("PlayLevelsMode", "Play", ui, glm::vec2(0.38f, 0.58f), glm::vec2(0.62f, 0.7f), menu,
               bind(&C::PlayLevelsMode));
  ActionButton("PlaySurvivalMode", "Survival", ui, glm::vec2(0.38f, 0.44f), glm::vec2(0.62f, 0.56f), menu,
               bind(&C::PlaySurvivalMode));
  ActionButton("OpenSettingsScreen", "Settings", ui, glm::vec2(0.38f, 0.3f), glm::vec2(0.62f, 0.42f), menu,
               bind(&C::OpenSettingsScreen));
  ActionButton("OpenExitScreen", "Exit", ui, glm::vec2(0.38f, 0.16f), glm::vec2(0.62f, 0.28f), menu,
               bind(&C::OpenExitScreen));

  // The side functions down the left, the maker's pages down the right, reset tucked in the top corner
  // (the bottom edge belongs to the menu's banner ad, which would cover it).
  struct Side {
    const char* name;
    const char* caption;
    std::function<void()> click;
  };
  const Side left[] = {{"ShareGame", "Share", bind(&C::ShareGame)},
                       {"RateGame", "Rate", call(&C::RateGame)},
                       {"OpenMoreGames", "More Games", call(&C::OpenMoreGames)},
                       {"PrivacyDialogue", "Privacy", call(&C::PrivacyDialogue)}};
  const Side right[] = {{"Facebook", "Facebook", call(&C::Facebook)},
                        {"Instagram", "Instagram", call(&C::Instagram)},
                        {"Youtube", "Youtube", call(&C::Youtube)}};
  float top = 0.7f;
  for (const Side& s : left) {
    ActionButton(s.name, s.caption, ui, glm::vec2(0.03f, top - 0.1f), glm::vec2(0.2f, top), menu, s.click);
    top -= 0.12f;
  }
  top = 0.7f;
  for (const Side& s : right) {
    ActionButton(s.name, s.caption, ui, glm::vec2(0.8f, top - 0.1f), glm::vec2(0.97f, top), menu, s.click);
    top -= 0.12f;
  }
  ActionButton("ResetGame", "Reset Progress", ui, glm::vec2(0.8f, 0.87f), glm::vec2(0.97f, 0.94f), menu,
               call(&C::ResetGame), kDim);

  RegisterSettingsPanelPrefab();
  engine::GameObject* settings = engine::Resources::Instantiate(kSettingsPanelPrefab, ui);
  menu->SettingsScreen = settings;

  engine::GameObject* exit = Panel("ExitScreen", ui, glm::vec2(0.3f, 0.3f), glm::vec2(0.7f, 0.7f));
  menu->ExitScreen = exit;
  Caption("Question", exit->transform(), glm::vec2(0.05f, 0.55f), glm::vec2(0.95f, 0.9f), "Leave the city for now?");
  ActionButton("ExitGame", "Exit", exit->transform(), glm::vec2(0.08f, 0.1f), glm::vec2(0.46f, 0.35f), menu,
               call(&C::ExitGame));
  ActionButton("CloseExitScreen", "Stay", exit->transform(), glm::vec2(0.54f, 0.1f), glm::vec2(0.92f, 0.35f), menu,
               bind(&C::CloseExitScreen));
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

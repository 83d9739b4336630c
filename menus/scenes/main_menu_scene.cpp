#include "engine/resources.h"
#include "menus/game_settings_panel.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/theme.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

using glm::vec2;
using Theme::ButtonSpec;
using Theme::Layout;
using Theme::Style;

MainMenuScene BuildMainMenuScene() {
  MainMenuScene scene;
  engine::GameObject* root = Theme::Screen("MainMenuUI");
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

  Theme::Title("Title", ui, Layout({{0.2f, 0.76f}, {0.8f, 0.92f}}, {{0.04f, 0.645f}, {0.96f, 0.715f}}),
               "SKYLINE HEROES");
  Theme::Caption("Tagline", ui, Layout({{0.2f, 0.69f}, {0.8f, 0.76f}}, {{0.04f, 0.61f}, {0.96f, 0.645f}}),
                 "Fly. Fight. Race. Save the city.", Theme::kBodySize, Theme::kInkSoft);

  // The four big choices down the middle, clear of the banner strip along the bottom.
  struct Main {
    const char* name;
    const char* caption;
    std::function<void()> click;
    ButtonSpec spec;
  };
  const Main column[] = {
      {"PlayLevelsMode", "Play", bind(&C::PlayLevelsMode), {Style::Primary, 30, false, true}},
      {"PlaySurvivalMode", "Survival", bind(&C::PlaySurvivalMode), {Style::Accent, 28}},
      {"OpenSettingsScreen", "Settings", bind(&C::OpenSettingsScreen), {Style::Secondary}},
      {"OpenExitScreen", "Exit", bind(&C::OpenExitScreen), {Style::Secondary, Theme::kButtonSize, true}},
  };
  for (int i = 0; i < 4; ++i) {
    const float f = static_cast<float>(i);
    const float wideTop = 0.64f - 0.115f * f;
    const float tallTop = 0.585f - 0.08f * f;
    Theme::Button(column[i].name, column[i].caption, ui,
                  Layout({{0.37f, wideTop - 0.095f}, {0.63f, wideTop}}, {{0.24f, tallTop - 0.066f}, {0.76f, tallTop}}),
                  menu, column[i].click, column[i].spec);
  }

  // The side functions: down the left and right edges in landscape, two rows under the column in
  // portrait. The upper right corner stays free for the house icon. A portrait game may still get the
  // landscape house views (the orientation they are picked by can read as landscape on a tall
  // screen), so portrait keeps clear of both: the right edge low down is left to the video.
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
  const ButtonSpec side{Style::Secondary, Theme::kBodySize};
  for (int i = 0; i < 4; ++i) {
    const float f = static_cast<float>(i);
    const float top = 0.62f - 0.11f * f;
    const float x = 0.03f + 0.18f * f;
    Theme::Button(left[i].name, left[i].caption, ui,
                  Layout({{0.03f, top - 0.085f}, {0.2f, top}}, {{x, 0.205f}, {x + 0.165f, 0.25f}}), menu, left[i].click,
                  side);
  }
  // The right column stops short of the house video's corner (low right) and the icon (high right).
  for (int i = 0; i < 3; ++i) {
    const float f = static_cast<float>(i);
    const float top = 0.695f - 0.08f * f;
    const float x = 0.03f + 0.24f * f;
    Theme::Button(right[i].name, right[i].caption, ui,
                  Layout({{0.8f, top - 0.065f}, {0.97f, top}}, {{x, 0.145f}, {x + 0.225f, 0.19f}}), menu,
                  right[i].click, side);
  }
  Theme::Button("ResetGame", "Reset Progress", ui,
                Layout({{0.03f, 0.89f}, {0.2f, 0.96f}}, {{0.03f, 0.93f}, {0.36f, 0.97f}}), menu, call(&C::ResetGame),
                {Style::Danger, Theme::kSmallSize});

  RegisterSettingsPanelPrefab();
  engine::GameObject* settings = engine::Resources::Instantiate(kSettingsPanelPrefab, ui);
  menu->SettingsScreen = settings;

  engine::GameObject* exit =
      Theme::Modal("ExitScreen", ui, Layout({{0.3f, 0.3f}, {0.7f, 0.7f}}, {{0.08f, 0.36f}, {0.92f, 0.62f}}));
  menu->ExitScreen = exit;
  engine::Transform* panel = exit->transform()->Find("Panel");
  Theme::Caption("Question", panel, {vec2(0.05f, 0.5f), vec2(0.95f, 0.9f)}, "Leave the city for now?",
                 Theme::kHeadingSize - 8);
  Theme::Button("ExitGame", "Exit", panel, {vec2(0.07f, 0.12f), vec2(0.46f, 0.38f)}, menu, call(&C::ExitGame),
                {Style::Danger});
  Theme::Button("CloseExitScreen", "Stay", panel, {vec2(0.54f, 0.12f), vec2(0.93f, 0.38f)}, menu,
                bind(&C::CloseExitScreen), {Style::Primary, Theme::kButtonSize, true, true});
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

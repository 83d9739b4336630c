#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "menus/scenes/menu_scenes.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

const std::vector<std::string>& DefaultLevelInfo() {
  static const std::vector<std::string> info = {
      "Rooftop Run: robbers are emptying the bank downtown. Cross the rooftops and stop them.",
      "Harbour Chase: catch the getaway car before the boat leaves the harbour.",
      "Tower Showdown: the boss holds the mayor on top of the tower. Climb, fight and rescue.",
      "Night Patrol: a gang is tagging the old town. Find them before sunrise.",
      "Bridge Blockade: trucks have shut the bridge. Clear the way for the ambulances.",
      "Street Race: the city's fastest driver has challenged you. Beat him through the checkpoints.",
      "Power Out: someone cut the city's power. Reach the plant and switch it back on.",
      "Sky Heist: thieves are escaping by helicopter. Fly after them over the skyline.",
      "Docks Ambush: the smugglers are waiting at the docks. Fight your way through.",
      "Final Stand: every villain in the city at once. Save the skyline.",
  };
  return info;
}

LevelSelectionScene BuildLevelSelectionScene() {
  LevelSelectionScene scene;
  engine::GameObject* root = Screen("LevelSelectionUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* selection = engine::GameObject::Create("FGL_LevelSelection")->AddComponent<FGL_LevelSelection>();
  scene.controller = selection;
  selection->PreviousScene = Scenes::MainMenu;
  selection->NextScene = Scenes::PlayerSelection;
  selection->EnableLoadingScreen = false;  // the hero list is light; the loading screen comes before play
  selection->HighlightOffset = 6.0f;
  selection->EnableDynamicLabels = true;
  selection->EnableLevelInfo = true;
  selection->LevelInfo = DefaultLevelInfo();

  Caption("Title", ui, glm::vec2(0.2f, 0.86f), glm::vec2(0.8f, 0.97f), "Choose a Level", 40);

  // Two rows of five; the controller numbers the buttons in this order.
  engine::GameObject* panel =
      engine::ui_builder::Element("LevelsPanel", ui, glm::vec2(0.1f, 0.38f), glm::vec2(0.9f, 0.84f));
  selection->LevelsPanel = panel;
  constexpr int kColumns = 5;
  constexpr int kLevels = 10;
  for (int i = 0; i < kLevels; ++i) {
    const int row = i / kColumns;
    const int column = i % kColumns;
    const glm::vec2 from(0.2f * static_cast<float>(column) + 0.02f, row == 0 ? 0.54f : 0.04f);
    const glm::vec2 to(0.2f * static_cast<float>(column + 1) - 0.02f, row == 0 ? 0.96f : 0.46f);
    ActionButton("Level", "", panel->transform(), from, to, selection, {});
  }

  // The frame stretches over whichever button it is moved into, overhanging it by HighlightOffset.
  engine::Image* frame = engine::ui_builder::Box("HighlightState", ui, glm::vec2(0.0f), glm::vec2(1.0f), kAccent);
  frame->raycastTarget = false;
  frame->color.a = 0.45f;
  selection->HighlightState = frame->gameObject();

  engine::GameObject* info = Panel("InfoPanel", ui, glm::vec2(0.1f, 0.16f), glm::vec2(0.9f, 0.34f));
  selection->InfoPanel = info;
  selection->InfoText =
      Caption("InfoText", info->transform(), glm::vec2(0.03f, 0.05f), glm::vec2(0.97f, 0.95f), "", 20);

  ActionButton("BackButton", "Back", ui, glm::vec2(0.03f, 0.03f), glm::vec2(0.2f, 0.12f), selection,
               [selection] { selection->BackButton(); });
  ActionButton("NextButton", "Play", ui, glm::vec2(0.8f, 0.03f), glm::vec2(0.97f, 0.12f), selection,
               [selection] { selection->NextButton(); });
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

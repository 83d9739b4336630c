/*
 * Assembles the level selection screen: a canvas of controls, and a separate object for the
 * controller, whose fields receive the level panel, highlight frame and info box. Navigation
 * buttons call back into that controller through small lambdas, while the level buttons get no
 * action here. Each Layout pairs a landscape rectangle with a portrait one, so a control that
 * moves has to be checked against its neighbours in both.
 */
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/theme.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

// The list is built on the first call and the same object is returned afterwards, so the reference
// does not dangle when the call ends.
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
  using glm::vec2;
  using Theme::Layout;
  LevelSelectionScene scene;
  engine::GameObject* root = Theme::Screen("LevelSelectionUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* selection = engine::GameObject::Create("FGL_LevelSelection")->AddComponent<FGL_LevelSelection>();
  scene.controller = selection;
  selection->PreviousScene = Scenes::MainMenu;
  selection->NextScene = Scenes::PlayerSelection;
  selection->EnableLoadingScreen = false;  // the hero list is light; the loading screen comes before play
  selection->HighlightOffset = 7.0f;
  selection->EnableDynamicLabels = true;
  selection->EnableLevelInfo = true;
  selection->LevelInfo = DefaultLevelInfo();

  Theme::Title("Title", ui, Layout({{0.2f, 0.85f}, {0.8f, 0.96f}}, {{0.04f, 0.8f}, {0.96f, 0.88f}}), "Choose a Level",
               Theme::kHeadingSize + 6);

  // Everything stays above the banner strip along the bottom and clear of the house icon up right.
  // Two rows of five; the controller numbers the buttons in this order.
  engine::GameObject* panel =
      Theme::Element("LevelsPanel", ui, Layout({{0.1f, 0.45f}, {0.9f, 0.84f}}, {{0.04f, 0.5f}, {0.96f, 0.76f}}));
  selection->LevelsPanel = panel;
  constexpr int kColumns = 5;
  // Must agree with the ten entries of DefaultLevelInfo(), since nothing in the code ties the two
  // together. The row arithmetic below also knows only two rows: an eleventh button (i = 10, row
  // 2, column 0) would get the same rectangle as the sixth.
  constexpr int kLevels = 10;
  for (int i = 0; i < kLevels; ++i) {
    const int rowIndex = i / kColumns;
    const float row = static_cast<float>(rowIndex);
    const float column = static_cast<float>(i % kColumns);
    // Positions are fractions of the panel, with y growing upwards, so row 0 takes the upper half.
    // A column is 0.2 wide and loses 0.025 on each side. For i = 7, row is 1 and column is 2,
    // which gives x from 0.425 to 0.575 and y from 0.04 to 0.46.
    const vec2 from(0.2f * column + 0.025f, row == 0.0f ? 0.54f : 0.04f);
    const vec2 to(0.2f * (column + 1.0f) - 0.025f, row == 0.0f ? 0.96f : 0.46f);
    engine::Button* level = Theme::Button("Level", "", panel->transform(), {from, to}, selection, {},
                                          {Theme::Style::Primary, Theme::kHeadingSize, false, i == 0});
    Theme::LockMark(*level);
  }

  // A gold frame that the controller moves into the chosen button, overhanging it by HighlightOffset.
  engine::GameObject* frame = Theme::Element("HighlightState", ui, Layout::Fill());
  constexpr float kEdge = 4.0f;
  // Each strip has its two anchors on the same edge of the frame, so its thickness comes from the
  // offsets alone and stays at kEdge whatever size the frame takes. The offsets point inwards:
  // Bottom grows up by 4, Top grows down by 4.
  const struct {
    const char* name;
    vec2 from, to, offsetMin, offsetMax;
  } edges[] = {
      {"Bottom", vec2(0.0f), vec2(1.0f, 0.0f), vec2(0.0f), vec2(0.0f, kEdge)},
      {"Top", vec2(0.0f, 1.0f), vec2(1.0f), vec2(0.0f, -kEdge), vec2(0.0f)},
      {"Left", vec2(0.0f), vec2(0.0f, 1.0f), vec2(0.0f), vec2(kEdge, 0.0f)},
      {"Right", vec2(1.0f, 0.0f), vec2(1.0f), vec2(-kEdge, 0.0f), vec2(0.0f)},
  };
  for (const auto& e : edges) {
    engine::Image* edge = engine::ui_builder::Box(e.name, frame->transform(), e.from, e.to, Theme::kAccent);
    // The frame lies over the chosen button, so its strips must not catch the pointer in the
    // button's place.
    edge->raycastTarget = false;
    static_cast<engine::RectTransform*>(edge->transform())->SetOffsets(e.offsetMin, e.offsetMax);
  }
  selection->HighlightState = frame;

  engine::GameObject* info =
      Theme::Panel("InfoPanel", ui, Layout({{0.1f, 0.17f}, {0.66f, 0.4f}}, {{0.04f, 0.29f}, {0.96f, 0.46f}}));
  selection->InfoPanel = info;
  selection->InfoText =
      Theme::Caption("InfoText", info->transform(), {vec2(0.04f, 0.08f), vec2(0.96f, 0.92f)}, "", Theme::kBodySize + 1);

  // The lambda copies the controller pointer instead of referring to the local variable, because
  // it runs after this function has returned.
  Theme::Button("BackButton", "Back", ui, Layout({{0.03f, 0.87f}, {0.16f, 0.95f}}, {{0.03f, 0.925f}, {0.25f, 0.97f}}),
                selection, [selection] { selection->BackButton(); },
                {Theme::Style::Secondary, Theme::kButtonSize, true});
  // Sits to the right of the info panel in landscape (0.7 against its edge at 0.66) and below it
  // in portrait (0.235 against 0.29).
  Theme::Button("NextButton", "Play", ui, Layout({{0.7f, 0.2f}, {0.9f, 0.37f}}, {{0.2f, 0.15f}, {0.8f, 0.235f}}),
                selection, [selection] { selection->NextButton(); }, {Theme::Style::Primary, 30});
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

/*
 * Builds the hero selection screen and the heroes it offers. A table of plans is turned into flat
 * figures and PlayerAttributes records, which go to the controller in table order. The controls
 * are then laid out around the stage, and those the controller has to update are stored in its
 * SelectionUI. The attribute names, each hero's values and the fill bars are matched by position
 * alone, so their orders must change together.
 */
#include "engine/resources.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/store_manager.h"
#include "menus/theme.h"

namespace LumoraInteractive::Forgeline::MenuScenes {
namespace {

// The attribute bars, in the order of every hero's Attributes.
constexpr const char* kAttributes[] = {"Strength", "Speed", "Flight", "Stamina"};

// One row of the hero table: what the player reads, how the hero is unlocked, and the colours of
// the figure. The attributes need one value for each name in kAttributes, in that order.
struct HeroPlan {
  const char* name;
  const char* hint;
  std::vector<std::int32_t> attributes;
  ItemPurchaseTypes purchase;
  std::int32_t price;
  std::int32_t level;
  glm::vec4 suit, cape, emblem;
};

// Adds one coloured piece of a figure, with its corners given as fractions of the parent. Pieces
// ignore the pointer, since they are only decoration.
engine::Image* Part(const char* name, engine::Transform* parent, glm::vec2 from, glm::vec2 to, glm::vec4 colour,
                    bool round = false) {
  engine::Image* part = engine::ui_builder::Box(name, parent, from, to, colour);
  part->raycastTarget = false;
  if (round) part->sprite = Theme::DiscSprite();
  return part;
}

// The hero as the selection screen shows them: a flat figure in the hero's colours, filling the
// stage. Made of plain UI rectangles and discs, so it needs no art of its own.
engine::GameObject* HeroFigure(const HeroPlan& plan, engine::Transform* parent) {
  using glm::vec2;
  engine::GameObject* hero = engine::ui_builder::Element(plan.name, parent, vec2(0.0f), vec2(1.0f));
  engine::Transform* h = hero->transform();
  const glm::vec4 skin(0.93f, 0.76f, 0.62f, 1.0f);
  // The suit at 55 percent brightness, for legs and mask, so a plan needs no fourth colour. Nova's
  // blue of 0.92 becomes 0.506; alpha is set to 1 rather than scaled.
  const glm::vec4 dark(plan.suit.r * 0.55f, plan.suit.g * 0.55f, plan.suit.b * 0.55f, 1.0f);
  // Pieces are made from back to front and overlap on purpose: the cape comes before the body, the
  // belt and emblem after it, and the mask after the head. Reordering these calls changes what
  // covers what.
  Part("Glow", h, vec2(0.18f, 0.02f), vec2(0.82f, 0.1f), glm::vec4(0.0f, 0.0f, 0.0f, 0.35f), true);
  Part("Cape", h, vec2(0.3f, 0.12f), vec2(0.7f, 0.72f), plan.cape);
  Part("LegLeft", h, vec2(0.38f, 0.06f), vec2(0.48f, 0.4f), dark);
  Part("LegRight", h, vec2(0.52f, 0.06f), vec2(0.62f, 0.4f), dark);
  Part("ArmLeft", h, vec2(0.27f, 0.36f), vec2(0.35f, 0.68f), plan.suit);
  Part("ArmRight", h, vec2(0.65f, 0.36f), vec2(0.73f, 0.68f), plan.suit);
  Part("Body", h, vec2(0.35f, 0.38f), vec2(0.65f, 0.72f), plan.suit);
  Part("Belt", h, vec2(0.35f, 0.38f), vec2(0.65f, 0.43f), plan.emblem);
  Part("Emblem", h, vec2(0.44f, 0.52f), vec2(0.56f, 0.64f), plan.emblem, true);
  Part("Head", h, vec2(0.41f, 0.72f), vec2(0.59f, 0.9f), skin, true);
  Part("Mask", h, vec2(0.41f, 0.79f), vec2(0.59f, 0.84f), dark);
  return hero;
}

}  // namespace

// Every call makes a new set of figures under the parent, so calling it twice for one stage would
// stack duplicates there.
std::vector<PlayerAttributes> DefaultHeroes(engine::Transform* parent) {
  // The price matters for the hero sold as a virtual item and the level for the level-based one;
  // the other plans leave these at 0. Nova has no purchase type and therefore an empty hint.
  const HeroPlan plans[] = {
      {"Nova",
       "",
       {60, 70, 40, 65},
       ItemPurchaseTypes::None,
       0,
       0,
       {0.16f, 0.42f, 0.92f, 1.0f},
       {0.85f, 0.15f, 0.2f, 1.0f},
       {1.0f, 0.8f, 0.2f, 1.0f}},
      {"Titan",
       "Reach level 3 to unlock Titan.",
       {95, 45, 60, 90},
       ItemPurchaseTypes::LevelBased,
       0,
       3,
       {0.25f, 0.55f, 0.3f, 1.0f},
       {0.3f, 0.3f, 0.36f, 1.0f},
       {0.9f, 0.9f, 0.95f, 1.0f}},
      {"Volt",
       "Unlock Volt for 500 coins.",
       {70, 95, 85, 60},
       ItemPurchaseTypes::VirtualItem,
       500,
       0,
       {0.98f, 0.78f, 0.1f, 1.0f},
       {0.45f, 0.2f, 0.7f, 1.0f},
       {0.2f, 0.85f, 1.0f, 1.0f}},
  };
  std::vector<PlayerAttributes> heroes;
  for (const HeroPlan& plan : plans) {
    PlayerAttributes hero;
    hero.PlayerName = plan.name;
    hero.PlayerObject = HeroFigure(plan, parent);
    hero.PlayerInfo = plan.hint;
    hero.Attributes = plan.attributes;
    hero.PurchaseType = plan.purchase;
    hero.VirtualItemPrice = plan.price;
    hero.LevelRequired = plan.level;
    // The record is moved because it is finished with here, which spares copying its strings and
    // attribute list.
    heroes.push_back(std::move(hero));
  }
  return heroes;
}

PlayerSelectionScene BuildPlayerSelectionScene(bool withStore) {
  using glm::vec2;
  using Theme::ButtonSpec;
  using Theme::Layout;
  using Theme::Style;
  PlayerSelectionScene scene;
  engine::GameObject* root = Theme::Screen("PlayerSelectionUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* selection = engine::GameObject::Create("FGL_PlayerSelection")->AddComponent<FGL_PlayerSelection>();
  scene.controller = selection;
  selection->PreviousScene = Scenes::LevelSelection;
  selection->NextScene = Scenes::GamePlay;
  selection->EnableLoadingScreen = true;

  // The stage on the left (the top in portrait); the heroes stand on it, one shown at a time.
  engine::GameObject* stage =
      Theme::Element("Heroes", ui, Layout({{0.16f, 0.16f}, {0.4f, 0.7f}}, {{0.3f, 0.51f}, {0.7f, 0.74f}}));
  selection->Players = DefaultHeroes(stage->transform());
  // Keeps the figures in the same order as Players, so an index means the same hero in both lists.
  for (const PlayerAttributes& hero : selection->Players) scene.heroes.push_back(hero.PlayerObject);

  // A reference, not a copy: the assignments through it below must reach the controller's own
  // fields.
  Selection_UI& sui = selection->SelectionUI;
  // Turns a member function into a click action that holds the controller pointer by value. It
  // fits only non-static operations without arguments, which is why the static OpenStore gets its
  // own lambda further down.
  const auto bind = [selection](void (FGL_PlayerSelection::*op)()) { return [selection, op] { (selection->*op)(); }; };

  Theme::Title("Title", ui, Layout({{0.25f, 0.86f}, {0.75f, 0.96f}}, {{0.04f, 0.85f}, {0.96f, 0.91f}}),
               "Choose Your Hero", Theme::kHeadingSize + 6);
  // The name, the stage and the two arrows share a centre line, x = 0.28 in landscape and 0.5 in
  // portrait, so they should be moved together.
  sui.PlayerName =
      Theme::Caption("PlayerName", ui, Layout({{0.1f, 0.71f}, {0.46f, 0.8f}}, {{0.2f, 0.745f}, {0.8f, 0.79f}}), "",
                     Theme::kHeadingSize);

  engine::GameObject* coins =
      Theme::Panel("Coins", ui, Layout({{0.69f, 0.87f}, {0.85f, 0.95f}}, {{0.04f, 0.80f}, {0.36f, 0.84f}}));
  Theme::Coin("CoinIcon", coins->transform(), vec2(0.15f, 0.5f), 36.0f);
  sui.CoinsAmount = Theme::Caption("CoinsAmount", coins->transform(), {vec2(0.3f, 0.05f), vec2(0.95f, 0.95f)}, "0",
                                   Theme::kButtonSize, Theme::kAccent, engine::TextAnchor::MiddleLeft);

  engine::GameObject* bars =
      Theme::Panel("Attributes", ui, Layout({{0.56f, 0.49f}, {0.96f, 0.82f}}, {{0.04f, 0.33f}, {0.96f, 0.5f}}));
  const float rows = static_cast<float>(std::size(kAttributes));
  for (std::size_t i = 0; i < std::size(kAttributes); ++i) {
    // The rows share 0.88 of the panel's height, leaving 0.06 free above and below. With four rows
    // each is 0.22 high: for i = 1 the top is 0.72 and the bottom 0.50, and the bar, inset by
    // 0.055 at both ends, runs from 0.555 to 0.665.
    const float top = 0.94f - 0.88f * static_cast<float>(i) / rows;
    const float bottom = top - 0.88f / rows;
    Theme::Caption(std::string(kAttributes[i]) + " Label", bars->transform(), {vec2(0.05f, bottom), vec2(0.33f, top)},
                   kAttributes[i], Theme::kBodySize, Theme::kInkSoft, engine::TextAnchor::MiddleLeft);
    // Appended in the order of kAttributes, so bar n belongs to value n of a hero's Attributes.
    sui.AtrributeFillBars.emplace_back(
        Theme::FillBar(kAttributes[i], bars->transform(), {vec2(0.36f, bottom + 0.055f), vec2(0.94f, top - 0.055f)}));
  }

  sui.PreviousPlayer =
      Theme::Button("SelectPrevious", "<", ui, Layout({{0.03f, 0.38f}, {0.09f, 0.5f}}, {{0.05f, 0.59f}, {0.2f, 0.66f}}),
                    selection, bind(&FGL_PlayerSelection::SelectPrevious), {Style::Secondary, Theme::kHeadingSize});
  sui.NextPlayer =
      Theme::Button("SelectNext", ">", ui, Layout({{0.47f, 0.38f}, {0.53f, 0.5f}}, {{0.8f, 0.59f}, {0.95f, 0.66f}}),
                    selection, bind(&FGL_PlayerSelection::SelectNext), {Style::Secondary, Theme::kHeadingSize});

  // The hint and, for a hero sold for coins, the purchase: shown for a locked hero only.
  engine::GameObject* hint =
      Theme::Panel("PlayerInfoObject", ui, Layout({{0.56f, 0.3f}, {0.96f, 0.46f}}, {{0.04f, 0.225f}, {0.96f, 0.315f}}));
  sui.PlayerInfoObject = hint;
  sui.PlayerInfoText =
      Theme::Caption("PlayerInfoText", hint->transform(), {vec2(0.04f, 0.1f), vec2(0.62f, 0.9f)}, "", Theme::kBodySize);
  // Built with no caption and no click action; only the rectangle and style are settled here.
  engine::Button* purchase = Theme::Button("PurchasePlayer", "", hint->transform(),
                                           {vec2(0.65f, 0.18f), vec2(0.96f, 0.82f)}, selection, {}, {Style::Accent});
  sui.PurchaseButton_Virtual = purchase;
  // The button's own caption doubles as the price label, so the controller can write the amount
  // without a separate text object.
  sui.PurchaseAmount_Virtual = purchase->gameObject()->GetComponentInChildren<engine::Text>(true);
  // The hint and the button inside it are switched off separately, so that showing the hint does
  // not bring up the button too. A hero unlocked by level, such as Titan, needs the words without
  // a purchase.
  hint->SetActive(false);
  purchase->gameObject()->SetActive(false);

  Theme::Button("BackButton", "Back", ui, Layout({{0.03f, 0.87f}, {0.16f, 0.95f}}, {{0.03f, 0.925f}, {0.25f, 0.97f}}),
                selection, bind(&FGL_PlayerSelection::BackButton), {Style::Secondary, Theme::kButtonSize, true});
  Theme::Button("OpenStore", "Store", ui, Layout({{0.56f, 0.16f}, {0.74f, 0.27f}}, {{0.04f, 0.14f}, {0.36f, 0.21f}}),
                selection, [] { FGL_PlayerSelection::OpenStore(); }, {Style::Accent});
  sui.PlayLevel =
      Theme::Button("NextButton", "Play", ui, Layout({{0.76f, 0.16f}, {0.96f, 0.27f}}, {{0.4f, 0.14f}, {0.96f, 0.21f}}),
                    selection, bind(&FGL_PlayerSelection::NextButton), {Style::Primary, 30, false, true});

  if (withStore) {
    // The prefab has to be registered before it can be instantiated by name. No parent is passed,
    // so the store is not placed under this screen's canvas.
    RegisterStorePrefab();
    engine::Resources::Instantiate(kStorePrefab);
  }
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

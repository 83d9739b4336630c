#include "engine/resources.h"
#include "menus/scenes/menu_scenes.h"
#include "menus/store_manager.h"

namespace LumoraInteractive::Forgeline::MenuScenes {
namespace {

// The attribute bars, in the order of every hero's Attributes.
constexpr const char* kAttributes[] = {"Strength", "Speed", "Flight", "Stamina"};

struct HeroPlan {
  const char* name;
  const char* hint;
  std::vector<std::int32_t> attributes;
  ItemPurchaseTypes purchase;
  std::int32_t price;
  std::int32_t level;
};

}  // namespace

std::vector<PlayerAttributes> DefaultHeroes(engine::Transform* parent) {
  const HeroPlan plans[] = {
      {"Nova", "", {60, 70, 40, 65}, ItemPurchaseTypes::None, 0, 0},
      {"Titan", "Reach level 3 to unlock Titan.", {95, 45, 60, 90}, ItemPurchaseTypes::LevelBased, 0, 3},
      {"Volt", "Unlock Volt for 500 coins.", {70, 95, 85, 60}, ItemPurchaseTypes::VirtualItem, 500, 0},
  };
  std::vector<PlayerAttributes> heroes;
  for (const HeroPlan& plan : plans) {
    PlayerAttributes hero;
    hero.PlayerName = plan.name;
    hero.PlayerObject = engine::GameObject::Create(plan.name, parent);
    hero.PlayerInfo = plan.hint;
    hero.Attributes = plan.attributes;
    hero.PurchaseType = plan.purchase;
    hero.VirtualItemPrice = plan.price;
    hero.LevelRequired = plan.level;
    heroes.push_back(std::move(hero));
  }
  return heroes;
}

PlayerSelectionScene BuildPlayerSelectionScene(bool withStore) {
  PlayerSelectionScene scene;
  engine::GameObject* root = Screen("PlayerSelectionUI");
  scene.root = root;
  engine::Transform* ui = root->transform();
  auto* selection = engine::GameObject::Create("FGL_PlayerSelection")->AddComponent<FGL_PlayerSelection>();
  scene.controller = selection;
  selection->PreviousScene = Scenes::LevelSelection;
  selection->NextScene = Scenes::GamePlay;
  selection->EnableLoadingScreen = true;

  engine::GameObject* stage = engine::GameObject::Create("Heroes");
  selection->Players = DefaultHeroes(stage->transform());
  for (const PlayerAttributes& hero : selection->Players) scene.heroes.push_back(hero.PlayerObject);

  Selection_UI& sui = selection->SelectionUI;
  const auto bind = [selection](void (FGL_PlayerSelection::*op)()) { return [selection, op] { (selection->*op)(); }; };

  Caption("Title", ui, glm::vec2(0.2f, 0.88f), glm::vec2(0.8f, 0.97f), "Choose Your Hero", 40);
  sui.PlayerName = Caption("PlayerName", ui, glm::vec2(0.3f, 0.76f), glm::vec2(0.7f, 0.86f), "", 36);

  engine::GameObject* coins = Panel("Coins", ui, glm::vec2(0.8f, 0.88f), glm::vec2(0.97f, 0.97f));
  sui.CoinsAmount = Caption("CoinsAmount", coins->transform(), glm::vec2(0.05f), glm::vec2(0.95f), "0");

  engine::GameObject* bars = Panel("Attributes", ui, glm::vec2(0.62f, 0.3f), glm::vec2(0.95f, 0.72f));
  const float rows = static_cast<float>(std::size(kAttributes));
  for (std::size_t i = 0; i < std::size(kAttributes); ++i) {
    const float top = 1.0f - static_cast<float>(i) / rows;
    const float bottom = top - 1.0f / rows;
    Caption(std::string(kAttributes[i]) + " Label", bars->transform(), glm::vec2(0.03f, bottom + 0.02f),
            glm::vec2(0.35f, top - 0.02f), kAttributes[i], 18);
    sui.AtrributeFillBars.emplace_back(
        FillBar(kAttributes[i], bars->transform(), glm::vec2(0.38f, bottom + 0.06f), glm::vec2(0.96f, top - 0.06f)));
  }

  sui.PreviousPlayer = ActionButton("SelectPrevious", "<", ui, glm::vec2(0.05f, 0.45f), glm::vec2(0.12f, 0.58f),
                                    selection, bind(&FGL_PlayerSelection::SelectPrevious));
  sui.NextPlayer = ActionButton("SelectNext", ">", ui, glm::vec2(0.48f, 0.45f), glm::vec2(0.55f, 0.58f), selection,
                                bind(&FGL_PlayerSelection::SelectNext));

  // The hint and, for a hero sold for coins, the purchase: shown for a locked hero only.
  engine::GameObject* hint = Panel("PlayerInfoObject", ui, glm::vec2(0.15f, 0.14f), glm::vec2(0.6f, 0.3f));
  sui.PlayerInfoObject = hint;
  sui.PlayerInfoText =
      Caption("PlayerInfoText", hint->transform(), glm::vec2(0.03f, 0.5f), glm::vec2(0.97f, 0.95f), "", 20);
  engine::Button* purchase = ActionButton("PurchasePlayer", "", hint->transform(), glm::vec2(0.3f, 0.06f),
                                          glm::vec2(0.7f, 0.45f), selection, {}, kAccent);
  sui.PurchaseButton_Virtual = purchase;
  sui.PurchaseAmount_Virtual = purchase->gameObject()->GetComponentInChildren<engine::Text>(true);
  hint->SetActive(false);
  purchase->gameObject()->SetActive(false);

  ActionButton("BackButton", "Back", ui, glm::vec2(0.03f, 0.03f), glm::vec2(0.2f, 0.12f), selection,
               bind(&FGL_PlayerSelection::BackButton));
  ActionButton("OpenStore", "Store", ui, glm::vec2(0.41f, 0.03f), glm::vec2(0.59f, 0.12f), selection,
               [] { FGL_PlayerSelection::OpenStore(); });
  sui.PlayLevel = ActionButton("NextButton", "Play", ui, glm::vec2(0.8f, 0.03f), glm::vec2(0.97f, 0.12f), selection,
                               bind(&FGL_PlayerSelection::NextButton));

  if (withStore) {
    RegisterStorePrefab();
    engine::Resources::Instantiate(kStorePrefab);
  }
  return scene;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

/*
 * Runs the coin store and builds the object tree it lives in. A click on a tile passes the item's
 * index to QueuePurchaseVirtualItem, which tests the balance and opens a prompt. The answer
 * arrives later through a callback, so the choice waits in tempID, tempIdentifer and tempCurrency
 * until ConfirmItemPurchase reads it. A confirmed purchase takes the coins, saves and refreshes
 * the label. The tree must have its panel and items in place before Awake, because InitializeStore
 * hides the panel and wires the tiles there.
 */
#include "menus/store_manager.h"

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "framework/game_manager.h"
#include "framework/persistent_instance.h"
#include "framework/save_system.h"
#include "menus/sfx_controller.h"
#include "menus/theme.h"
#include "platform/native/native_dialogs.h"
#include "project/fgl_settings.h"

namespace LumoraInteractive::Forgeline {
namespace {

engine::Ref<FGL_StoreManager> g_instance;

// The availability test comes first because Instance() may be null; without a controller the call
// is simply silent.
void PlayIfAvailable(SoundType sound) {
  if (GameManager::IsSFXControllerAvailable()) FGL_SFXController::Instance()->PlaySingleSFX(sound);
}

template <class T>
T* ChildComponent(engine::Button* button, const char* child) {
  // Gives null when either the child or the component is absent, so a tile may leave out any of
  // its parts.
  engine::Transform* t = button->transform()->Find(child);
  return t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

FGL_StoreManager* FGL_StoreManager::Instance() { return g_instance.get(); }

void FGL_StoreManager::Awake() {
  // A store that loses the claim must stop here, before it wires listeners or schedules work on an
  // object about to go.
  if (!ClaimPersistentInstance(g_instance, this, "menus.FGL_StoreManager")) return;
  InitializeStore();
  // UpdateCoins leaves the label alone while there is no save data, so this call two seconds on
  // fills in the balance if the data has arrived by then.
  Invoke(&FGL_StoreManager::UpdateCoins, 2.0f);
}

void FGL_StoreManager::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

void FGL_StoreManager::InitializeStore() {
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(false);
  for (std::size_t i = 0; i < VirtualItems.size(); ++i) {
    const VirtualItem& item = VirtualItems[i];
    engine::Button* button = item.ItemButton.get();
    if (button == nullptr) {
      engine::Log::Warning("Store item \"" + item.Name + "\" has no button and cannot be bought.");
      // The skipped item keeps its place in the list, so the ids of the items after it still match
      // their positions.
      continue;
    }
    if (auto* name = ChildComponent<engine::Text>(button, "Name")) name->text = item.Name;
    if (auto* price = ChildComponent<engine::Text>(button, "Price")) price->text = std::to_string(item.Price);
    if (auto* icon = ChildComponent<engine::Image>(button, "Icon")) icon->sprite = item.Icon;
    // The listener holds its own copy of the index. VirtualItems must keep its order from here on,
    // or a tile would buy a different item.
    const int id = static_cast<int>(i);
    button->onClick.AddListener([this, id] { QueuePurchaseVirtualItem(id); }, this);
  }
}

void FGL_StoreManager::OpenStore(bool StopTime) {
  // Coins may have changed in play since the label was last written.
  UpdateCoins();
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(true);
  ButtonPressed();
  if (StopTime) engine::Time::timeScale = FGLSettings::GetPauseTimeScale();
}

void FGL_StoreManager::CloseStore() {
  UpdateCoins();
  if (engine::GameObject* panel = StorePanel.get()) panel->SetActive(false);
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ButtonPressed();
}

bool FGL_StoreManager::CurrencyCheck(int amount, CurrencyTypes currency) const {
  // The order matters: the save data is tested before it is read. An exact balance is enough, so
  // 50 coins pass for a price of 50 and 49 do not.
  return currency == CurrencyTypes::Coins && SaveData::Instance && SaveData::Instance->Coins >= amount;
}

void FGL_StoreManager::QueuePurchaseVirtualItem(int id) {
  // With four items, ids 0 to 3 pass. The negative test comes before the cast, which would turn -1
  // into a huge number.
  if (id < 0 || static_cast<std::size_t>(id) >= VirtualItems.size()) {
    engine::Log::Error("Store: there is no item " + std::to_string(id) + " to buy.");
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<std::size_t>(id)];
  if (!CurrencyCheck(item.Price, item.Currency)) {
    platform::native::ShowAlert("Purchase Failed", " You don't have enough " + ToString(item.Currency) + ".", {"Ok"});
    return;
  }
  // Set only once the balance test has passed, so a refused choice leaves the pending one as it
  // was.
  tempID = id;
  ShowItemPurchasePrompt(item.Name, std::to_string(item.Price), item.Identifier, item.Currency);
}

void FGL_StoreManager::ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice,
                                              const std::string& identifier, CurrencyTypes currency) {
  // The pending values are stored before the alert opens, since its callback takes no item and
  // relies on them.
  tempIdentifer = identifier;
  tempCurrency = currency;
  platform::native::ShowAlert(
      "Confirm your purchase", "Do you want to buy " + itemName + " for " + itemPrice + " " + ToString(currency) + "?",
      {"Purchase", "Cancel"}, [this](const std::string& label) { ConfirmItemPurchase(label); }, this);
}

void FGL_StoreManager::ConfirmItemPurchase(const std::string& _buttonPressed) {
  // These labels must match the ones given to ShowAlert in ShowItemPurchasePrompt; renaming a
  // button in one place alone would make its press do nothing.
  if (_buttonPressed == "Purchase") {
    PurchaseVirtualItem();
  } else if (_buttonPressed == "Cancel") {
    tempID = 0;
    // The empty identifier is what marks that nothing is pending. tempID cannot do so, because 0
    // is also the first item's id.
    tempIdentifer.reset();
  }
}

void FGL_StoreManager::PurchaseVirtualItem() {
  if (!tempIdentifer) return;
  // The prompt is answered some time after the item was queued, so the index and the save data are
  // tested again before use.
  if (tempID < 0 || static_cast<std::size_t>(tempID) >= VirtualItems.size() || !SaveData::Instance) {
    engine::Log::Error("Store: the item awaiting confirmation is gone; nothing was bought.");
    return;
  }
  const VirtualItem& item = VirtualItems[static_cast<std::size_t>(tempID)];
  // Taken before SaveProgress, so that the file holds the new balance: 500 coins less a Health
  // Pack at 120 leaves 380.
  if (tempCurrency == CurrencyTypes::Coins) SaveData::Instance->Coins -= item.Price;
  if (*tempIdentifer == "onehundred_bullets") engine::Log::Info("One Hundred Bullets");
  PlayIfAvailable(SoundType::VirtualItemPurchased);
  FGL_SaveSystem::SaveProgress();
  platform::native::ShowAlert("Item Purchased", item.Name + " Added to Your Inventory !", {"Ok"});
  UpdateCoins();
}

void FGL_StoreManager::UpdateCoins() {
  engine::Text* label = Coins.get();
  if (label != nullptr && SaveData::Instance) label->text = std::to_string(SaveData::Instance->Coins);
}

void FGL_StoreManager::ButtonPressed() { PlayIfAvailable(SoundType::ButtonPressed); }

}  // namespace LumoraInteractive::Forgeline

// ---- The store's prefab ------------------------------------------------------------------------------

namespace LumoraInteractive::Forgeline {
namespace {

using glm::vec2;
using glm::vec4;

// Above the menus, below the native dialogues that ask for confirmation.
constexpr int kStoreSortingOrder = 30000;

// A tile: the item's name over a coin, its price under it; the whole tile is the button.
engine::Button* ItemButton(const VirtualItem& item, engine::Transform* parent, vec2 from, vec2 to) {
  // The tile is named after the item's identifier, so it can be found by a path that does not
  // depend on its caption.
  engine::Image* box = engine::ui_builder::Box(item.Identifier, parent, from, to, Theme::kSecondary);
  Theme::Coin("Icon", box->transform(), vec2(0.5f, 0.55f), 72.0f);
  // Name and Price start empty; InitializeStore finds them by these child names and fills them in,
  // so the names must agree.
  Theme::Caption("Name", box->transform(), {vec2(0.05f, 0.78f), vec2(0.95f, 0.97f)}, "", Theme::kBodySize - 2);
  Theme::Caption("Price", box->transform(), {vec2(0.05f, 0.05f), vec2(0.95f, 0.32f)}, "", Theme::kButtonSize,
                 Theme::kAccent);
  auto* button = box->gameObject()->AddComponent<engine::Button>();
  button->targetGraphic = box;
  Theme::StyleStates(*button);
  return button;
}

}  // namespace

std::vector<VirtualItem> DefaultStoreItems() {
  return {
      {"100 Bullets", "A full load for every gun.", "onehundred_bullets", CurrencyTypes::Coins, 50, nullptr, {}},
      {"Health Pack", "Back to full health once in a level.", "health_pack", CurrencyTypes::Coins, 120, nullptr, {}},
      {"Armor Suit", "Takes half the damage for one level.", "armor_suit", CurrencyTypes::Coins, 300, nullptr, {}},
      {"Jet Boost", "Fly twice as fast for one level.", "jet_boost", CurrencyTypes::Coins, 450, nullptr, {}},
  };
}

namespace {

engine::GameObject* BuildStoreTree(std::vector<VirtualItem> items) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("FGL_StoreManager");
  root->AddComponent<engine::Canvas>()->sortingOrder = kStoreSortingOrder;
  // StorePanel and VirtualItems are set further down, so this function has to run inside a builder
  // that holds Awake back until the tree is returned.
  auto* store = root->AddComponent<FGL_StoreManager>();

  engine::GameObject* backdrop = Theme::Modal(
      "StorePanel", root->transform(), Theme::Layout({{0.1f, 0.15f}, {0.9f, 0.88f}}, {{0.04f, 0.2f}, {0.96f, 0.8f}}));
  // This is the full-screen scrim, not the inner panel, so hiding it hides the whole store.
  store->StorePanel = backdrop;
  engine::Transform* panel = backdrop->transform()->Find("Panel");
  Theme::Caption("Title", panel, {vec2(0.05f, 0.86f), vec2(0.6f, 0.97f)}, "Store", Theme::kHeadingSize, Theme::kAccent,
                 engine::TextAnchor::MiddleLeft);
  Theme::Caption("CoinsCaption", panel, {vec2(0.55f, 0.86f), vec2(0.78f, 0.97f)}, "Coins:", Theme::kBodySize,
                 Theme::kInkSoft, engine::TextAnchor::MiddleRight);
  store->Coins = Theme::Caption("Coins", panel, {vec2(0.8f, 0.86f), vec2(0.95f, 0.97f)}, "0", Theme::kButtonSize,
                                Theme::kAccent, engine::TextAnchor::MiddleLeft);

  // Up to four items a row (two in portrait), rows top down.
  const std::size_t kPerRow = Theme::Portrait() ? 2 : 4;
  // Rounds up: five items at four a row give (5 + 3) / 4 = 2 rows.
  const std::size_t rows = (items.size() + kPerRow - 1) / kPerRow;
  // The rows share the band from 0.82 down to 0.20, so two rows get 0.31 each. An empty list must
  // not divide by zero.
  const float rowHeight = rows > 0 ? 0.62f / static_cast<float>(rows) : 0.0f;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const float col = static_cast<float>(i % kPerRow);
    const std::size_t rowIndex = i / kPerRow;
    const float row = static_cast<float>(rowIndex);
    const float width = 0.9f / static_cast<float>(kPerRow);
    // Heights count upwards, so later rows subtract more. Item 2 at two a row is column 0, row 1,
    // with width 0.45 and row height 0.31: its tile runs from (0.06, 0.21) to (0.49, 0.50), the
    // 0.01 on each side being the gap.
    const vec2 from(0.05f + col * width + 0.01f, 0.82f - (row + 1.0f) * rowHeight + 0.01f);
    const vec2 to(0.05f + (col + 1.0f) * width - 0.01f, 0.82f - row * rowHeight - 0.01f);
    engine::Button* tile = ItemButton(items[i], panel, from, to);
    tile->defaultFocus = i == 0;
    // Recorded before the list is moved into the store, because InitializeStore wires only items
    // that have a button.
    items[i].ItemButton = tile;
  }
  store->VirtualItems = std::move(items);

  engine::Button* close = Theme::Button("CloseStore", "Close", panel, {vec2(0.36f, 0.04f), vec2(0.64f, 0.16f)}, nullptr,
                                        {}, {Theme::Style::Danger, Theme::kButtonSize, true});
  close->onClick.AddListener(store, &FGL_StoreManager::CloseStore);
  return root;
}

}  // namespace

// Built in one go, so the store wakes with its items and panel wired.
engine::GameObject* BuildStore(std::vector<VirtualItem> items) {
  // The builder moves the items out when it runs, so it serves for one run only.
  return engine::Instantiate([&items](engine::Transform*) { return BuildStoreTree(std::move(items)); });
}

void RegisterStorePrefab() {
  if (engine::Resources::HasPrefab(kStorePrefab)) return;
  // The list is made inside the builder, so each instance gets fresh items with buttons of its
  // own.
  engine::Resources::RegisterPrefab(kStorePrefab,
                                    [](engine::Transform*) { return BuildStoreTree(DefaultStoreItems()); });
}

}  // namespace LumoraInteractive::Forgeline

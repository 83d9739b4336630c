#pragma once
// FGL_StoreManager: the persistent coin store the menus open as an overlay. The player buys virtual
// items with coins earned in play: the balance is tested when an item is chosen, a two-button native
// alert asks for confirmation, and "Purchase" takes the coins, saves and confirms. The store keeps no
// inventory: what an item does is keyed by its Identifier elsewhere in the game.
//
// Creation rule: the first store wins and persists across scene loads; a later one destroys its
// object at creation. The game's store comes from the prefab "LumoraInteractive/Forgeline/Store"
// (see store_panel.h).
//
// Purchase flow: idle → QueuePurchaseVirtualItem(id) (balance test) → prompting → "Cancel" back to
// idle, or "Purchase" → PurchaseVirtualItem. The pending item is not cleared after a purchase.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/image/sprite.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "framework/framework_enums.h"

namespace LumoraInteractive::Forgeline {

struct VirtualItem {
  std::string Name;         // on the item's button and in the dialogues
  std::string Description;  // carried with the item; the store does not show it
  std::string Identifier;   // the item's key for the game
  CurrencyTypes Currency = CurrencyTypes::Coins;
  std::int32_t Price = 0;
  std::shared_ptr<engine::Sprite> Icon;
  engine::Ref<engine::Button> ItemButton;  // children "Name" (text), "Price" (text), "Icon" (image)
};

class FGL_StoreManager : public engine::Component {
 public:
  // The live store, or null.
  [[nodiscard]] static FGL_StoreManager* Instance();

  std::vector<VirtualItem> VirtualItems;  // display order; an item's index is its id
  engine::Ref<engine::GameObject> StorePanel;
  engine::Ref<engine::Text> Coins;           // the balance shown in the store
  std::int32_t tempID = 0;                   // the item awaiting confirmation
  std::optional<std::string> tempIdentifer;  // its identifier; empty when none awaits
  CurrencyTypes tempCurrency = CurrencyTypes::Coins;

  void Awake() override;
  void OnDestroy() override;

  // Shows the store; with `StopTime` the game runs at the pause time scale while it is open.
  void OpenStore(bool StopTime);
  // Hides the store and puts the default time scale back (also when it was opened without stopping time).
  void CloseStore();
  void QueuePurchaseVirtualItem(int id);
  // True exactly when `currency` is Coins and the saved balance is at least `amount`.
  [[nodiscard]] bool CurrencyCheck(int amount, CurrencyTypes currency) const;
  void ShowItemPurchasePrompt(const std::string& itemName, const std::string& itemPrice, const std::string& identifier,
                              CurrencyTypes currency);
  // Completion of the confirmation dialogue: the pressed button's label.
  void ConfirmItemPurchase(const std::string& _buttonPressed);
  void PurchaseVirtualItem();
  void UpdateCoins();
  void ButtonPressed();
  void InitializeStore();
};

}  // namespace LumoraInteractive::Forgeline

namespace LumoraInteractive::Forgeline {

inline constexpr const char* kStorePrefab = "LumoraInteractive/Forgeline/Store";

// The game's items, in display order.
[[nodiscard]] std::vector<VirtualItem> DefaultStoreItems();
// Builds a store object (a root: it persists) with one button per item: a full-screen panel, hidden
// until opened, with the balance, the item buttons and "CloseStore". Returns the root.
engine::GameObject* BuildStore(std::vector<VirtualItem> items);
// Registers kStorePrefab (the default items) once per process.
void RegisterStorePrefab();

}  // namespace LumoraInteractive::Forgeline

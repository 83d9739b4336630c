/*
 * Lets the player browse characters, buy locked ones with coins and carry the choice into the next
 * scene. The session's initialisation event leads to the set-up, which brings the saved unlock
 * list into line with the character list and then draws the first view. Browsing and buying both
 * change state and then call GetPlayerInfo, which rebuilds the view from the current index, the
 * character data and the save data. Next and Back share one latch, so whichever is pressed first
 * decides the transition.
 */
#include "menus/player_selection.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "mediation/ads_manager.h"
#include "menus/scenes/menu_flow.h"
#include "menus/store_manager.h"
#include "platform/native/native_dialogs.h"
#include "project/fgl_settings.h"

namespace LumoraInteractive::Forgeline {
namespace {

using MenuFlow::SetShown;
using MenuFlow::SetText;

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
  if (engine::Button* b = button.get()) b->interactable = interactable;
}

// Returns null without save data or for an index outside the saved list. The pointer goes into the
// vector, so it must not be kept across anything that adds entries.
PlayerData* SavedEntry(int index) {
  if (!SaveData::Instance || index < 0) return nullptr;
  std::vector<PlayerData>& players = SaveData::Instance->PlayersData;
  return index < static_cast<int>(players.size()) ? &players[static_cast<std::size_t>(index)] : nullptr;
}

}  // namespace

void FGL_PlayerSelection::Awake() {
  GameManager& session = GameManager::Instance();
  // Subscribed before InitializeGame, so that an event raised during that call is not missed.
  session.OnGameInitialized.Subscribe(this, &FGL_PlayerSelection::InitializeController);
  session.InitializeGame();
  InitializeAds();
}

void FGL_PlayerSelection::Start() {
  MenuFlow::PlayMenusMusic();
  Coinwell::AdsManager::SceneLoadEvent(ToString(CurrentScene));
}

void FGL_PlayerSelection::LateUpdate() {
  // Compares with the last balance drawn, so the text is rebuilt only when the coins have changed.
  if (SaveData::Instance && SaveData::Instance->Coins != shownCoins_) UpdateCoinsAmount();
}

void FGL_PlayerSelection::InitializeController() {
  GameManager::Instance().OnGameInitialized.Unsubscribe(this, &FGL_PlayerSelection::InitializeController);
  // Start reports this value and NextButton records it as the session's start scene, so both
  // depend on this assignment having run.
  CurrentScene = Scenes::PlayerSelection;
  UpdateCoinsAmount();
  // Must precede GetPlayerInfo, which looks up unlock states in the list that this call creates or
  // extends.
  InitializePlayers();
  GetPlayerInfo();
}

void FGL_PlayerSelection::InitializeAds() { MenuFlow::ShowPlacementAd(Shared::PlacementNames::PlayerSelection); }

void FGL_PlayerSelection::InitializePlayers() {
  const int count = static_cast<int>(Players.size());
  FGLSettings::SetTotalPlayers(count);
  if (count == 0) engine::Log::Error("No Players have been assigned in the inspector !");
  if (!SaveData::Instance) return;
  std::vector<PlayerData>& saved = SaveData::Instance->PlayersData;
  // A new list unlocks only the first character: four characters give true, false, false, false.
  // An existing list only grows: three entries and five characters add two locked ones. Entries
  // are matched by index, so new characters belong at the end of Players; reordering would move
  // unlocks to other characters.
  if (saved.empty()) {
    for (int i = 0; i < count; ++i) saved.emplace_back(i == 0);
  } else {
    // Entries of characters a later build dropped stay, so that their unlocks survive its return.
    while (static_cast<int>(saved.size()) < count) saved.emplace_back(false);
  }
  FGL_SaveSystem::SaveProgress();
}

// Null when the index lies outside the list, which includes an empty list; callers must check.
const PlayerAttributes* FGL_PlayerSelection::Shown() const {
  if (currentPlayer < 0 || currentPlayer >= static_cast<int>(Players.size())) return nullptr;
  return &Players[static_cast<std::size_t>(currentPlayer)];
}

bool FGL_PlayerSelection::IsPlayerUnlocked() const {
  const PlayerAttributes* player = Shown();
  if (player == nullptr) return false;
  // Level-based characters are judged from the current level and ignore the saved flag: with
  // LevelRequired 5, level 4 is locked and level 5 is unlocked. Types without their own case, coin
  // purchases among them, depend on the saved flag, and a missing entry counts as locked.
  switch (player->PurchaseType) {
    case ItemPurchaseTypes::None:
      return true;
    case ItemPurchaseTypes::LevelBased:
      return SaveData::Instance && SaveData::Instance->Level >= player->LevelRequired;
    default: {
      const PlayerData* entry = SavedEntry(currentPlayer);
      return entry != nullptr && entry->isUnlocked;
    }
  }
}

void FGL_PlayerSelection::GetPlayerInfo() {
  for (int i = 0; i < static_cast<int>(Players.size()); ++i) {
    SetShown(Players[static_cast<std::size_t>(i)].PlayerObject, i == currentPlayer);
  }
  const PlayerAttributes* player = Shown();
  Selection_UI& ui = SelectionUI;
  if (player != nullptr) {
    SetText(ui.PlayerName, player->PlayerName);
    // Bars and attributes are paired by index, so they are filled only when the counts match;
    // otherwise the bars keep their previous values and an error is logged.
    if (ui.AtrributeFillBars.size() == player->Attributes.size()) {
      for (std::size_t i = 0; i < ui.AtrributeFillBars.size(); ++i) {
        if (engine::Image* bar = ui.AtrributeFillBars[i].get()) {
          // Attributes are on a scale of 0 to 100 and the fill runs from 0 to 1, so 75 becomes
          // 0.75.
          bar->SetFillAmount(static_cast<float>(player->Attributes[i]) / 100.0f);
        }
      }
    } else {
      engine::Log::Error("Quanitity of UI attribute fillbars and Player # " + std::to_string(currentPlayer + 1) +
                         " atrributes do not match !");
    }
  }
  // Hidden first on each refresh and shown again only in the branch for a locked character sold
  // for coins, so no button is left over from the previous character.
  SetShown(ui.PurchaseButton_Virtual.get() != nullptr ? ui.PurchaseButton_Virtual->gameObject() : nullptr, false);
  // The hint belongs to a locked character only; an unlocked one must not keep the last one's.
  SetShown(ui.PlayerInfoObject, false);

  // With locking switched off, the play button's state is left untouched and no hint or purchase
  // is offered.
  if (FGLSettings::GetLockPlayers() && player != nullptr) {
    if (IsPlayerUnlocked()) {
      SetInteractable(ui.PlayLevel, true);
    } else {
      SetShown(ui.PlayerInfoObject, true);
      SetText(ui.PlayerInfoText, player->PlayerInfo);
      SetInteractable(ui.PlayLevel, false);
      if (player->PurchaseType == ItemPurchaseTypes::VirtualItem) {
        if (engine::Button* purchase = ui.PurchaseButton_Virtual.get()) {
          // This method runs on each selection change; without the removal, listeners would pile
          // up and one click would attempt several purchases.
          purchase->onClick.RemoveAllListeners();
          purchase->onClick.AddListener([this] { PurchasePlayer(ItemPurchaseTypes::VirtualItem); }, this);
          purchase->gameObject()->SetActive(true);
        }
        SetText(ui.PurchaseAmount_Virtual, std::to_string(player->VirtualItemPrice));
      }
    }
  }
  SetSelectionButtonsState();
}

void FGL_PlayerSelection::SetSelectionButtonsState() {
  // With three characters, index 0 disables Previous and index 2 disables Next. An empty list
  // disables both, since 0 is not less than -1.
  SetInteractable(SelectionUI.PreviousPlayer, currentPlayer > 0);
  SetInteractable(SelectionUI.NextPlayer, currentPlayer < static_cast<int>(Players.size()) - 1);
}

void FGL_PlayerSelection::SelectNext() {
  ButtonPressed();
  // The inner max keeps the upper bound at 0 for an empty list, because std::clamp requires that
  // it is not below the lower bound. With three characters, a step on from index 2 stays at 2.
  currentPlayer = std::clamp(currentPlayer + 1, 0, std::max(0, static_cast<int>(Players.size()) - 1));
  GetPlayerInfo();
}

void FGL_PlayerSelection::SelectPrevious() {
  ButtonPressed();
  currentPlayer = std::clamp(currentPlayer - 1, 0, std::max(0, static_cast<int>(Players.size()) - 1));
  GetPlayerInfo();
}

void FGL_PlayerSelection::PurchasePlayer(ItemPurchaseTypes purchaseType) {
  const PlayerAttributes* player = Shown();
  // The unlock state is not tested here; callers offer the purchase only for a locked character,
  // as GetPlayerInfo does.
  if (purchaseType != ItemPurchaseTypes::VirtualItem || player == nullptr || !SaveData::Instance) {
    engine::Log::Warning("Only a shown character sold for coins can be bought.");
    return;
  }
  const int price = player->VirtualItemPrice;
  // An exact balance is enough: 300 coins buy an item priced 300 and leave 0, while 299 bring up
  // the alert.
  if (SaveData::Instance->Coins < price) {
    platform::native::ShowAlert("Purchase Failed", " You need " + std::to_string(price) + " coins to buy this item.",
                                {"Ok"});
  } else {
    SaveData::Instance->Coins -= price;
    if (PlayerData* entry = SavedEntry(currentPlayer)) entry->isUnlocked = true;
    MenuFlow::PlaySound(SoundType::VirtualItemPurchased);
    platform::native::ShowAlert("Player Unlocked", " You have unlocked " + player->PlayerName + ".", {"Ok"});
  }
  FGL_SaveSystem::SaveProgress();
  UpdateCoinsAmount();
  // Redraws from the new state, so after a successful unlock the hint and purchase button
  // disappear and play is enabled.
  GetPlayerInfo();
}

void FGL_PlayerSelection::UpdateCoinsAmount() {
  if (!SaveData::Instance) return;
  shownCoins_ = SaveData::Instance->Coins;
  SetText(SelectionUI.CoinsAmount, std::to_string(shownCoins_));
}

void FGL_PlayerSelection::InitializeScene() { UpdateCoinsAmount(); }

void FGL_PlayerSelection::NextButton() {
  if (!StartLoadNextScene) {
    ButtonPressed();
    StartLoadNextScene = true;
    GameManager& session = GameManager::Instance();
    // Player ids start at 1 while the index starts at 0, so the first character is stored as 1.
    session.CurrentPlayer = currentPlayer + 1;
    session.SessionStartScene = CurrentScene;
    MenuFlow::HandOver(NextScene, EnableLoadingScreen);
  }
  if (SaveData::Instance) {
    SaveData::Instance->PlayerId = currentPlayer + 1;
    FGL_SaveSystem::SaveProgress();
  }
}

void FGL_PlayerSelection::BackButton() {
  // The latch is shared with NextButton, so Back does nothing once Play has begun a transition.
  if (StartLoadNextScene) return;
  ButtonPressed();
  StartLoadNextScene = true;
  LoadPreviousScene();
}

void FGL_PlayerSelection::LoadPreviousScene() {
  // Modes other than level mode return to the main menu. Going back fades directly to the scene
  // and does not consult EnableLoadingScreen.
  const bool levelMode = GameManager::Instance().CurrentGameMode == GameMode::LevelMode;
  MenuFlow::FadeTo(ToString(levelMode ? PreviousScene : Scenes::MainMenu));
}

void FGL_PlayerSelection::OpenStore() {
  if (FGL_StoreManager* store = FGL_StoreManager::Instance()) {
    store->OpenStore(false);
  } else {
    engine::Log::Warning("No coin store is loaded.");
  }
}

void FGL_PlayerSelection::ButtonPressed() { MenuFlow::ButtonPressed(); }

}  // namespace LumoraInteractive::Forgeline

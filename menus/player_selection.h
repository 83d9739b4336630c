#pragma once
// FGL_PlayerSelection: the controller of the "PlayerSelection" scene. The player browses the game's
// characters one at a time (every visit starts at the first), sees each one's name, model and
// attribute bars, unlocks a locked one with coins or by level progress, and plays with the shown one.
// The choice goes to the session (CurrentPlayer) and the save file (PlayerId); the unlock state of
// every character is the save file's PlayersData, created on the first visit and extended with
// locked entries when the game gains characters.
//
// While the project locks players, a locked character shows its unlock hint, cannot be played, and
// offers the coin purchase when it is sold for coins; moving on to an unlocked character hides the
// hint again. Play and Back each start at most one transition.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "framework/framework_enums.h"
#include "menus/selection_ui.h"

namespace LumoraInteractive::Forgeline {

class FGL_PlayerSelection : public engine::Component {
 public:
  Scenes PreviousScene = Scenes::SplashScreen;  // Back, in level mode
  Scenes NextScene = Scenes::SplashScreen;      // Play
  bool EnableLoadingScreen = false;
  Selection_UI SelectionUI;
  std::vector<PlayerAttributes> Players;  // index i is player id i + 1 and saved entry i
  std::int32_t currentPlayer = 0;         // index of the shown character
  bool StartLoadNextScene = false;
  Scenes CurrentScene = Scenes::SplashScreen;  // set to PlayerSelection at initialisation

  void Awake() override;  // initialisation and the screen's ad
  void Start() override;  // music and the scene report
  // The coin store overlay takes coins without telling this screen; the balance follows it.
  void LateUpdate() override;

  void NextButton();
  void BackButton();
  void SelectNext();
  void SelectPrevious();
  static void OpenStore();

  void InitializeController();
  void InitializeAds();
  void InitializePlayers();
  // Refreshes the screen for the shown character.
  void GetPlayerInfo();
  [[nodiscard]] bool IsPlayerUnlocked() const;
  void SetSelectionButtonsState();
  void PurchasePlayer(ItemPurchaseTypes purchaseType);
  void UpdateCoinsAmount();
  void InitializeScene();
  void LoadPreviousScene();
  static void ButtonPressed();

 private:
  [[nodiscard]] const PlayerAttributes* Shown() const;
  std::int32_t shownCoins_ = 0;
};

}  // namespace LumoraInteractive::Forgeline

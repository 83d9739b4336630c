// The player selection: the saved players list, locks by level and by coins, the coin purchase and
// its alerts, the hint panel, the attribute bars, and the hand-over forward or back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/save_system.h"
#include "menus/store_manager.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

namespace native = platform::native;

// Exercises the player selection screen through its buttons and checks the result in the widgets,
// the live save, the save file and the session. A test first sets progress, settings or a
// configurePlayers hook, then opens the scene, because the screen works out its list and locks as
// it starts. Presses then browse, buy or leave, and alerts raised by a purchase are answered
// through the native dialog. Heroes are indexed from 0 in the controller but stored from 1 in the
// session and the save.
class PlayerSelectionTest : public FlowTest {
 protected:
  FGL_PlayerSelection& Selection() const { return *players.controller; }
  Selection_UI& Ui() const { return players.controller->SelectionUI; }
  static std::vector<bool> Unlocked() {
    std::vector<bool> out;
    for (const PlayerData& p : SaveData::Instance->PlayersData) out.push_back(p.isUnlocked);
    return out;
  }
  // Visibility is read through the hierarchy, so an object that is itself active still counts as
  // hidden under an inactive parent.
  bool HintShown() const { return Ui().PlayerInfoObject->activeInHierarchy(); }
  bool PurchaseShown() const { return Ui().PurchaseButton_Virtual->gameObject()->activeInHierarchy(); }
  bool Playable() const { return Ui().PlayLevel->IsInteractable(); }
  // Opens the screen with this progress and shows hero `index` (0-based) by browsing to it.
  void OpenAt(int index, int level = 1, int coins = 0) {
    // LoadSave() runs first so that Save() on the next line refers to the loaded data; both values
    // are in place before the scene opens. A failed ASSERT in the loop leaves this helper only,
    // and the calling test carries on.
    LoadSave().Level = level;
    Save().Coins = coins;
    Open("PlayerSelection");
    for (int i = 0; i < index; ++i) ASSERT_TRUE(players.Press("SelectNext"));
  }
  // Null unless a test makes a controller; the purchase test does, to read which one-shot was
  // played.
  FGL_SFXController* audio = nullptr;
};

TEST_F(PlayerSelectionTest, FirstRunCreatesAndSavesThePlayersListWithOnlyTheFirstUnlocked) {
  Open("PlayerSelection");
  EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
  const std::string file = SaveFile();
  // Matches the raw text, so the order of the entries and the file's indentation are fixed here
  // too.
  EXPECT_NE(file.find("\"PlayersData\": [\n        {\n            \"isUnlocked\": true\n        },\n        {\n"
                      "            \"isUnlocked\": false"),
            std::string::npos)
      << file;
  EXPECT_EQ(FGLSettings::GetTotalPlayers(), 3);
  EXPECT_EQ(Selection().CurrentScene, Scenes::PlayerSelection);
  EXPECT_EQ(analytics->Names(), std::vector<std::string>{"scene PlayerSelection"});
  EXPECT_EQ(AdsShown("PlayerSelection"), 1u);
}

TEST_F(PlayerSelectionTest, ASavedListIsExtendedWithLockedEntriesAndNeverShortened) {
  struct Case {
    std::vector<bool> saved, after;
  };
  // With three heroes, two saved entries gain a locked third, while five saved entries all stay,
  // including the unlocked fourth that has no hero.
  const Case cases[] = {{{true, true}, {true, true, false}},
                        {{true, false, true, true, false}, {true, false, true, true, false}}};
  for (const Case& c : cases) {
    // Cleared so the list holds exactly this case's entries, whatever the load brought in.
    LoadSave().PlayersData.clear();
    for (const bool unlocked : c.saved) Save().PlayersData.emplace_back(unlocked);
    Open("PlayerSelection");
    EXPECT_EQ(Unlocked(), c.after);
    std::vector<bool> inFile;  // what reached the file
    const nlohmann::json file = nlohmann::json::parse(SaveFile());
    for (const auto& entry : file.at("PlayersData")) {
      inFile.push_back(entry.at("isUnlocked").get<bool>());
    }
    EXPECT_EQ(inFile, c.after);
  }
}

TEST_F(PlayerSelectionTest, BuyingWithExactlyThePriceLeavesNoCoinsAndOneCoinLessChangesNothing) {
  audio = MakeController();
  // Index 2 is the third hero, priced at 500, so 499 is the largest balance that must be refused.
  OpenAt(2, 1, 499);
  EXPECT_EQ(Ui().PlayerName->text, "Volt");
  EXPECT_TRUE(HintShown());
  EXPECT_TRUE(PurchaseShown());
  EXPECT_EQ(Ui().PurchaseAmount_Virtual->text, "500");
  EXPECT_EQ(Ui().PlayerInfoText->text, "Unlock Volt for 500 coins.");
  EXPECT_FALSE(Playable());

  ASSERT_TRUE(players.Press("PlayerInfoObject/PurchasePlayer"));
  EXPECT_EQ(OpenDialog().title, "Purchase Failed");
  EXPECT_EQ(OpenDialog().message, " You need 500 coins to buy this item.");
  EXPECT_EQ(OpenDialog().buttons, std::vector<std::string>{"Ok"});
  ASSERT_TRUE(native::AnswerOpenDialog("Ok"));
  // A refusal must leave the balance, the locks, the buttons and the file as they were.
  EXPECT_EQ(Save().Coins, 499);
  EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, false}));
  EXPECT_FALSE(Playable());
  EXPECT_TRUE(PurchaseShown());
  EXPECT_NE(SaveFile().find("\"Coins\": 499,"), std::string::npos);

  // The balance changes in the live save without reopening the screen, so the purchase has to read
  // it at the press: 500 - 500 leaves 0.
  Save().Coins = 500;
  ASSERT_TRUE(players.Press("PlayerInfoObject/PurchasePlayer"));
  EXPECT_EQ(OpenDialog().title, "Player Unlocked");
  EXPECT_EQ(OpenDialog().message, " You have unlocked Volt.");
  EXPECT_EQ(OneShot(audio), "VirtualItemPurchase");
  EXPECT_EQ(Save().Coins, 0);
  EXPECT_EQ(Ui().CoinsAmount->text, "0");
  // The third hero opens while the second stays locked; buying does not depend on the order of the
  // list.
  EXPECT_EQ(Unlocked(), (std::vector<bool>{true, false, true}));
  EXPECT_NE(SaveFile().find("\"Coins\": 0,"), std::string::npos);
  EXPECT_TRUE(Playable());
  EXPECT_FALSE(PurchaseShown());
  EXPECT_FALSE(HintShown());  // an unlocked hero shows no hint
}

TEST_F(PlayerSelectionTest, ALevelLockedHeroOpensAtItsLevelAndOffersNoPurchase) {
  struct Case {
    int level;
    bool unlocked;
  };
  // The hero needs level 3: 2 is just below, 3 is the boundary and 9 is well past it. The 10000
  // coins rule out a short balance as the reason for the missing purchase button.
  for (const Case c : {Case{2, false}, Case{3, true}, Case{9, true}}) {
    OpenAt(1, c.level, 10000);
    EXPECT_EQ(Ui().PlayerName->text, "Titan");
    EXPECT_EQ(Playable(), c.unlocked) << c.level;
    EXPECT_EQ(HintShown(), !c.unlocked) << c.level;
    EXPECT_FALSE(PurchaseShown());
    if (!c.unlocked) {
      EXPECT_EQ(Ui().PlayerInfoText->text, "Reach level 3 to unlock Titan.");
    }
  }
}

TEST_F(PlayerSelectionTest, MovingOnToAnUnlockedHeroHidesTheHintAgain) {
  // At level 1 with no coins the first hero is open and the second is locked, so one press each
  // way crosses the lock in both directions.
  OpenAt(0);
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(Playable());
  ASSERT_TRUE(players.Press("SelectNext"));
  EXPECT_TRUE(HintShown());
  EXPECT_FALSE(Playable());
  // The models must swap along with the text, leaving the previous hero hidden.
  EXPECT_TRUE(players.heroes[1]->activeSelf());
  EXPECT_FALSE(players.heroes[0]->activeSelf());
  ASSERT_TRUE(players.Press("SelectPrevious"));
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(Playable());
  EXPECT_EQ(Ui().PlayerName->text, "Nova");
  EXPECT_FALSE(Ui().PreviousPlayer->IsInteractable());
  EXPECT_TRUE(Ui().NextPlayer->IsInteractable());
}

TEST_F(PlayerSelectionTest, WithPlayersNotLockedEveryHeroIsPlayableWithoutHintOrPurchase) {
  // Set before the screen opens. The fixture installs fresh settings for each test, so the change
  // does not leak into the next one.
  FGLSettings::Instance().LockPlayers = false;
  OpenAt(0);
  for (int hero = 0; hero < 3; ++hero) {
    EXPECT_TRUE(Playable()) << hero;
    EXPECT_FALSE(HintShown()) << hero;
    EXPECT_FALSE(PurchaseShown()) << hero;
    // Next is disabled on the last hero, so pressing it there would fail the assertion.
    if (hero < 2) {
      ASSERT_TRUE(players.Press("SelectNext"));
    }
  }
  EXPECT_FALSE(Ui().NextPlayer->IsInteractable());
}

TEST_F(PlayerSelectionTest, ASingleHeroCannotBeBrowsed) {
  // The hook runs inside the scene's builder, before the components start, so the screen comes up
  // with one hero and creates one saved entry.
  configurePlayers = [](PlayerSelectionScene& s) { s.controller->Players.resize(1); };
  Open("PlayerSelection");
  EXPECT_FALSE(Ui().PreviousPlayer->IsInteractable());
  EXPECT_FALSE(Ui().NextPlayer->IsInteractable());
  EXPECT_EQ(Unlocked(), std::vector<bool>{true});
}

TEST_F(PlayerSelectionTest, BarsShowTheAttributesAndAMismatchKeepsThemWithAnError) {
  // Only the second hero loses an attribute; the first still matches the bars, so opening the
  // screen fills them normally.
  configurePlayers = [](PlayerSelectionScene& s) { s.controller->Players[1].Attributes.pop_back(); };
  Open("PlayerSelection");
  const std::vector<std::int32_t>& nova = Selection().Players[0].Attributes;
  ASSERT_EQ(Ui().AtrributeFillBars.size(), nova.size());
  for (std::size_t i = 0; i < nova.size(); ++i) {
    // Attributes are on a scale of 100 and bars on a scale of 1, so an attribute of 80 fills 0.8.
    EXPECT_FLOAT_EQ(Ui().AtrributeFillBars[i]->fillAmount(), static_cast<float>(nova[i]) / 100.0f);
  }
  ASSERT_TRUE(players.Press("SelectNext"));
  // The message counts heroes from 1, so index 1 is reported as # 2.
  EXPECT_EQ(
      Lines(engine::LogLevel::Error, "Quanitity of UI attribute fillbars and Player # 2 atrributes do not match !"),
      1u);
  // The bar keeps the first hero's value, as the mismatch skips the fill.
  EXPECT_FLOAT_EQ(Ui().AtrributeFillBars[0]->fillAmount(), static_cast<float>(nova[0]) / 100.0f);
  EXPECT_EQ(Ui().PlayerName->text, "Titan");  // the rest of the refresh ran
  EXPECT_TRUE(HintShown());
}

TEST_F(PlayerSelectionTest, PlayStoresTheHeroInSessionAndSaveAndStartsOneTransition) {
  FGLSettings::Instance().LockPlayers = false;
  OpenAt(2);
  // Three presses with no frame between them: the first starts the transition, and neither the
  // repeat nor Back may start or redirect another.
  ASSERT_TRUE(players.Press("NextButton"));
  ASSERT_TRUE(players.Press("NextButton"));
  ASSERT_TRUE(players.Press("BackButton"));
  // Index 2 is stored as 3.
  EXPECT_EQ(Session().CurrentPlayer, 3);
  EXPECT_EQ(Save().PlayerId, 3);
  EXPECT_NE(SaveFile().find("\"PlayerId\": 3,"), std::string::npos);
  EXPECT_EQ(Session().SessionStartScene, Scenes::PlayerSelection);
  EXPECT_EQ(Session().NextSceneToLoad, Scenes::GamePlay);
  ASSERT_TRUE(StepUntilActive("LoadingScreen", 2.0f));
  // The extra half second gives a second load time to appear in the list.
  StepSeconds(0.5f);
  EXPECT_EQ(loads, std::vector<std::string>{"LoadingScreen"});
}

TEST_F(PlayerSelectionTest, BackGoesToThePreviousSceneInLevelModeAndToTheMainMenuOtherwise) {
  struct Case {
    GameMode mode;
    const char* opened;
  };
  for (const Case c : {Case{GameMode::LevelMode, "LevelSelection"}, Case{GameMode::SurvivalMode, "MainMenu"}}) {
    // Open() empties the list of loads, so each case sees just the scene its own Back press leads
    // to.
    Session().CurrentGameMode = c.mode;
    Open("PlayerSelection");
    ASSERT_TRUE(players.Press("BackButton"));
    ASSERT_TRUE(players.Press("BackButton"));
    ASSERT_TRUE(StepUntilActive(c.opened, 2.0f));
    StepSeconds(0.5f);
    EXPECT_EQ(loads, std::vector<std::string>{c.opened});
  }
}

TEST_F(PlayerSelectionTest, TheStoreOpensOverTheScreenWithoutStoppingTime) {
  Open("PlayerSelection");
  FGL_StoreManager* store = FGL_StoreManager::Instance();
  ASSERT_NE(store, nullptr);
  EXPECT_FALSE(store->StorePanel->activeSelf());
  ASSERT_TRUE(players.Press("OpenStore"));
  EXPECT_TRUE(store->StorePanel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // What the store takes shows on this screen's balance once the frame ends.
  Save().Coins = 250;
  // 250 - 100 leaves the 150 expected below. Index 0 in the queued purchase is this same item.
  store->VirtualItems.front().Price = 100;
  store->QueuePurchaseVirtualItem(0);
  ASSERT_TRUE(platform::native::AnswerOpenDialog("Purchase"));
  Step();
  EXPECT_EQ(Ui().CoinsAmount->text, "150");
  // A second visit finds the same store.
  Open("PlayerSelection");
  EXPECT_EQ(FGL_StoreManager::Instance(), store);
}

TEST_F(PlayerSelectionTest, AScreenWithoutHeroesLogsAndPlayStillChoosesTheFirst) {
  configurePlayers = [](PlayerSelectionScene& s) { s.controller->Players.clear(); };
  Open("PlayerSelection");
  EXPECT_TRUE(LogHas("No Players have been assigned in the inspector !"));
  EXPECT_TRUE(Unlocked().empty());
  // Called on the controller directly, so its own handling of an empty list is tested whatever
  // state the buttons are in.
  Selection().SelectNext();
  Selection().PurchasePlayer(ItemPurchaseTypes::VirtualItem);
  // Neither call may move the index or raise an alert.
  EXPECT_EQ(Selection().currentPlayer, 0);
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);
  ASSERT_TRUE(players.Press("NextButton"));
  // The index stayed at 0, which is stored as hero 1 even with no heroes in the list.
  EXPECT_EQ(Session().CurrentPlayer, 1);
}

}  // namespace
}  // namespace flow_testing

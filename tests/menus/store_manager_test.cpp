// The coin store: the balance test when an item is chosen, the confirmation through the two-button
// native alert, what a purchase takes and saves, the panel and the time scale.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "menus/store_manager.h"
#include "project/fgl_settings.h"
#include "tests/menus/menus_fixture.h"

namespace {

using LumoraInteractive::Forgeline::CurrencyTypes;
using LumoraInteractive::Forgeline::FGL_StoreManager;
using LumoraInteractive::Forgeline::VirtualItem;

// Every test starts with a loaded save, an audio controller and a store made from the default
// items plus one extra. The audio and store pointers do not own their objects, so a test that
// destroys either object must not use the matching pointer afterwards.
class StoreTest : public menus_testing::MenusTest {
 protected:
  // The save is loaded before anything else because Coins() and SetCoins() go straight through
  // SaveData::Instance.
  void SetUp() override {
    MenusTest::SetUp();
    LoadSave();
    audio = MakeController();
    std::vector<VirtualItem> items = LumoraInteractive::Forgeline::DefaultStoreItems();
    // This item costs 5 in a currency other than coins, so a refusal can be provoked by the
    // currency alone, however many coins the player has.
    items.push_back({"Golden Suit", "Shines.", "golden_suit", CurrencyTypes::Other, 5, nullptr, {}});
    LumoraInteractive::Forgeline::BuildStore(items);
    store = FGL_StoreManager::Instance();
    ASSERT_NE(store, nullptr);
  }
  static int Coins() { return SaveData::Instance->Coins; }
  static void SetCoins(int coins) { SaveData::Instance->Coins = coins; }
  // Searches the items of the current store, so the index stays right if the default list is
  // reordered. It returns -1 for an unknown identifier.
  static int IndexOf(const std::string& identifier) {
    const auto& items = FGL_StoreManager::Instance()->VirtualItems;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].Identifier == identifier) return static_cast<int>(i);
    }
    return -1;
  }
  // The identifier must name an item in the store: the index is cast to an unsigned type, and -1
  // would become a huge subscript.
  engine::Button* ItemButton(const std::string& identifier) {
    return store->VirtualItems[static_cast<std::size_t>(IndexOf(identifier))].ItemButton.get();
  }

  FGL_SFXController* audio = nullptr;
  FGL_StoreManager* store = nullptr;
};

// The price is 120 and so is the balance, which pins the comparison as "at least the price": 120 -
// 120 leaves 0 and the purchase still goes through.
TEST_F(StoreTest, BalanceEqualToThePriceBuysAndLeavesZero) {
  SetCoins(120);
  ItemButton("health_pack")->Click();  // the panel is hidden: nothing
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);
  store->OpenStore(false);
  ItemButton("health_pack")->Click();
  EXPECT_EQ(OpenDialog().title, "Confirm your purchase");
  EXPECT_EQ(OpenDialog().message, "Do you want to buy Health Pack for 120 Coins?");
  EXPECT_EQ(OpenDialog().buttons, (std::vector<std::string>{"Purchase", "Cancel"}));
  EXPECT_EQ(store->tempIdentifer, "health_pack");
  EXPECT_EQ(Coins(), 120);  // nothing is taken before the answer

  // The answer is handled inside this call. The balance, the save file, the label and the
  // follow-up dialog are all checked below without stepping a frame.
  ASSERT_TRUE(platform::native::AnswerOpenDialog("Purchase"));
  EXPECT_EQ(Coins(), 0);
  EXPECT_NE(SaveFile().find("\"Coins\": 0"), std::string::npos);
  EXPECT_EQ(OpenDialog().title, "Item Purchased");
  EXPECT_EQ(OpenDialog().message, "Health Pack Added to Your Inventory !");
  EXPECT_EQ(OpenDialog().buttons, std::vector<std::string>{"Ok"});
  EXPECT_EQ(store->Coins->text, "0");
  EXPECT_EQ(OneShot(audio), "VirtualItemPurchase");
  EXPECT_EQ(store->tempIdentifer, "health_pack");  // the pending item stays after a purchase
}

// The first case is one coin short of the price of 120. The second has far more coins than the
// price of 5 but the wrong currency, so the message must name the item's currency and not always
// coins.
TEST_F(StoreTest, TooFewCoinsOrAnotherCurrencyFailsAndNamesTheCurrency) {
  struct Case {
    const char* identifier;
    int coins;
    const char* message;
  };
  const Case cases[] = {
      {"health_pack", 119, " You don't have enough Coins."},
      {"golden_suit", 100000, " You don't have enough Other."},
  };
  for (const Case& c : cases) {
    SetCoins(c.coins);
    // SetCoins changes the balance in memory and leaves the file alone. Taking the file's text
    // here means that a save made during the refused purchase would show up as a difference.
    const std::string before = SaveFile();
    store->QueuePurchaseVirtualItem(IndexOf(c.identifier));
    EXPECT_EQ(OpenDialog().title, "Purchase Failed") << c.identifier;
    EXPECT_EQ(OpenDialog().message, c.message) << c.identifier;
    EXPECT_EQ(OpenDialog().buttons, std::vector<std::string>{"Ok"});
    EXPECT_FALSE(store->tempIdentifer.has_value());
    EXPECT_TRUE(platform::native::AnswerOpenDialog("Ok"));
    EXPECT_EQ(Coins(), c.coins);
    EXPECT_EQ(SaveFile(), before);
  }
  // Even an amount of 0 is refused in the other currency. The next check uses the 100000 coins
  // left by the last case, so it is again the case where amount and balance are equal.
  EXPECT_FALSE(store->CurrencyCheck(0, CurrencyTypes::Other));
  EXPECT_TRUE(store->CurrencyCheck(100000, CurrencyTypes::Coins));
}

// Cancelling resets tempID to 0, which is also the index of a real item. The empty tempIdentifer
// is therefore what tells that nothing is pending.
TEST_F(StoreTest, CancelKeepsTheCoinsAndClearsThePendingItem) {
  SetCoins(500);
  store->QueuePurchaseVirtualItem(IndexOf("armor_suit"));
  EXPECT_EQ(store->tempID, IndexOf("armor_suit"));
  ASSERT_TRUE(platform::native::AnswerOpenDialog("Cancel"));
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(store->tempID, 0);
  EXPECT_FALSE(store->tempIdentifer.has_value());
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);

  // A confirmation with nothing pending, and a label the store does not know, do nothing.
  store->ConfirmItemPurchase("Purchase");
  store->ConfirmItemPurchase("Maybe");
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);
  // An index past the end of the list is reported in the log instead of being used as a subscript.
  store->QueuePurchaseVirtualItem(99);
  EXPECT_TRUE(LogHas("there is no item 99"));
}

// Exactly one matching log line is allowed over the question and the answer together, so logging
// the item at both steps would fail.
TEST_F(StoreTest, TheSampleBulletsItemIsLogged) {
  SetCoins(50);
  store->QueuePurchaseVirtualItem(IndexOf("onehundred_bullets"));
  platform::native::AnswerOpenDialog("Purchase");
  EXPECT_EQ(LogCount("One Hundred Bullets"), 1u);
}

TEST_F(StoreTest, PanelShowsTheItemsAndTheBalanceAndClosingRestoresTheDefaultTimeScale) {
  engine::GameObject* panel = store->StorePanel.get();
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->activeSelf());
  engine::Button* button = ItemButton("jet_boost");
  EXPECT_EQ(button->transform()->Find("Name")->gameObject()->GetComponent<engine::Text>()->text, "Jet Boost");
  EXPECT_EQ(button->transform()->Find("Price")->gameObject()->GetComponent<engine::Text>()->text, "450");

  SetCoins(77);
  StepSeconds(2.1f);  // the label catches up two seconds after creation
  EXPECT_EQ(store->Coins->text, "77");

  // Opening refreshes the label at once, without the delay seen above. The argument true also asks
  // for the pause time scale.
  SetCoins(80);
  store->OpenStore(true);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(store->Coins->text, "80");
  EXPECT_FLOAT_EQ(engine::Time::timeScale, LumoraInteractive::Forgeline::FGLSettings::GetPauseTimeScale());
  EXPECT_EQ(OneShot(audio), "ButtonPress");
  store->CloseStore();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, LumoraInteractive::Forgeline::FGLSettings::GetDefaultTimeScale());

  // Opening with false leaves the time scale alone, but closing sets the default scale in either
  // case. It does not bring back the 0.25 that was in force before.
  engine::Time::timeScale = 0.25f;  // slowed by something else
  store->OpenStore(false);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.25f);
  // The button is found by name and clicked, so this also covers its connection to the store,
  // which the direct CloseStore() call above does not.
  engine::GameObject::Find("CloseStore")->GetComponent<engine::Button>()->Click();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, LumoraInteractive::Forgeline::FGLSettings::GetDefaultTimeScale());
}

// The next scene builds a second store with an empty list. The first instance must survive the
// change of scene and stay the registered one, while the newcomer is removed; the two frames give
// the load and the removal time to finish.
TEST_F(StoreTest, OneStoreLivesAcrossScenesAndALaterCopyGoesAway) {
  engine::SceneManager::Register("Next", [] { LumoraInteractive::Forgeline::BuildStore({}); });
  engine::SceneManager::LoadScene("Next");
  Step(2);
  EXPECT_EQ(FGL_StoreManager::Instance(), store);
  EXPECT_EQ(engine::FindObjectsOfType<FGL_StoreManager>().size(), 1u);
}

TEST_F(StoreTest, WithoutAnAudioControllerPurchasesStillWork) {
  // Destroyed immediately, so the controller is already gone when the store next wants to play a
  // sound. The fixture's audio pointer must not be used after this.
  engine::DestroyImmediate(audio->gameObject());
  SetCoins(300);
  store->OpenStore(false);
  store->QueuePurchaseVirtualItem(IndexOf("armor_suit"));
  platform::native::AnswerOpenDialog("Purchase");
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(OpenDialog().title, "Item Purchased");
}

}  // namespace

namespace {

// The native dialog outlives the store that opened it. Answering still succeeds, because the
// dialog is there to be answered, but the answer must not reach the destroyed store: no coins go
// and no "Item Purchased" dialog follows.
TEST_F(StoreTest, AnAnswerAfterTheStoreIsGoneTakesNothing) {
  SetCoins(500);
  store->QueuePurchaseVirtualItem(IndexOf("armor_suit"));
  engine::Destroy(store->gameObject());
  Step();
  EXPECT_EQ(FGL_StoreManager::Instance(), nullptr);
  EXPECT_TRUE(platform::native::AnswerOpenDialog("Purchase"));
  EXPECT_EQ(Coins(), 500);
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);
}

// Checks that each button keeps its own index. Item i costs i + 1, so item 37 costs 38 and 1000 -
// 38 leaves 962. A button bound to the loop's last item would ask for Item 39 at 40 coins.
TEST_F(StoreTest, ManyItemsEachBuyTheirOwn) {
  std::vector<VirtualItem> items;
  items.reserve(40);
  for (int i = 0; i < 40; ++i) {
    items.push_back(
        {"Item " + std::to_string(i), "", "item_" + std::to_string(i), CurrencyTypes::Coins, i + 1, nullptr, {}});
  }
  // The fixture's store has to be gone before the next one is built, since a later copy gives way
  // to a living store. Destruction takes effect with the frame step.
  engine::Destroy(store->gameObject());
  Step();
  LumoraInteractive::Forgeline::BuildStore(items);
  FGL_StoreManager* big = FGL_StoreManager::Instance();
  ASSERT_NE(big, nullptr);
  big->OpenStore(false);
  SetCoins(1000);
  big->VirtualItems[37].ItemButton->Click();
  EXPECT_EQ(OpenDialog().message, "Do you want to buy Item 37 for 38 Coins?");
  platform::native::AnswerOpenDialog("Purchase");
  EXPECT_EQ(Coins(), 962);
}

}  // namespace

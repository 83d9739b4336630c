// The native dialogues stand-in: alerts, the share sheet, the review prompt and links, as the player
// sees them (a modal in-game dialogue) and as automation reads and answers them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/native/native_dialog_view.h"
#include "platform/native/native_dialogs.h"
#include "tests/common/engine_test.h"

namespace {

namespace native = platform::native;

// Looks the dialogue up by object name in the scene, as an outside observer would, so the tests
// check what is on screen as well as what the dialogue service reports.
class NativeDialogsTest : public testing_support::EngineTest {
 protected:
  // Null when no dialogue object exists, which the tests use to tell whether one is showing.
  static engine::GameObject* Dialogue() { return engine::GameObject::Find("NativeDialogue"); }
  // Matches the button object's name, which equals its label. Gives null when there is no dialogue
  // or no such button, so a test should check the result before clicking.
  static engine::Button* ButtonOnScreen(const std::string& label) {
    engine::GameObject* root = Dialogue();
    if (root == nullptr) return nullptr;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
      if (b->gameObject()->name == label) return b;
    }
    return nullptr;
  }
  static std::string TextOf(const std::string& child) {
    engine::GameObject* root = Dialogue();
    engine::Transform* t = root != nullptr ? root->transform()->Find("Backdrop/Panel/" + child) : nullptr;
    // A missing dialogue or child gives a marker text, so a comparison fails with a readable
    // message and not a null access.
    return t != nullptr ? t->gameObject()->GetComponent<engine::Text>()->text : "<none>";
  }
};

TEST_F(NativeDialogsTest, AlertShowsItsTextsAndThePressedLabelReachesTheCompletion) {
  std::vector<std::string> pressed;
  native::ShowAlert("Confirm your purchase", "Do you want to buy Shield for 50 Coins?", {"Purchase", "Cancel"},
                    [&pressed](const std::string& label) { pressed.push_back(label); });
  // The dialogue is there as soon as the call returns, with no frame stepped.
  ASSERT_NE(Dialogue(), nullptr);
  EXPECT_EQ(TextOf("Title"), "Confirm your purchase");
  EXPECT_EQ(TextOf("Message"), "Do you want to buy Shield for 50 Coins?");
  EXPECT_GE(Dialogue()->GetComponent<engine::Canvas>()->sortingOrder, native::kDialogueSortingOrder);
  ASSERT_NE(ButtonOnScreen("Purchase"), nullptr);
  ASSERT_NE(ButtonOnScreen("Cancel"), nullptr);

  ButtonOnScreen("Cancel")->Click();  // as the player's tap does
  // The completion has already run when the click returns. The request is closed at that moment
  // too, but its object stays in the scene until the next frame, hence the step before the last
  // lookup.
  EXPECT_EQ(pressed, std::vector<std::string>{"Cancel"});
  EXPECT_EQ(native::OpenDialog(), nullptr);
  Step();
  EXPECT_EQ(Dialogue(), nullptr);
  ASSERT_EQ(native::DialogHistory().size(), 1u);
  EXPECT_EQ(native::DialogHistory()[0].answer, "Cancel");
}

TEST_F(NativeDialogsTest, OneDialogueAtATimeAndACompletionMayAskAgain) {
  std::vector<std::string> order;
  native::ShowAlert("First", "", {"Ok"}, [&order](const std::string&) {
    order.push_back("first answered");
    // Asked while the first answer is being handled. The second request is already waiting, so
    // this one joins the queue behind it and is shown third.
    native::ShowAlert("From the completion", "", {"Ok"}, [&order](const std::string&) { order.push_back("third"); });
  });
  native::ShowAlert("Second", "", {"Ok"}, [&order](const std::string&) { order.push_back("second"); });
  ASSERT_NE(native::OpenDialog(), nullptr);
  EXPECT_EQ(native::OpenDialog()->title, "First");

  // Answering runs the completion and opens the next request in the same call, so the new title
  // can be read without a step.
  EXPECT_TRUE(native::AnswerOpenDialog("Ok"));
  EXPECT_EQ(native::OpenDialog()->title, "Second");  // waiting requests keep their order
  EXPECT_TRUE(native::AnswerOpenDialog("Ok"));
  EXPECT_EQ(native::OpenDialog()->title, "From the completion");
  EXPECT_TRUE(native::AnswerOpenDialog("Ok"));
  EXPECT_EQ(order, (std::vector<std::string>{"first answered", "second", "third"}));
  Step();
  EXPECT_EQ(Dialogue(), nullptr);
}

TEST_F(NativeDialogsTest, UnknownLabelsAndStaleButtonsChangeNothing) {
  int calls = 0;
  native::ShowAlert("Item Purchased", "Shield Added to Your Inventory !", {}, [&calls](const std::string& label) {
    EXPECT_EQ(label, "Ok");
    ++calls;
  });
  EXPECT_EQ(native::OpenDialog()->buttons, std::vector<std::string>{"Ok"});  // no buttons: one "Ok"
  // A label the dialogue does not offer is refused with false, and the dialogue stays open with
  // its completion unused.
  EXPECT_FALSE(native::AnswerOpenDialog("Purchase"));
  EXPECT_EQ(calls, 0);
  // The pointer outlives the first click because the dialogue's object is removed later, not
  // during the click. The second click therefore reaches a button whose request is already
  // answered and must do nothing.
  engine::Button* ok = ButtonOnScreen("Ok");
  ok->Click();
  ok->Click();  // a second tap in the same frame, before the dialogue is gone
  EXPECT_EQ(calls, 1);
  // With nothing open, even a label that was right a moment ago is refused.
  EXPECT_FALSE(native::AnswerOpenDialog("Ok"));
}

TEST_F(NativeDialogsTest, CompletionOfADestroyedOwnerIsDropped) {
  engine::GameObject* menu = engine::GameObject::Create("Menu");
  auto* owner = menu->AddComponent<engine::CanvasGroup>();
  bool called = false;
  native::ShowAlert(
      "Share Successfull", "Thank you for sharing our game.", {"Ok"}, [&called](const std::string&) { called = true; },
      owner);
  engine::Destroy(menu);
  // Lets the destruction take effect before the answer is given.
  Step();
  // The dialogue itself outlives its owner and still accepts an answer; just the callback is
  // skipped.
  EXPECT_TRUE(native::AnswerOpenDialog("Ok"));
  EXPECT_FALSE(called);
}

TEST_F(NativeDialogsTest, SceneLoadsLeaveTheDialogueOpenAndALostOneComesBack) {
  engine::SceneManager::Register("Other", [] { engine::GameObject::Create("Scenery"); });
  native::ShowAlert("Purchase Failed", " You need 500 coins to buy this item.", {"Ok"});
  engine::SceneManager::LoadScene("Other");
  Step(3);
  EXPECT_NE(Dialogue(), nullptr);

  // Removes the on-screen object while the request is still unanswered. Within two frames it must
  // be built again with the same title, or the player would have no way to answer.
  engine::Destroy(Dialogue());
  Step(2);
  ASSERT_NE(Dialogue(), nullptr);
  EXPECT_EQ(TextOf("Title"), "Purchase Failed");
  EXPECT_TRUE(native::AnswerOpenDialog("Ok"));
}

TEST_F(NativeDialogsTest, ThreeOrMoreButtonsAreStackedTwoSitSideBySide) {
  native::ShowAlert("Two", "", {"A", "B"});
  const auto a = static_cast<engine::RectTransform*>(ButtonOnScreen("A")->transform())->WorldRect();
  const auto b = static_cast<engine::RectTransform*>(ButtonOnScreen("B")->transform())->WorldRect();
  EXPECT_FLOAT_EQ(a.center().y, b.center().y);
  EXPECT_LT(a.center().x, b.center().x);
  // The first dialogue must be answered and gone before the next is measured, since both have a
  // button named A and the lookup goes by name.
  native::AnswerOpenDialog("A");
  Step();

  native::ShowAlert("Three", "", {"A", "B", "C"});
  const auto first = static_cast<engine::RectTransform*>(ButtonOnScreen("A")->transform())->WorldRect();
  const auto third = static_cast<engine::RectTransform*>(ButtonOnScreen("C")->transform())->WorldRect();
  EXPECT_FLOAT_EQ(first.center().x, third.center().x);
  // Screen y grows upwards, so a larger y means the first button is above the third.
  EXPECT_GT(first.center().y, third.center().y);
}

TEST_F(NativeDialogsTest, ShareSheetReportsTheServicesResultAndClosedIsZero) {
  std::vector<int> results;
  // Shared by both sheets, so the list shows their results in order: 0 for closing the first, then
  // the -1 reported for the second.
  auto record = [&results](int result) { results.push_back(result); };
  const glm::vec2 touch(100.0f, 600.0f);
  native::ShowShareSheet({"Skyline Heroes - Google Store \nJoin me!", "https://127.0.0.1/store", touch}, record);
  const native::DialogRecord* open = native::OpenDialog();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->kind, native::DialogKind::ShareSheet);
  EXPECT_EQ(open->share.url, "https://127.0.0.1/store");
  EXPECT_EQ(open->share.anchor, touch);
  // The panel sits by the touch: left half, upper half of the screen.
  engine::Transform* panel = Dialogue()->transform()->Find("Backdrop/Panel");
  const auto rect = static_cast<engine::RectTransform*>(panel)->WorldRect();
  EXPECT_LT(rect.center().x, engine::Screen::width / 2.0f);
  EXPECT_GT(rect.center().y, engine::Screen::height / 2.0f);

  // A headless run has no clipboard: "Copy Link" says so and the sheet stays open.
  EXPECT_FALSE(native::AnswerOpenDialog("Copy Link"));
  EXPECT_TRUE(LogHas("no clipboard"));
  EXPECT_TRUE(native::AnswerOpenDialog("Close"));
  // An empty link and a default anchor are accepted; the sheet opens and can be answered like the
  // first.
  native::ShowShareSheet({"text", "", {}}, record);
  EXPECT_TRUE(native::AnswerShareSheet(-1));  // whatever code the service reports goes through
  native::ShowAlert("Not a sheet", "", {"Ok"});
  EXPECT_EQ(results, (std::vector<int>{0, -1}));
  EXPECT_FALSE(native::AnswerShareSheet(1));  // the open one is an alert
  // Counts by kind, so the alert is left out, and the failed copy added no entry of its own.
  EXPECT_EQ(native::DialogHistory(native::DialogKind::ShareSheet).size(), 2u);
}

TEST_F(NativeDialogsTest, ReviewPromptAndLinksAreRecorded) {
  native::RequestReview();
  // The prompt uses the same queue and answer call as the alerts, with the star count given as a
  // label.
  const native::DialogRecord* open = native::OpenDialog();
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->kind, native::DialogKind::ReviewPrompt);
  EXPECT_EQ(open->title, "Enjoying " + engine::Application::productName + "?");
  EXPECT_TRUE(native::AnswerOpenDialog("5"));
  EXPECT_EQ(native::DialogHistory(native::DialogKind::ReviewPrompt).at(0).answer, "5");

  EXPECT_TRUE(native::OpenURL("https://127.0.0.1/rate"));
  EXPECT_FALSE(native::OpenURL("file:///etc/passwd"));
  // Both requests are recorded, in order, whether or not they were opened. The web link is
  // accepted and the file link refused, and the flag on each record tells them apart.
  ASSERT_EQ(native::UrlRequests().size(), 2u);
  EXPECT_TRUE(native::UrlRequests()[0].opened);
  EXPECT_FALSE(native::UrlRequests()[1].opened);
  EXPECT_EQ(native::UrlRequests()[1].url, "file:///etc/passwd");
}

}  // namespace

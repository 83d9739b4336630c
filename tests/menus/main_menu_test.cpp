// The main menu: one transition per run of the scene, the first-visit ad rule, the side functions
// (share, rate, links, panels, exit) and the reset of the saved game.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_service.h"
#include "framework/save_system.h"
#include "mediation/privacy_contract.h"
#include "tests/menus/scene_flow_fixture.h"

namespace flow_testing {
namespace {

namespace native = platform::native;

// Gives the tests a sound controller whose one-shot source shows whether a button press was
// accepted with a click. The audio pointer is null until SetUp has run.
class MainMenuTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    // Made before a test opens the menu, so the controller is already there when the first button
    // is pressed.
    audio = MakeController();
  }
  // Writes to the shared settings instance, so the chosen platform stays in force for later
  // presses until it is set again.
  static void SetPlatform(Platforms platform) { FGLSettings::Instance().Platform = platform; }
  // Dereferences the controller without a check, so call it after Open("MainMenu") has built the
  // scene.
  FGL_MainMenu& Menu() const { return *mainMenu.controller; }
  FGL_SFXController* audio = nullptr;
};

TEST_F(MainMenuTest, TwoQuickTapsStartOneTransitionWithOneClick) {
  Open("MainMenu");
  ASSERT_TRUE(mainMenu.Press("PlayLevelsMode"));
  // The first press is accepted at once: the click is heard before a frame is stepped, while the
  // scene change comes later.
  EXPECT_EQ(OneShot(audio), "ButtonPress");
  audio->SFXAudioSource->clip = nullptr;  // a second click would put the sound back
  ASSERT_TRUE(mainMenu.Press("PlayLevelsMode"));
  // The other mode button is tried as well. Had it got through, the game mode checked below would
  // be SurvivalMode instead of the LevelMode set by the first press.
  ASSERT_TRUE(mainMenu.Press("PlaySurvivalMode"));
  EXPECT_EQ(audio->SFXAudioSource->clip, nullptr);
  EXPECT_EQ(Session().CurrentGameMode, GameMode::LevelMode);
  EXPECT_EQ(Session().SessionStartScene, Scenes::MainMenu);

  // The side functions still work while the screen fades.
  ASSERT_TRUE(mainMenu.Press("OpenExitScreen"));
  EXPECT_TRUE(Menu().ExitScreen->activeSelf());

  ASSERT_TRUE(StepUntilActive("LevelSelection", 2.0f));
  // A second transition started by the extra presses would need time to show. Running on for a
  // second lets it reach the list of loads, which must still hold the single entry.
  StepSeconds(1.0f);
  EXPECT_EQ(loads, std::vector<std::string>{"LevelSelection"});
}

TEST_F(MainMenuTest, FirstVisitSkipsThePlacementAdButAsksForBannerIconAndVideo) {
  // A precondition: with the flag already cleared, the opening below would count as a later visit
  // and the placement ad would be expected.
  ASSERT_TRUE(Session().FirstLaunch);
  Open("MainMenu");
  EXPECT_FALSE(Session().FirstLaunch);
  // The first visit holds back just the placement's own ad; the icon, video and banner requests
  // are counted separately below.
  EXPECT_EQ(AdsShown("MainMenu"), 0u);
  EXPECT_EQ(LogCount("Forgeline: Show Icon Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show VideoAd Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show Banner Called ----------> Placement Name : MainMenu"), 1u);
  // Compares the whole list of events, so an extra event fails the test as surely as a missing
  // one.
  EXPECT_EQ(analytics->Names(), std::vector<std::string>{"scene MainMenu"});

  // Drops the first visit's lines, so the counts of 1 below belong to the second visit alone;
  // otherwise the icon, video and banner would each count 2.
  engine::Log::ClearCaptured();
  Open("MainMenu");
  EXPECT_EQ(AdsShown("MainMenu"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show Icon Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show VideoAd Called ---------->"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Show Banner Called ----------> Placement Name : MainMenu"), 1u);
}

TEST_F(MainMenuTest, WithoutItsPlacementOnlyTheWarningIsLogged) {
  // Emptied before the scene opens, because the placement has been looked up and the warning
  // logged by the time Open returns.
  FGLSettings::Instance().AdPlacement.clear();
  Open("MainMenu");
  EXPECT_EQ(LogCount("Forgeline: Placement not defined for MainMenu in FGLSettings !"), 1u);
  EXPECT_FALSE(LogHas("Show Icon Called"));
  EXPECT_FALSE(LogHas("Show VideoAd Called"));
  EXPECT_FALSE(LogHas("Show Banner Called"));
  EXPECT_FALSE(LogHas("Show Advertisement Called"));
  EXPECT_TRUE(Session().FirstLaunch);  // the first visit with a placement is still to come
  // Everything else works.
  ASSERT_TRUE(mainMenu.Press("PlayLevelsMode"));
  EXPECT_TRUE(StepUntilActive("LevelSelection", 2.0f));
}

TEST_F(MainMenuTest, SurvivalByWayOfTheLoadingScreenLeavesItsSceneToLoadNext) {
  Open("MainMenu");
  // Both fields are set on the live controller after the scene is built, and the button reads them
  // when it is pressed.
  Menu().EnableLoadingScreen = true;
  Menu().SurvivalModeScene = Scenes::GamePlay;
  ASSERT_TRUE(mainMenu.Press("PlaySurvivalMode"));
  EXPECT_EQ(Session().CurrentGameMode, GameMode::SurvivalMode);
  // The target is stored in the session while the first scene loaded is LoadingScreen, which takes
  // its own target from NextSceneToLoad.
  EXPECT_EQ(Session().NextSceneToLoad, Scenes::GamePlay);
  ASSERT_TRUE(StepUntilActive("LoadingScreen", 2.0f));
  EXPECT_EQ(loads.front(), "LoadingScreen");
}

TEST_F(MainMenuTest, ShareSheetCarriesTheGameAndThanksOnlyWhenShared) {
  Open("MainMenu");
  ASSERT_TRUE(mainMenu.Press("ShareGame"));
  ASSERT_NE(native::OpenDialog(), nullptr);
  // Copied by value, so the checks below do not depend on the service keeping this record
  // unchanged.
  const native::DialogRecord sheet = *native::OpenDialog();
  EXPECT_EQ(sheet.kind, native::DialogKind::ShareSheet);
  EXPECT_EQ(sheet.share.text, "Skyline Heroes - Google Store \n" + Menu().ShareMessage);
  EXPECT_EQ(sheet.share.url, "https://127.0.0.1/rate/google");
  // The sheet is anchored to the button that opened it, so the anchor must fall inside that
  // button's laid-out rect.
  auto* shareButton = static_cast<engine::RectTransform*>(mainMenu.Object("ShareGame")->transform());
  EXPECT_TRUE(shareButton->ContainsWorldPoint(sheet.share.anchor));

  // Closing the sheet counts as not sharing, so no thank-you dialogue takes its place.
  ASSERT_TRUE(native::AnswerShareSheet(static_cast<int>(native::ShareResult::Closed)));
  EXPECT_EQ(native::OpenDialog(), nullptr);

  ASSERT_TRUE(mainMenu.Press("ShareGame"));
  ASSERT_TRUE(native::AnswerShareSheet(7));  // any other code the service reports
  EXPECT_EQ(OpenDialog().title, "Share Successfull");
  EXPECT_EQ(OpenDialog().message, "Thank you for sharing our game.");
  EXPECT_EQ(OpenDialog().buttons, std::vector<std::string>{"Ok"});
}

TEST_F(MainMenuTest, RatingAsksForTheReviewPromptExceptOnAmazonWhichOpensTheRateUsLink) {
  // One platform with the number of new review prompts a press should raise and the link it should
  // open; a null url means that no link may be opened.
  struct Case {
    Platforms platform;
    std::size_t prompts;
    const char* url;
  };
  const Case cases[] = {{Platforms::Google, 1, nullptr},
                        {Platforms::Apple, 1, nullptr},
                        {Platforms::Amazon, 0, "https://127.0.0.1/rate/amazon"}};
  Open("MainMenu");
  for (const Case& c : cases) {
    SetPlatform(c.platform);
    // The history and the link list keep growing through the loop, so each case compares against
    // the sizes from before its press. Google and Apple each raise the prompt count by 1, and
    // Amazon leaves it as it was, a difference of 0.
    const std::size_t promptsBefore = native::DialogHistory(native::DialogKind::ReviewPrompt).size();
    const std::size_t urlsBefore = native::UrlRequests().size();
    ASSERT_TRUE(mainMenu.Press("RateGame"));
    EXPECT_EQ(native::DialogHistory(native::DialogKind::ReviewPrompt).size() - promptsBefore, c.prompts);
    if (c.url != nullptr) {
      ASSERT_EQ(native::UrlRequests().size(), urlsBefore + 1);
      EXPECT_EQ(native::UrlRequests().back().url, c.url);
    } else {
      EXPECT_EQ(native::UrlRequests().size(), urlsBefore);
      // Dismisses the prompt so that the next platform starts without a dialogue left open.
      ASSERT_TRUE(native::AnswerOpenDialog("Not Now"));
    }
  }
}

TEST_F(MainMenuTest, LinksOpenTheirAddressesAndMoreGamesClicks) {
  Open("MainMenu");
  // Set after the menu has opened, yet the first address below is Apple's, so the link is picked
  // when the button is pressed.
  SetPlatform(Platforms::Apple);
  for (const char* button : {"OpenMoreGames", "Facebook", "Instagram", "Youtube"}) {
    ASSERT_TRUE(mainMenu.Press(button)) << button;
  }
  std::vector<std::string> urls;
  for (const native::UrlRequest& r : native::UrlRequests()) urls.push_back(r.url);
  EXPECT_EQ(urls, (std::vector<std::string>{"https://127.0.0.1/more/apple", "https://127.0.0.1/facebook",
                                            "https://127.0.0.1/instagram", "https://127.0.0.1/youtube"}));
  EXPECT_EQ(OneShot(audio), "ButtonPress");

  // A link the server never filled in is refused by the platform, not opened.
  FGLSettings::Instance().SocialMedia_Youtube.clear();
  ASSERT_TRUE(mainMenu.Press("Youtube"));
  // Still the four requests from the loop above: the refused link adds none.
  EXPECT_EQ(native::UrlRequests().size(), 4u);
  EXPECT_TRUE(LogHas("No Youtube link is set for this platform."));
}

// The menu played from the keyboard: the first key lands on Play, Escape asks whether to leave and
// answers "Stay" the second time, and Enter on Play goes on to the level list.
TEST_F(MainMenuTest, TheKeyboardReachesPlayAndEscapeIsTheWayOut) {
  Open("MainMenu");
  // Key down and key up are both injected before the one step, so a tap is a full press and
  // release within a single frame.
  const auto tap = [this](const char* key) {
    engine::Input::Get().InjectKeyDown(key);
    engine::Input::Get().InjectKeyUp(key);
    Step();
  };
  tap("Down");
  EXPECT_EQ(engine::UiService::Get().selected(), mainMenu.ButtonAt("PlayLevelsMode"));
  tap("Escape");
  EXPECT_TRUE(Menu().ExitScreen->activeSelf());
  // The focus moves into the exit panel a frame after it opens, so one more step is needed before
  // looking at the selection.
  Step();
  EXPECT_EQ(engine::UiService::Get().selected(), mainMenu.ButtonAt("ExitScreen/Panel/CloseExitScreen"));
  tap("Escape");
  EXPECT_FALSE(Menu().ExitScreen->activeSelf());
  EXPECT_FALSE(engine::Application::quitRequested());
  Step();  // the focus is back where it was before the question
  EXPECT_EQ(engine::UiService::Get().selected(), mainMenu.ButtonAt("PlayLevelsMode"));
  // Down followed by Up must end on Play again; if it did not, Return would press another button
  // and the level list would not open.
  tap("Down");
  tap("Up");
  tap("Return");
  EXPECT_TRUE(StepUntilActive("LevelSelection", 2.0f));
}

TEST_F(MainMenuTest, PanelsStartHiddenAndExitQuits) {
  Open("MainMenu");
  EXPECT_FALSE(Menu().SettingsScreen->activeSelf());
  EXPECT_FALSE(Menu().ExitScreen->activeSelf());
  ASSERT_TRUE(mainMenu.Press("OpenSettingsScreen"));
  EXPECT_TRUE(Menu().SettingsScreen->activeSelf());
  ASSERT_TRUE(mainMenu.Press("SettingsPanel/Backdrop/Panel/DiscardSettings"));
  EXPECT_FALSE(Menu().SettingsScreen->activeSelf());
  // Calls the open and close methods directly, since the presses above close the panel through its
  // DiscardSettings button instead.
  Menu().OpenSettingsScreen();
  Menu().CloseSettingsScreen();
  EXPECT_FALSE(Menu().SettingsScreen->activeSelf());

  ASSERT_TRUE(mainMenu.Press("OpenExitScreen"));
  ASSERT_TRUE(mainMenu.Press("ExitScreen/Panel/CloseExitScreen"));
  EXPECT_FALSE(Menu().ExitScreen->activeSelf());
  // Checked before ExitGame is pressed, because it shows that closing the question does not itself
  // ask to quit.
  EXPECT_FALSE(engine::Application::quitRequested());
  ASSERT_TRUE(mainMenu.Press("OpenExitScreen"));
  ASSERT_TRUE(mainMenu.Press("ExitScreen/Panel/ExitGame"));
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(MainMenuTest, ResetWritesTheDefaultsToANewSaveFile) {
  Open("MainMenu");
  // Values away from the defaults, so a field that the reset misses shows up below.
  Save().Level = 6;
  Save().Coins = 730;
  Save().PlayerId = 3;
  Save().PlayersData = {PlayerData(true), PlayerData(true), PlayerData(true)};
  Save().MusicVolume = 0.2f;
  // Puts the changed values on disk first, so the defaults found in the file later must have been
  // written by the reset.
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());

  ASSERT_TRUE(mainMenu.Press("ResetGame"));
  EXPECT_EQ(Save().Level, 1);
  EXPECT_EQ(Save().Coins, 0);
  EXPECT_EQ(Save().PlayerId, 1);
  EXPECT_TRUE(Save().PlayersData.empty());
  const std::string file = SaveFile();
  // The trailing comma is part of the match: without it, a level of 10 would also pass as 1.
  EXPECT_NE(file.find("\"Level\": 1,"), std::string::npos) << file;
  EXPECT_NE(file.find("\"Coins\": 0,"), std::string::npos);
  EXPECT_NE(file.find("\"PlayerId\": 1,"), std::string::npos);
  EXPECT_NE(file.find("\"MusicVolume\": 1.0,"), std::string::npos);

  // The new file is a sound one: the next start takes it without a reset.
  RestartEngine();
  // Clears earlier messages so that a modification warning can come only from the load that
  // follows.
  engine::Log::ClearCaptured();
  LoadSave();
  EXPECT_FALSE(LogHas("Save file modification detected"));
  EXPECT_EQ(Save().Level, 1);
}

// Stands in for the mediator's consent step: counts the times it is asked to show its dialogue.
class CountingConsent : public engine::Component, public LumoraInteractive::Coinwell::IPrivacyConsent {
 public:
  int shown = 0;
  void InitializePrivacy() override {}
  void ShowConsent() override { ++shown; }
  void HideConsent() override {}
};

TEST_F(MainMenuTest, PrivacyAsksTheMediatorForItsConsentDialogue) {
  Open("MainMenu");
  ASSERT_TRUE(mainMenu.Press("PrivacyDialogue"));
  EXPECT_EQ(LogCount("Coinwell: Consent Dialogue Not Available !"), 1u);  // before the consent step exists
  auto* mediator = LumoraInteractive::Coinwell::Coinwell::Instance();
  auto* consent = mediator->gameObject()->AddComponent<CountingConsent>();
  // From here the mediator has a consent step, so the same button reaches ShowConsent instead of
  // logging that none is available.
  mediator->_Privacy = consent;
  ASSERT_TRUE(mainMenu.Press("PrivacyDialogue"));
  EXPECT_EQ(consent->shown, 1);
}

TEST_F(MainMenuTest, AShareSheetAnsweredAfterTheMenuIsGoneThanksNobody) {
  Open("MainMenu");
  ASSERT_TRUE(mainMenu.Press("ShareGame"));
  ASSERT_TRUE(mainMenu.Press("PlayLevelsMode"));
  ASSERT_TRUE(StepUntilActive("LevelSelection", 2.0f));
  ASSERT_NE(platform::native::OpenDialog(), nullptr);  // the sheet outlives the scene, as on the phone
  // Reports a real share, which would bring up the thanks if the menu were still there. Answering
  // closes the sheet, so finding no open dialogue afterwards means that no thanks replaced it.
  ASSERT_TRUE(platform::native::AnswerShareSheet(static_cast<int>(platform::native::ShareResult::Shared)));
  EXPECT_EQ(platform::native::OpenDialog(), nullptr);
}

}  // namespace
}  // namespace flow_testing

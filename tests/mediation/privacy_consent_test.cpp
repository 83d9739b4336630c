// The privacy step against a region lookup served on loopback: the stored "ConsentGiven" before and
// after, the dialogue's toggles and buttons, the time scale behind it, and the mediator started
// exactly once per run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/web/web_settings.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "mediation/privacy/consent_dialogue.h"
#include "mediation/privacy/consent_dialogue_prefabs.h"
#include "mediation/privacy/cw_privacy_consent.h"
#include "mediation/privacy/privacy_hosts.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"
#include "tests/common/test_server.h"

namespace {

using LumoraInteractive::Coinwell::Coinwell;
using LumoraInteractive::Coinwell::ConsentDialogue;
using LumoraInteractive::Coinwell::CW_PrivacyConsent;
using LumoraInteractive::Coinwell::CWSettings;
using LumoraInteractive::Coinwell::EEARegionStatus;
using LumoraInteractive::Coinwell::RegionLookupSettings;
using LumoraInteractive::Shared::Brands;
using LumoraInteractive::Shared::SharedUtils;

// Plays the privacy step from the region lookup to the started mediator, with a loopback server
// giving the answer. The server's reply and any stored answer must be set before the privacy step
// starts, as that sends the request; frames are then pumped until a dialogue object exists, shown
// or hidden. From there the tests click its toggles and buttons and read back the stored answer,
// the time scale and the number of mediator starts. The stored answer is 1 for consent, 0 for a
// refusal and 2 for undecided. Restarting between runs clears the captured log, so the starts are
// counted per run.
constexpr const char* kLookupPath = "/getconfig/pubvendors";
constexpr const char* kInEea = R"({"is_request_in_eea_or_unknown": true, "vendors": []})";
constexpr const char* kOutsideEea = R"({"is_request_in_eea_or_unknown": false})";
// Shares its beginning with the lines of a successful lookup, so a count of "Region Status" lines
// covers both outcomes.
constexpr const char* kErrorLine = "Coinwell: Region Status : Validate EEA region status via Google service error: ";
// Must match the mediator's log line word for word, because the starts are counted through it.
constexpr const char* kMediatorStarted = "Coinwell: Initializing Coinwell!";
// Lies outside the stored values 0, 1 and 2, so a missing key cannot be mistaken for an answer.
constexpr int kNotStored = -1;

class PrivacyConsentTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Configure();
  }

  // What the game sets up before the mediator starts; a restart clears it, as a new process would.
  void Configure(Brands brand = Brands::Emberline) {
    SharedUtils::EnableLogs = true;
    CWSettings settings;
    settings.Brand = brand;
    // Replaces the whole settings object, so there are no network ids here unless a test provides
    // them or turns on test ads.
    CWSettings::SetInstanceForTests(settings);
    RegionLookupSettings::SetUrl(server_.url(kLookupPath));
    // Generous for a loopback reply; the cases that wait for a time-out lower it.
    RegionLookupSettings::SetTimeoutSeconds(5.0);
  }

  void Restart() {
    RestartEngine();
    // Without this, lines of the run before would still be counted by MediatorStarts.
    engine::Log::ClearCaptured();
    Configure();
  }

  // The mediator object as its Init builds it: the consent component beside the mediator, then the
  // privacy step.
  void StartPrivacy() {
    engine::GameObject* object = engine::GameObject::Create("Coinwell");
    mediator_ = object->AddComponent<Coinwell>();
    privacy_ = object->AddComponent<CW_PrivacyConsent>();
    // Linked before the privacy step starts, so the mediator can reach the component whatever the
    // lookup sets off.
    mediator_->_Privacy = privacy_.get();
    privacy_->InitializePrivacy();
  }

  // Pumps until the lookup has ended in a dialogue.
  void FinishLookup() {
    // The reply arrives over a real socket, so no fixed number of frames would do. A failed lookup
    // also ends by creating the dialogue object, which makes its existence a sign of the end in
    // every case.
    ASSERT_TRUE(PumpUntil([this] { return static_cast<bool>(privacy_->ConsentDialogue); }));
  }

  // With kNotStored the stored answer is left alone, not deleted, so a second run in the same test
  // meets what the first one left.
  void StartWithReply(const char* body, int stored = kNotStored) {
    if (stored != kNotStored) engine::PlayerPrefs::SetInt("ConsentGiven", stored);
    server_.Reply(kLookupPath, 200, body, "application/json");
    StartPrivacy();
    FinishLookup();
  }

  // Valid only once the lookup has ended, because the dialogue does not exist before that. The
  // same holds for Shown().
  [[nodiscard]] ConsentDialogue& Dialogue() const { return *privacy_->_consent; }
  [[nodiscard]] bool Shown() const { return privacy_->ConsentDialogue->activeSelf(); }
  // The default tells a key that was never written from a stored refusal, which is 0.
  [[nodiscard]] static int Stored() { return engine::PlayerPrefs::GetInt("ConsentGiven", kNotStored); }
  [[nodiscard]] static std::size_t MediatorStarts() { return LogCount(kMediatorStarted); }

  testing_support::LoopbackServer server_;
  engine::Ref<Coinwell> mediator_;
  engine::Ref<CW_PrivacyConsent> privacy_;
};

// ---- the lookup and what it leaves behind --------------------------------------------------------

enum class Serve { Reply, Silence, Refuse, Oversized };

struct LookupCase {
  const char* name;
  // Chooses how the server behaves. The status and body fields are used for Reply only; the other
  // kinds bring their own and leave 0 and null in the row.
  Serve serve;
  int status;
  const char* body;
  int storedBefore;
  EEARegionStatus region;
  const char* line;  // the one "Region Status" line: exact, or after kErrorLine when `error`
  bool error;
  int storedAfter;
  // Also decides the expected time scale and whether the mediator has started: a shown dialogue
  // means 0.001 and no start, a hidden one means 1.0 and one start.
  bool shown;
};

// ctest lists a case by its printed value: the name, not the bytes.
void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class PrivacyRegionLookupTest : public PrivacyConsentTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(PrivacyRegionLookupTest, SettlesRegionConsentAndDialogue) {
  const LookupCase& c = GetParam();
  if (c.storedBefore != kNotStored) engine::PlayerPrefs::SetInt("ConsentGiven", c.storedBefore);
  switch (c.serve) {
    case Serve::Reply:
      server_.Reply(kLookupPath, c.status, c.body, "application/json");
      break;
    case Serve::Silence:
      // The client gives up after 0.3 s while the reply is held back for 30 s. That reply says "in
      // the EEA", so a region other than Unknown would betray that it had been read.
      RegionLookupSettings::SetTimeoutSeconds(0.3);
      server_.Delay(kLookupPath, 30.0);
      server_.Reply(kLookupPath, 200, kInEea, "application/json");
      break;
    case Serve::Oversized:
      // The body has over 4096 bytes against a limit of 64. Its flag is well formed and false, so
      // accepting it would give NotInEEA where the cases expect Unknown.
      engine::WebSettings::maxBodyBytes = 64;
      server_.Reply(kLookupPath, 200,
                    std::string(R"({"is_request_in_eea_or_unknown": false, "pad": ")") + std::string(4096, 'x') + "\"}",
                    "application/json");
      break;
    case Serve::Refuse:
      // Replaces the address given in Configure with a port where nothing listens, so the
      // connection itself fails.
      RegionLookupSettings::SetUrl("http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) +
                                   kLookupPath);
      break;
  }
  StartPrivacy();
  // Nothing is decided while the lookup runs.
  EXPECT_FALSE(privacy_->ConsentDialogue);
  // Starting here would mean loading ads before the person's region or answer is known.
  EXPECT_EQ(MediatorStarts(), 0u);
  FinishLookup();

  EXPECT_EQ(privacy_->Region, c.region);
  // One line per lookup, whether it succeeded or failed.
  EXPECT_EQ(engine::Log::CountContaining("Coinwell: Region Status : "), 1u);
  if (c.error) {
    EXPECT_TRUE(LogHas(std::string(kErrorLine) + c.line)) << "expected the error line with " << c.line;
  } else {
    EXPECT_EQ(LogCount(std::string("Coinwell: Region Status : ") + c.line), 1u);
  }
  EXPECT_EQ(Stored(), c.storedAfter);
  EXPECT_EQ(Shown(), c.shown);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, c.shown ? 0.001f : 1.0f);
  EXPECT_EQ(mediator_->IsInitialized, !c.shown);
  EXPECT_EQ(MediatorStarts(), c.shown ? 0u : 1u);
  // In the refused case the request never reaches this server, so there is nothing to look at.
  if (c.serve != Serve::Refuse) {
    const auto requests = server_.requests();
    // Failed lookups are held to one request as well: none is repeated before the dialogue
    // appears.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, kLookupPath);
  }
}

// The rows follow one rule. In the EEA, no answer or a 2 shows the dialogue and leaves 2 stored,
// while a 1 or 0 keeps it hidden. Outside it, or after a failed lookup, no answer or a 2 becomes 1
// and the mediator starts at once. For example, InEeaFirstStart goes from no key to 2 with the
// dialogue up, whereas NoServer goes from no key to 1 with it hidden.
INSTANTIATE_TEST_SUITE_P(
    Replies, PrivacyRegionLookupTest,
    ::testing::Values(
        LookupCase{"InEeaFirstStart", Serve::Reply, 200, kInEea, kNotStored, EEARegionStatus::InEEA, "InEEA", false, 2,
                   true},
        LookupCase{"InEeaUndecided", Serve::Reply, 200, kInEea, 2, EEARegionStatus::InEEA, "InEEA", false, 2, true},
        LookupCase{"InEeaConsented", Serve::Reply, 200, kInEea, 1, EEARegionStatus::InEEA, "InEEA", false, 1, false},
        LookupCase{"InEeaRefused", Serve::Reply, 200, kInEea, 0, EEARegionStatus::InEEA, "InEEA", false, 0, false},
        LookupCase{"OutsideFirstStart", Serve::Reply, 200, kOutsideEea, kNotStored, EEARegionStatus::NotInEEA,
                   "NotInEEA", false, 1, false},
        // A refusal is the person's own: neither the region nor a failed lookup turns it into consent.
        LookupCase{"OutsideKeepsARefusal", Serve::Reply, 200, kOutsideEea, 0, EEARegionStatus::NotInEEA, "NotInEEA",
                   false, 0, false},
        LookupCase{"ErrorStatusKeepsARefusal", Serve::Reply, 503, kInEea, 0, EEARegionStatus::Unknown, "HTTP error 503",
                   true, 0, false},
        LookupCase{"TimeOutKeepsARefusal", Serve::Silence, 0, nullptr, 0, EEARegionStatus::Unknown, "", true, 0, false},
        LookupCase{"OversizedKeepsARefusal", Serve::Oversized, 0, nullptr, 0, EEARegionStatus::Unknown, "", true, 0,
                   false},
        LookupCase{"NoFlagKeepsARefusal", Serve::Reply, 200, R"({"other": 1})", 0, EEARegionStatus::NotInEEA,
                   "NotInEEA", false, 0, false},
        LookupCase{"ArrayKeepsARefusal", Serve::Reply, 200, "[true]", 0, EEARegionStatus::Unknown, "", true, 0, false},
        LookupCase{"NoServerKeepsARefusal", Serve::Refuse, 0, nullptr, 0, EEARegionStatus::Unknown, "", true, 0, false},
        // An error status is a failed lookup even when its body says "in the EEA".
        LookupCase{"ErrorStatus", Serve::Reply, 503, kInEea, 2, EEARegionStatus::Unknown, "HTTP error 503", true, 1,
                   false},
        LookupCase{"GarbageKeepsARefusal", Serve::Reply, 200, "<html>gateway says hi", 0, EEARegionStatus::Unknown, "",
                   true, 0, false},
        LookupCase{"GarbageUndecided", Serve::Reply, 200, "<html>gateway says hi", 2, EEARegionStatus::Unknown, "",
                   true, 1, false},
        LookupCase{"FlagNotABoolean", Serve::Reply, 200, R"({"is_request_in_eea_or_unknown": "true"})", 2,
                   EEARegionStatus::Unknown, "", true, 1, false},
        LookupCase{"EmptyReply", Serve::Reply, 200, "", 2, EEARegionStatus::Unknown, "Unknown", false, 1, false},
        LookupCase{"NullReply", Serve::Reply, 200, "null", 2, EEARegionStatus::Unknown, "Unknown", false, 1, false},
        // An object is a record even without the flag, and the flag's default is false.
        LookupCase{"ReplyWithoutTheFlag", Serve::Reply, 200, "{}", 2, EEARegionStatus::NotInEEA, "NotInEEA", false, 1,
                   false},
        LookupCase{"NoAnswerTimesOut", Serve::Silence, 0, nullptr, 2, EEARegionStatus::Unknown, "", true, 1, false},
        LookupCase{"NoServer", Serve::Refuse, 0, nullptr, kNotStored, EEARegionStatus::Unknown, "", true, 1, false}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return std::string(info.param.name); });

// ---- the dialogue --------------------------------------------------------------------------------

TEST_F(PrivacyConsentTest, DialogueNamesTheBrandAndStartsWithConsentOnAndAcceptLocked) {
  StartWithReply(kInEea);
  ConsentDialogue& dialogue = Dialogue();
  EXPECT_EQ(dialogue.PrivacyText->text, "I accept <color=#000080ff>Emberline's</color> Privacy Policy.");
  EXPECT_EQ(dialogue.ConsentText->text,
            "I consent to Emberline's use of my data to optimize the services offered to me and to show me "
            "relevant ads.");
  // The toggle being on is only a proposal: the stored answer is still 2 below, as nothing has
  // been accepted.
  EXPECT_TRUE(dialogue.ConsentToggle->isOn());
  EXPECT_FALSE(dialogue.PrivacyToggle->isOn());
  // Accept cannot be pressed before the privacy policy is accepted.
  dialogue.AcceptButton->Click();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Stored(), 2);
  EXPECT_EQ(MediatorStarts(), 0u);
}

TEST_F(PrivacyConsentTest, AcceptStoresTheConsentToggleAndStartsTheMediator) {
  for (const bool consent : {true, false}) {
    SCOPED_TRACE(consent ? "consent on" : "consent off");
    // Without this, the 1 stored in the first round would keep the dialogue hidden in the second.
    engine::PlayerPrefs::DeleteAll();
    Restart();
    StartWithReply(kInEea);
    ASSERT_TRUE(Shown());
    // Comes before Accept, which does not respond until the policy is accepted.
    Dialogue().PrivacyToggle->Click();
    // The toggle starts on, so a single click turns consent off.
    if (!consent) Dialogue().ConsentToggle->Click();
    Dialogue().AcceptButton->Click();

    EXPECT_EQ(Stored(), consent ? 1 : 0);
    EXPECT_EQ(SharedUtils::GDPRConsent(), consent);
    EXPECT_FALSE(Shown());
    EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
    EXPECT_TRUE(mediator_->IsInitialized);
    // A refusal starts the mediator just as consent does; the two rounds differ only in the stored
    // answer.
    EXPECT_EQ(MediatorStarts(), 1u);
  }
}

TEST_F(PrivacyConsentTest, PrivacyToggleGatesAcceptAndInTheEeaAlsoClose) {
  struct Case {
    const char* reply;
    // True when the close button is locked together with Accept, which is the case in the EEA
    // only.
    bool closeFollows;
  };
  for (const Case& c : {Case{kInEea, true}, Case{kOutsideEea, false}}) {
    SCOPED_TRACE(c.reply);
    engine::PlayerPrefs::DeleteAll();
    Restart();
    StartWithReply(c.reply);
    // Outside the EEA the lookup leaves the dialogue hidden, so it is opened the way the menu does
    // it.
    if (!Shown()) mediator_->ShowConsentDialogue();
    ConsentDialogue& dialogue = Dialogue();
    dialogue.PrivacyToggle->Click();
    EXPECT_TRUE(dialogue.AcceptButton->CanRespond());
    EXPECT_TRUE(dialogue.CloseButton->CanRespond());
    // The second click withdraws the acceptance. Accept locks in both regions, while close stays
    // usable outside the EEA.
    dialogue.PrivacyToggle->Click();
    EXPECT_FALSE(dialogue.AcceptButton->CanRespond());
    EXPECT_EQ(dialogue.CloseButton->CanRespond(), !c.closeFollows);
  }
}

TEST_F(PrivacyConsentTest, ClosingKeepsTheUndecidedAnswerAndAsksAgainAtTheNextStart) {
  StartWithReply(kInEea);
  Dialogue().CloseButton->Click();
  // The consent toggle was still on when the dialogue closed, yet only Accept stores it, so the
  // answer stays undecided.
  EXPECT_EQ(Stored(), 2);
  // Undecided counts as no consent, even though the mediator starts after the close.
  EXPECT_FALSE(SharedUtils::GDPRConsent());
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(MediatorStarts(), 1u);

  Restart();
  // No stored answer is passed, so this run works with what the first one left behind.
  StartWithReply(kInEea);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(MediatorStarts(), 0u);
}

TEST_F(PrivacyConsentTest, ReopeningFromTheMenuNeverStartsTheMediatorAgain) {
  StartWithReply(kOutsideEea);
  // The lookup itself has started the mediator here, so the hides that follow must not do it
  // again.
  ASSERT_EQ(MediatorStarts(), 1u);

  mediator_->ShowConsentDialogue();
  EXPECT_TRUE(Shown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.001f);
  Dialogue().CloseButton->Click();
  EXPECT_FALSE(Shown());
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // The 1 was stored by the lookup outside the EEA; closing the reopened dialogue does not change
  // it.
  EXPECT_EQ(Stored(), 1);

  mediator_->ShowConsentDialogue();
  Dialogue().PrivacyToggle->Click();
  Dialogue().ConsentToggle->Click();
  Dialogue().AcceptButton->Click();
  // The consent toggle was on and one click turned it off, so Accept replaces the 1 with a
  // refusal.
  EXPECT_EQ(Stored(), 0);
  // Still the single start from the lookup, after two further hides of the dialogue.
  EXPECT_EQ(MediatorStarts(), 1u);
}

TEST_F(PrivacyConsentTest, AdsKeepLoadingBehindTheReopenedDialogue) {
  SharedUtils::TestAds = true;  // test ids, so the network loads without an id record
  StartWithReply(kOutsideEea);
  ASSERT_TRUE(mediator_->_FacebookAds);
  mediator_->ShowConsentDialogue();
  // Makes sure the wait below really runs at the slow scale; at normal speed the test would prove
  // nothing.
  ASSERT_FLOAT_EQ(engine::Time::timeScale, 0.001f);
  StepSeconds(3.0f);  // three real seconds are three milliseconds of game time
  EXPECT_TRUE(mediator_->_FacebookAds->IsInterstitialAvailable());
}

TEST_F(PrivacyConsentTest, ShowBeforeTheLookupHasCreatedTheDialogueDoesNothing) {
  // Holds the reply back for longer than the test lasts, so the dialogue cannot appear while it is
  // being asked for.
  server_.Delay(kLookupPath, 30.0);
  server_.Reply(kLookupPath, 200, kInEea, "application/json");
  StartPrivacy();
  Step(2);
  mediator_->ShowConsentDialogue();
  privacy_->ShowConsent();
  // One line from the call through the mediator and one from the direct call.
  EXPECT_EQ(LogCount("Coinwell: Consent Dialogue Not Ready Yet !"), 2u);
  EXPECT_FALSE(privacy_->ConsentDialogue);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(MediatorStarts(), 0u);
}

TEST_F(PrivacyConsentTest, ALookupEndingWhileTheGameIsPausedLeavesItPaused) {
  server_.Reply(kLookupPath, 200, kOutsideEea, "application/json");
  StartPrivacy();
  // Set after the start and before the reply is handled, so the end of the lookup meets a scale
  // that belongs to someone else.
  engine::Time::timeScale = 0.01f;  // the pause screen went up while the lookup ran
  FinishLookup();
  EXPECT_FALSE(Shown());
  // The dialogue was never shown, so it has no time scale to restore. Writing 1.0 here would set
  // the paused game running.
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_EQ(MediatorStarts(), 1u);
}

TEST_F(PrivacyConsentTest, BothOrientationsHaveTheirDialogueWiredToTheFourHandlers) {
  struct Case {
    engine::ScreenOrientation screen;
    const char* rootName;
  };
  const Case cases[] = {
      {engine::ScreenOrientation::LandscapeRight, "Consent-Dialogue (Landscape)"},
      {engine::ScreenOrientation::Portrait, "Consent-Dialogue (Portrait)"},
      {engine::ScreenOrientation::PortraitUpsideDown, "Consent-Dialogue (Portrait)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rootName);
    engine::PlayerPrefs::DeleteAll();
    Restart();
    // Set before the lookup ends, because the orientation decides which dialogue is created.
    engine::Screen::orientation = c.screen;
    StartWithReply(kInEea);
    EXPECT_EQ(privacy_->ConsentDialogue->name, c.rootName);
    // The dialogue hangs below the consent component's object.
    EXPECT_EQ(privacy_->ConsentDialogue->transform()->parent(), privacy_->transform());

    Dialogue().PrivacyToggle->Click();  // CheckConsentStatus
    EXPECT_TRUE(Dialogue().AcceptButton->CanRespond());
    Dialogue().PrivacyButton->Click();  // OpenPrivacyURL
    // The list holds exactly one page in each round, so the restart must have emptied it.
    EXPECT_EQ(engine::Application::openedURLs(), std::vector<std::string>{"https://emberline.example/privacy.html"});
    Dialogue().CloseButton->Click();  // CloseConsentDialogue
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Stored(), 2);
    mediator_->ShowConsentDialogue();
    // Accept responds without another click on the privacy toggle: the one made before closing is
    // kept while the dialogue is hidden. The consent toggle was never touched, so 1 is stored.
    Dialogue().AcceptButton->Click();  // AcceptConsentStatus
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Stored(), 1);
  }
}

TEST_F(PrivacyConsentTest, PrivacyPageOpensOnTheBrandsOwnHost) {
  struct Case {
    Brands brand;
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {Brands::Tidewater, "https://tidewater.example/privacy.html"},
      {Brands::Emberline, "https://emberline.example/privacy.html"},
      {Brands::Quartzel, "https://quartzel.example/privacy.html"},
      {static_cast<Brands>(7), std::nullopt},
  };
  // No privacy step runs in this test, so the dialogues are registered here before one can be
  // instantiated.
  LumoraInteractive::Coinwell::RegisterConsentDialogues();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.brand));
    Restart();
    // Restart has just configured the default brand; this second call puts the case's brand in its
    // place.
    Configure(c.brand);
    // The dialogue stands alone, without a consent component, as its privacy button needs only the
    // configured brand.
    engine::GameObject* object = engine::Resources::Instantiate(LumoraInteractive::Coinwell::kConsentDialogueLandscape);
    ASSERT_NE(object, nullptr);
    object->GetComponent<ConsentDialogue>()->PrivacyButton->Click();
    EXPECT_EQ(engine::Application::openedURLs(), c.url ? std::vector<std::string>{*c.url} : std::vector<std::string>{});
    // The value 7 is none of the configured brands: it opens no page and leaves one log line
    // instead.
    EXPECT_EQ(engine::Log::CountContaining("is not configured !"), c.url ? 0u : 1u);
  }
}

// The hosts come from their own resource, whatever it holds: a bad entry opens nothing rather than
// something half-built.
TEST_F(PrivacyConsentTest, PrivacyHostsResourceIsReadAsGivenAndBadEntriesOpenNothing) {
  struct Case {
    const char* name;
    const char* text;  // null: no resource at all
    std::optional<std::string> url;
  };
  const Case cases[] = {
      {"own host, trailing slash", R"({"Emberline": "https://privacy.emberline.example/"})",
       "https://privacy.emberline.example/privacy.html"},
      {"no resource", nullptr, std::nullopt},
      {"not JSON", R"({"Emberline": "https://emb)", std::nullopt},
      {"not an object", R"(["https://emberline.example"])", std::nullopt},
      {"host not a text", R"({"Emberline": 7})", std::nullopt},
      {"not a web address", R"({"Emberline": "file:///etc/hosts"})", std::nullopt},
      {"brand missing", R"({"Tidewater": "https://tidewater.example"})", std::nullopt},
  };
  // A resource root of the test's own, with the same relative path below it, so that each case
  // decides what the file holds.
  const std::string root = dataDir() + "/resources";
  const std::string file = root + "/LumoraInteractive/Coinwell/PrivacyHosts.json";
  std::filesystem::create_directories(std::filesystem::path(file).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the round before, so the case without a resource really finds none.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(file);
    // The temporary stream is destroyed at the end of this statement, so the text is written out
    // and the file closed before it is read.
    if (c.text != nullptr) std::ofstream(file) << c.text;
    engine::Resources::SetRoot(root);
    // In the first case the host ends in a slash and the page address must still have just one
    // there. Every other entry must give no address at all, not a partial one.
    EXPECT_EQ(LumoraInteractive::Coinwell::PrivacyPageURL(Brands::Emberline), c.url);
  }
}

}  // namespace

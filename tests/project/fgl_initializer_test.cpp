// The start-up sync with the project server, against a loopback server: what is sent, which replies
// are applied, which are given up, and that the mediator starts in every case but a missing id.

#include "project/fgl_initializer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/web/web_service.h"
#include "engine/web/web_settings.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "project/fgl_settings.h"
#include "project/server_settings.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"
#include "tests/common/test_server.h"

namespace {

using namespace LumoraInteractive::Forgeline;
using namespace LumoraInteractive::Coinwell;
using LumoraInteractive::Shared::Brands;
using LumoraInteractive::Shared::PlacementNames;
using LumoraInteractive::Shared::PlacementTypes;
using LumoraInteractive::Shared::Platforms;
using LumoraInteractive::Shared::ServerSettings;
using LumoraInteractive::Shared::SharedUtils;
using Inter = InterstitialAdSequence::AdvertType;
using Banner = BannerAdSequence::AdvertType;
using Strings = std::vector<std::string>;

constexpr const char* kSignature = "test-signature-0123456789-abcdefghijk";
constexpr const char* kProject = "/fgl/fetchproject.php";
constexpr const char* kPlacements = "/fgl/fetchadplacements.php";
constexpr const char* kNetwork = "/lumoraads/scripts/fetchnetworkdata.php";
constexpr const char* kOneNetworkRow =
    R"({"Data":[{"Placement":"MainMenu","IterationType":"Sequential","Adtype":2,"SortIndex":0,)"
    R"("Network":"VUNGLEVIDEOINTERSTITIAL","NetworkListId":3}]})";

constexpr const char* kGoodPlacements = R"({"Data":[{"Placement":"PauseScreen","PlacementType":"Network","Use":1}]})";

class FGLInitializerTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FGLSettings settings;
    settings.ProjectID = 7;
    settings.UserSignature = kSignature;
    settings.Platform = Platforms::Amazon;
    settings.Brand = Brands::Emberline;
    settings.EnableLogs = true;
    settings.EnableAdvertisements = false;
    settings.CampaignType = CampaignType::UniversalCampaign;
    settings.AdPlacement = {AdPlacements(true, PlacementNames::LevelFailed, PlacementTypes::Network)};
    FGLSettings::SetInstanceForTests(settings);
    CWSettings shipped;
    shipped.BannerAdSequences = {BannerAdSequence(IterationTypes::Sequential, PlacementNames::MainMenu,
                                                  std::vector<Banner>{Banner::FACEBOOKBANNER})};
    CWSettings::SetInstanceForTests(shipped);
    SharedUtils::EnsureResetRegistered();
    ServerSettings::SetBaseURL(server_.baseUrl());
    RegionLookupSettings::SetUrl("http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) +
                                 "/getconfig/pubvendors");
    mediator_ = engine::GameObject::Create("Coinwell")->AddComponent<Coinwell>();
  }

  void ReplyAll(const std::string& record, const std::string& placements, const std::string& network) {
    server_.Reply(kProject, 200, record);
    server_.Reply(kPlacements, 200, placements);
    server_.Reply(kNetwork, 200, network);
  }

  FGL_Initializer* StartSync() {
    initializer_ = engine::GameObject::Create("Initializer")->AddComponent<FGL_Initializer>();
    Step();  // Start runs in the next frame
    return initializer_;
  }
  // Runs until the mediator was started and the `requests` the server received were all answered and
  // handled (routines resume in the frame their transfer finished).
  void SyncUntilStarted(std::size_t requests) {
    ASSERT_TRUE(PumpUntil([&] {
      return MediatorStarted() && server_.requestCount() >= requests &&
             engine_->Service<engine::WebService>().activeCount() == 0;
    }));
    Step(2);
  }
  void PumpFor(double seconds) {
    (void)PumpUntil([] { return false; }, seconds);
  }
  bool MediatorStarted() const { return mediator_->_Privacy.get() != nullptr; }
  static std::vector<std::string> ForgelineLines() {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::Captured()) {
      if (line.text.rfind("Forgeline: ", 0) == 0) out.push_back(line.text);
    }
    return out;
  }
  static bool SignatureLogged() {
    for (const auto& line : engine::Log::Captured()) {
      if (line.text.find(kSignature) != std::string::npos) return true;
    }
    return false;
  }
  static void ExpectShippedSettings() {
    EXPECT_FALSE(FGLSettings::IsAdvertisementsEnabled());
    EXPECT_EQ(FGLSettings::Instance().CampaignType, CampaignType::UniversalCampaign);
    ASSERT_EQ(FGLSettings::Instance().AdPlacement.size(), 1u);
    EXPECT_EQ(FGLSettings::Instance().AdPlacement[0].PlacementName, PlacementNames::LevelFailed);
    ASSERT_EQ(CWSettings::GetBannerAdSequences().size(), 1u);
    EXPECT_TRUE(CWSettings::GetInterstitialAdSequences().empty());
  }

  testing_support::LoopbackServer server_;
  Coinwell* mediator_ = nullptr;
  FGL_Initializer* initializer_ = nullptr;
};

TEST_F(FGLInitializerTest, EachRequestSendsItsFieldsInOrder) {
  ReplyAll(R"({"EnableLog":true})", R"({"Data":[]})", kOneNetworkRow);
  StartSync();
  SyncUntilStarted(3);

  // The mediator, once started, posts the house-ad request as well; only the sync's three count here.
  auto requests = server_.requests();
  std::erase_if(requests, [](const auto& r) { return r.path == "/lumoraads/scripts/fetchcpproject.php"; });
  ASSERT_EQ(requests.size(), 3u);
  std::map<std::string, testing_support::RecordedRequest> byPath;
  for (const auto& r : requests) byPath[r.path] = r;
  using Fields = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(byPath[kProject].method, "POST");
  EXPECT_EQ(byPath[kProject].fields, (Fields{{"ProjectId", "7"},
                                             {"Signature", kSignature},
                                             {"Version", engine::Application::version},
                                             {"Platform", "Amazon"}}));
  EXPECT_EQ(byPath[kPlacements].fields,
            (Fields{{"ProjectId", "7"}, {"Signature", kSignature}, {"Platform", "Amazon"}}));
  EXPECT_EQ(byPath[kNetwork].fields,
            (Fields{{"ProjectId", "7"}, {"Signature", kSignature}, {"Platform", "Amazon"}, {"Brand", "Emberline"}}));
  // The project record came first; the other two only after it.
  EXPECT_EQ(requests[0].path, kProject);
  // The two later replies may arrive in either order.
  Strings lines = ForgelineLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Forgeline: Project record fetched from server for Project ID: 7 - Platform: Amazon");
  std::sort(lines.begin() + 1, lines.end());
  EXPECT_EQ(lines[1], "Forgeline: Project ad placements fetched from server for Project ID: 7 - Platform: Amazon");
  EXPECT_EQ(lines[2], "Forgeline: Project network data fetched from server for Project ID: 7 - Platform: Amazon");
  EXPECT_FALSE(SignatureLogged());
}

TEST_F(FGLInitializerTest, TheOtherTwoRequestsAreOnTheirWayWhenTheMediatorStarts) {
  ReplyAll(R"({"EnableLog":true})", kGoodPlacements, kOneNetworkRow);
  server_.Delay(kPlacements, 0.3);
  server_.Delay(kNetwork, 0.3);
  engine::Time::timeScale = 0.0f;  // replies are waited for in frames, not in game time
  StartSync();
  ASSERT_TRUE(PumpUntil([&] { return MediatorStarted(); }));
  // Placements, network data and the consent step's region lookup, which Init started after them.
  EXPECT_EQ(engine_->Service<engine::WebService>().activeCount(), 3u);
  EXPECT_FALSE(LogHas("Project ad placements"));
  ASSERT_TRUE(
      PumpUntil([] { return LogHas("Project network data fetched") && LogHas("Project ad placements fetched"); }));
}

TEST_F(FGLInitializerTest, UnassignedProjectIdSendsNothingAndStartsNothing) {
  FGLSettings::Instance().ProjectID = -1;
  ReplyAll("{}", R"({"Data":[]})", kOneNetworkRow);
  StartSync();
  StepSeconds(1.0f);
  EXPECT_EQ(server_.requestCount(), 0u);
  EXPECT_EQ(LogCount("Forgeline: Project Id hasn't been assigned. Please sync this project !"), 1u);
  EXPECT_FALSE(MediatorStarted());
}

TEST_F(FGLInitializerTest, ProjectIdZeroIsAnIdAndIsSent) {
  FGLSettings::Instance().ProjectID = 0;
  ReplyAll("{}", R"({"Data":[]})", kOneNetworkRow);
  StartSync();
  SyncUntilStarted(3);
  EXPECT_EQ(server_.requests()[0].Field("ProjectId"), "0");
}

TEST_F(FGLInitializerTest, EmptyRecordTurnsNetworkAdsOnAndTheRestOff) {
  FGLSettings::Instance().EnableTestAds = true;
  FGLSettings::Instance().EnableCrossPromo = true;
  ReplyAll("{}", R"({"Data":[]})", kOneNetworkRow);
  StartSync();
  SyncUntilStarted(3);
  const FGLSettings& s = FGLSettings::Instance();
  EXPECT_TRUE(s.EnableAdvertisements);
  EXPECT_FALSE(s.EnableTestAds);
  EXPECT_FALSE(s.EnableCrossPromo);
  EXPECT_FALSE(s.EnableLogs);
  EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::LocalCampaign);
  // Logging took the record's value once the record was applied: the record line is the last one.
  EXPECT_FALSE(SharedUtils::EnableLogs);
  EXPECT_EQ(ForgelineLines(),
            (Strings{"Forgeline: Project record fetched from server for Project ID: 7 - Platform: Amazon"}));
  EXPECT_TRUE(s.AdPlacement.empty()) << "an empty placement list replaces the shipped one";
}

TEST_F(FGLInitializerTest, FailedIsAnErrorForTheRecordOnly) {
  // The record: "FAILED" in any case is a refusal; the mediator still starts, nothing else is asked.
  server_.Reply(kProject, 200, "Project fetch FAILED");
  StartSync();
  SyncUntilStarted(1);
  StepSeconds(0.5f);
  // Besides the record, only the started mediator's house-ad request.
  EXPECT_EQ(server_.requestCount() - server_.requestCount("/lumoraads/scripts/fetchcpproject.php"), 1u);
  EXPECT_EQ(LogCount("Forgeline: Project record not synced to server for Project ID: 7 - Platform: Amazon"), 1u);
  ExpectShippedSettings();
}

TEST_F(FGLInitializerTest, PlacementsReplyWithFailedIsDataAndUseTwoIsTrue) {
  ReplyAll(R"({"ShowAds":true,"EnableLog":true})",
           R"({"Data":[{"Placement":"LevelComplete","PlacementType":"Both","Use":2},)"
           R"({"Placement":"MainMenu","PlacementType":"CrossPromo","Use":0}],"Status":"failed"})",
           kOneNetworkRow);
  StartSync();
  SyncUntilStarted(3);
  const auto& placements = FGLSettings::Instance().AdPlacement;
  ASSERT_EQ(placements.size(), 2u);
  EXPECT_TRUE(placements[0].Use);
  EXPECT_EQ(placements[0].PlacementName, PlacementNames::LevelComplete);
  EXPECT_EQ(placements[0].PlacementType, PlacementTypes::Both);
  EXPECT_FALSE(placements[1].Use);
  EXPECT_EQ(placements[1].PlacementType, PlacementTypes::CrossPromo);
}

TEST_F(FGLInitializerTest, NetworkRowsBecomeTheFourSequenceLists) {
  ReplyAll(
      R"({"EnableLog":true})", R"({"Data":[]})",
      R"({"Data":[)"
      R"({"Placement":"MainMenu","IterationType":"RoundRobin","Adtype":2,"SortIndex":0,"Network":"ADCOLONYVIDEOINTERSTITIAL","NetworkListId":7},)"
      R"({"Placement":"MainMenu","IterationType":"RoundRobin","Adtype":4,"SortIndex":1,"Network":"SOMEVIDEO","NetworkListId":7},)"
      R"({"Placement":"MainMenu","IterationType":"RoundRobin","Adtype":2,"SortIndex":2,"Network":"FACEBOOKINTERSTITIAL","NetworkListId":7},)"
      R"({"Placement":"LevelSelection","IterationType":"Sequential","Adtype":5,"SortIndex":0,"Network":"INMOBIBANNER","NetworkListId":9},)"
      R"({"Placement":"LevelComplete","IterationType":"Sequential","Adtype":2,"SortIndex":0,"Network":"LEADBOLTSTATICNTERSTITIAL","NetworkListId":11}]})");
  CWSettings::Instance().RewardedAdSequences = {
      RewardedAdSequence(IterationTypes::Sequential, PlacementNames::MainMenu)};
  StartSync();
  SyncUntilStarted(3);
  ASSERT_TRUE(PumpUntil([] { return LogHas("Project network data fetched"); }));

  const auto& banners = CWSettings::GetBannerAdSequences();
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].PlacementName, PlacementNames::LevelSelection);
  EXPECT_EQ(banners[0].Networks(), std::vector<Banner>{Banner::INMOBIBANNER});
  const auto& inters = CWSettings::GetInterstitialAdSequences();
  ASSERT_EQ(inters.size(), 2u);
  EXPECT_EQ(inters[0].IterationType, IterationTypes::RoundRobin);
  EXPECT_EQ(inters[0].Networks(), (std::vector<Inter>{Inter::ADCOLONYVIDEOINTERSTITIAL, Inter::FACEBOOKINTERSTITIAL}));
  EXPECT_EQ(inters[1].PlacementName, PlacementNames::LevelComplete);
  EXPECT_EQ(inters[1].Networks(), std::vector<Inter>{Inter::LEADBOLTSTATICNTERSTITIAL});
  EXPECT_TRUE(CWSettings::GetRewardedAdSequences().empty());
  EXPECT_TRUE(CWSettings::GetNativeAdAdSequences().empty());
}

// How the project record request ends, and what the game then does: always the shipped settings and
// a started mediator, never the other two requests.
struct RecordFailureCase {
  const char* name;
  int status;  // 0: nobody listens
  const char* body;
  const char* expectedLine;  // empty: the request's own error text, whatever it is
};

class RecordFailureTest : public FGLInitializerTest, public ::testing::WithParamInterface<RecordFailureCase> {};

TEST_P(RecordFailureTest, StartsTheMediatorWithTheShippedSettings) {
  const RecordFailureCase& c = GetParam();
  if (c.status == 0) {
    ServerSettings::SetBaseURL("http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) + "/");
  } else {
    ReplyAll("", R"({"Data":[]})", kOneNetworkRow);
    server_.Reply(kProject, c.status, c.body);
  }
  StartSync();
  ASSERT_TRUE(PumpUntil([&] { return MediatorStarted(); }));
  StepSeconds(0.5f);
  EXPECT_LE(server_.requestCount() - server_.requestCount("/lumoraads/scripts/fetchcpproject.php"), 1u);
  EXPECT_EQ(server_.requestCount(kPlacements) + server_.requestCount(kNetwork), 0u);
  ExpectShippedSettings();
  const auto lines = ForgelineLines();
  ASSERT_EQ(lines.size(), 1u);
  if (c.expectedLine[0] != '\0') {
    EXPECT_EQ(lines[0], c.expectedLine);
  }
  EXPECT_EQ(lines[0].find("fetched from server"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordFailureTest,
    ::testing::Values(
        RecordFailureCase{"NetworkFailure", 0, "", ""}, RecordFailureCase{"ErrorStatus", 500, "{}", ""},
        RecordFailureCase{"ErrorReply", 200, "Signature mismatch",
                          "Forgeline: Project record not synced to server for Project ID: 7 - Platform: Amazon"},
        RecordFailureCase{"NotJson", 200, "<html>hello</html>",
                          "Forgeline: Project record reply could not be read for Project ID: 7 - Platform: Amazon"},
        RecordFailureCase{"WrongType", 200, R"({"ShowAds":"yes"})",
                          "Forgeline: Project record reply could not be read for Project ID: 7 - Platform: Amazon"},
        RecordFailureCase{"Array", 200, "[]",
                          "Forgeline: Project record reply could not be read for Project ID: 7 - Platform: Amazon"},
        RecordFailureCase{"UndefinedCampaign", 200, R"({"ShowAds":true,"CampaignType":9})",
                          "Forgeline: Project record reply could not be read for Project ID: 7 - Platform: Amazon"}),
    [](const auto& info) { return std::string(info.param.name); });

// Placement and network-data replies that are given up whole: nothing applied, no success line, and
// the other reply still applied.
struct BadReplyCase {
  const char* name;
  const char* placements;
  const char* network;
  bool placementsApplied;
  bool networkApplied;
};

class BadReplyTest : public FGLInitializerTest, public ::testing::WithParamInterface<BadReplyCase> {};

TEST_P(BadReplyTest, IsGivenUpWhole) {
  const BadReplyCase& c = GetParam();
  ReplyAll(R"({"EnableLog":true})", c.placements, c.network);
  StartSync();
  SyncUntilStarted(3);
  StepSeconds(0.2f);
  EXPECT_EQ(LogHas("Project ad placements fetched"), c.placementsApplied);
  EXPECT_EQ(LogHas("Project network data fetched"), c.networkApplied);
  ASSERT_EQ(FGLSettings::Instance().AdPlacement.size(), 1u);
  EXPECT_EQ(FGLSettings::Instance().AdPlacement[0].PlacementName,
            c.placementsApplied ? PlacementNames::PauseScreen : PlacementNames::LevelFailed);
  EXPECT_EQ(CWSettings::GetInterstitialAdSequences().size(), c.networkApplied ? 1u : 0u);
  EXPECT_EQ(CWSettings::GetBannerAdSequences().size(), c.networkApplied ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadReplyTest,
    ::testing::Values(
        BadReplyCase{"UnknownPlacementName", R"({"Data":[{"Placement":"Mainmenu","PlacementType":"Network","Use":1}]})",
                     kOneNetworkRow, false, true},
        BadReplyCase{"UnknownPlacementType",
                     R"({"Data":[{"Placement":"PauseScreen","PlacementType":"Network","Use":1},)"
                     R"({"Placement":"MainMenu","PlacementType":"Banner","Use":1}]})",
                     kOneNetworkRow, false, true},
        BadReplyCase{"PlacementsNotJson", "Data: none", kOneNetworkRow, false, true},
        BadReplyCase{"PlacementsWithoutData", R"({"Rows":[]})", kOneNetworkRow, false, true},
        BadReplyCase{"PlacementUseAsText",
                     R"({"Data":[{"Placement":"PauseScreen","PlacementType":"Network","Use":"1"}]})", kOneNetworkRow,
                     false, true},
        BadReplyCase{"UnknownNetwork", kGoodPlacements,
                     R"({"Data":[{"Placement":"MainMenu","IterationType":"Sequential","Adtype":2,"SortIndex":0,)"
                     R"("Network":"FACEBOOKBANNER","NetworkListId":3}]})",
                     true, false},
        BadReplyCase{"UnknownIterationType", kGoodPlacements,
                     R"({"Data":[{"Placement":"MainMenu","IterationType":"Random","Adtype":2,"SortIndex":0,)"
                     R"("Network":"FACEBOOKINTERSTITIAL","NetworkListId":3}]})",
                     true, false},
        BadReplyCase{"EmptyNetworkArray", kGoodPlacements, R"({"Data":[]})", true, false},
        BadReplyCase{"NetworkRowNotAnObject", kGoodPlacements, R"({"Data":[5]})", true, false},
        BadReplyCase{"NetworkTruncated", kGoodPlacements, R"({"Data":[{"Placement":"MainMenu")", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FGLInitializerTest, OversizedReplyIsGivenUpAsANetworkFailure) {
  engine::WebSettings::EnsureRegistered();
  engine::WebSettings::maxBodyBytes = 4096;
  ReplyAll(R"({"EnableLog":true})", kGoodPlacements,
           std::string(R"({"Data":[)") + std::string(8000, ' ') + kOneNetworkRow + "]}");
  StartSync();
  SyncUntilStarted(3);
  StepSeconds(0.2f);
  EXPECT_TRUE(LogHas("Project ad placements fetched"));
  EXPECT_FALSE(LogHas("Project network data"));
  EXPECT_EQ(CWSettings::GetBannerAdSequences().size(), 1u);
}

TEST_F(FGLInitializerTest, NetworkErrorReplyIsWrittenWithAsterisksEvenWithLogsOffAndWithoutTheSignature) {
  ReplyAll("{}", kGoodPlacements, std::string("Sorry, no network data for signature ") + kSignature);
  StartSync();
  SyncUntilStarted(3);
  ASSERT_TRUE(PumpUntil([] { return LogHas("********"); }));
  EXPECT_EQ(LogCount("********Sorry, no network data for signature ***"), 1u);
  EXPECT_FALSE(SignatureLogged());
  EXPECT_EQ(CWSettings::GetBannerAdSequences().size(), 1u);
}

TEST_F(FGLInitializerTest, PlainHttpToAnotherHostIsRefusedWithOneErrorAndAdsStillStart) {
  ServerSettings::SetBaseURL("http://user:pass@project-server.example/");
  StartSync();
  ASSERT_TRUE(PumpUntil([&] { return MediatorStarted(); }));
  StepSeconds(0.2f);
  std::vector<std::string> errors;
  for (const auto& line : engine::Log::Captured()) {
    // The house ads, started with the mediator, refuse the same address with a line of their own.
    if (line.level == engine::LogLevel::Error && line.text.rfind("Coinwell: ", 0) != 0) errors.push_back(line.text);
    EXPECT_EQ(line.text.find("pass"), std::string::npos) << line.text;
  }
  EXPECT_FALSE(SignatureLogged());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("project-server.example"), std::string::npos);
  EXPECT_EQ(ForgelineLines(), errors) << "the refusal is the only line: nothing else is reported twice";
  ExpectShippedSettings();
}

TEST_F(FGLInitializerTest, OfflineFailsAtOnceAsANetworkFailure) {
  ServerSettings::SetOffline(true);
  StartSync();
  Step(2);
  EXPECT_TRUE(MediatorStarted());
  EXPECT_EQ(server_.requestCount(), 0u);
  EXPECT_EQ(ForgelineLines(), (Strings{"Forgeline: No project server is set: the game runs offline"}));
  ExpectShippedSettings();
}

TEST_F(FGLInitializerTest, DestroyedBeforeTheReplyLeavesEverythingShipped) {
  ReplyAll(R"({"ShowAds":true})", kGoodPlacements, kOneNetworkRow);
  server_.Delay(kProject, 0.5);
  StartSync();
  Step(3);  // the request is on its way
  engine::Destroy(initializer_->gameObject());
  PumpFor(1.0);  // long enough for the delayed reply to have come
  EXPECT_FALSE(MediatorStarted());
  ExpectShippedSettings();
  EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(FGLInitializerTest, DestroyedAfterTheRecordCancelsTheOtherTwo) {
  ReplyAll(R"({"ShowAds":true,"EnableLog":true})", kGoodPlacements, kOneNetworkRow);
  server_.Delay(kPlacements, 0.5);
  server_.Delay(kNetwork, 0.5);
  StartSync();
  ASSERT_TRUE(PumpUntil([&] { return MediatorStarted(); }));
  engine::Destroy(initializer_->gameObject());
  StepSeconds(0.2f);
  PumpFor(1.0);  // long enough for the delayed reply to have come
  EXPECT_TRUE(FGLSettings::IsAdvertisementsEnabled());
  EXPECT_EQ(FGLSettings::Instance().AdPlacement[0].PlacementName, PlacementNames::LevelFailed);
  EXPECT_EQ(CWSettings::GetBannerAdSequences().size(), 1u);
  EXPECT_FALSE(LogHas("Project ad placements"));
}

// --- building sequences from rows, without a server ---

FGL_Initializer::NetworkServerDataFetch Row(int list, int adtype, const char* network,
                                            const char* placement = "MainMenu") {
  FGL_Initializer::NetworkServerDataFetch row;
  row.Placement = placement;
  row.IterationType = "Sequential";
  row.Adtype = adtype;
  row.Network = network;
  row.NetworkListId = list;
  return row;
}

TEST(FGLInitializerSequences, ListIdsAndKindsSplitSequencesAndOtherKindsAreSkipped) {
  // A skipped first row, a list id that comes back after another, and one list id shared by two kinds.
  const auto lists = FGL_Initializer::BuildSequences({
      Row(4, 1, "ICONROW"),
      Row(7, 2, "APPLOVINVIDEOINTERSTITIAL"),
      Row(9, 5, "IRONSOURCEBANNER", "LevelSelection"),
      Row(7, 2, "VUNGLEVIDEOINTERSTITIAL"),
      Row(12, 6, "ADCOLONYREWARDEDVIDEO"),
      Row(12, 3, "FACEBOOKNATIVEAD"),
      Row(12, 6, "VUNGLEREWARDEDVIDEO"),
  });
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->Interstitial.size(), 2u);
  EXPECT_EQ(lists->Interstitial[0].Networks(), std::vector<Inter>{Inter::APPLOVINVIDEOINTERSTITIAL});
  EXPECT_EQ(lists->Interstitial[1].Networks(), std::vector<Inter>{Inter::VUNGLEVIDEOINTERSTITIAL});
  ASSERT_EQ(lists->Banner.size(), 1u);
  EXPECT_EQ(lists->Banner[0].PlacementName, PlacementNames::LevelSelection);
  EXPECT_EQ(lists->Rewarded.size(), 2u);
  EXPECT_EQ(lists->Native.size(), 1u);
}

TEST(FGLInitializerSequences, OnlySkippedKindsGiveFourEmptyLists) {
  const auto lists = FGL_Initializer::BuildSequences({Row(1, 4, "ANYTHING"), Row(1, 0, "ZERO")});
  ASSERT_TRUE(lists);
  EXPECT_TRUE(lists->Banner.empty() && lists->Interstitial.empty() && lists->Rewarded.empty() && lists->Native.empty());
  EXPECT_FALSE(FGL_Initializer::BuildSequences({Row(1, 2, "VUNGLEVIDEOINTERSTITIAL", "Pause")}));
}

TEST(FGLInitializerSequences, TenThousandRowsBuildInOrder) {
  std::vector<FGL_Initializer::NetworkServerDataFetch> rows;
  for (int list = 0; list < 2000; ++list) {
    for (int i = 0; i < 5; ++i) rows.push_back(Row(list, 2, "INMOBIINTERSTITIAL"));
  }
  const auto lists = FGL_Initializer::BuildSequences(rows);
  ASSERT_TRUE(lists);
  ASSERT_EQ(lists->Interstitial.size(), 2000u);
  EXPECT_EQ(lists->Interstitial.back().Networks().size(), 5u);
}

}  // namespace

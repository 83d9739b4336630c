// The game's ad facade: its gates (ads off, house ads off, no mediator, mediator not started) with
// their warnings, the house-ad fallback to the network interstitial, and the conditional house ad's
// two save-file counters.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/files.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/ads_manager.h"
#include "project/fgl_settings.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using Strings = std::vector<std::string>;
using P = PlacementNames;
using LumoraInteractive::Forgeline::AdPlacements;
using LumoraInteractive::Forgeline::FGL_SaveSystem;
using LumoraInteractive::Forgeline::SaveData;
using LumoraInteractive::Shared::PlacementTypes;

// Sends requests through AdsManager's static calls and checks what comes out: the captured log
// lines, the calls recorded by the fake networks and the fake house ads, and the counters in
// SaveData. Prepare must run first, because it sets the two ad switches and brings the mediator to
// one of three states. Absent makes no mediator, Created makes one without starting it, and
// Started also installs the fakes and clears the records. The request follows, and then the
// comparisons.
enum class Mediator : int { Absent = 0, Created = 1, Started = 2 };

class AdsManagerTest : public MediationTest {
 protected:
  void SetUp() override {
    MediationTest::SetUp();
    // Every screen's interstitial goes to the faked Vungle slot; the pause banner to the faked AppLovin.
    for (P p : {P::MainMenu, P::PauseScreen, P::LevelComplete, P::LevelFailed}) {
      // A one-entry sequence leaves the mediator a single network to try, so an expected "V.show"
      // depends on no rotation or earlier show.
      Settings().InterstitialAdSequences.emplace_back(IterationTypes::Sequential, p,
                                                      std::vector<Inter>{Inter::VUNGLEVIDEOINTERSTITIAL});
    }
    Settings().BannerAdSequences = {
        {IterationTypes::Sequential, P::PauseScreen, std::vector<Banner>{Banner::APPLOVINBANNER}}};
  }

  // Each state builds on the one before, so the function returns once the asked state is reached.
  // crossPromo stays null below Started, so a test that reads it must ask for Started;
  // houseFetched has no effect in the other states.
  void Prepare(Mediator state, bool ads, bool houseAds, bool houseFetched = false) {
    FGLSettings settings;
    settings.EnableAdvertisements = ads;
    settings.EnableCrossPromo = houseAds;
    FGLSettings::SetInstanceForTests(settings);
    if (state == Mediator::Absent) return;
    mediator = MakeMediator();
    if (state == Mediator::Created) return;
    mediator->InitializeCW();  // started, as after the consent step
    Install<FakeFullscreen<CW_Vungle>>(mediator, mediator->_Vungle, "V", true);
    Install<FakeBanner<CW_AppLovin>>(mediator, mediator->_AppLovin, "L", true);
    crossPromo = mediator->gameObject()->AddComponent<FakeCrossPromo>();
    crossPromo->fetched = houseFetched;
    mediator->_LumoraAds = crossPromo;
    // Start-up may leave traces of its own. Wiping both records last lets the tests compare whole
    // lists instead of searching them.
    Calls().clear();
    engine::Log::ClearCaptured();
  }

  static Strings ForgelineLines() { return LinesStartingWith("Forgeline: "); }

  Coinwell* mediator = nullptr;
  FakeCrossPromo* crossPromo = nullptr;
};

// The request is stored as a callable because it must run after Prepare, not while the table is
// built. An empty list is a demand too: nothing of that kind may appear.
struct GateCase {
  const char* name;
  Mediator state;
  bool ads, houseAds;
  std::function<void()> call;
  Strings lines;       // the facade's lines ("Forgeline: ...")
  Strings networkAds;  // what the faked networks were asked to show
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as raw bytes.
void PrintTo(const GateCase& c, std::ostream* os) { *os << c.name; }

const std::string kNotAvailable = "Forgeline: Coinwell Instance Not Available !";
const std::string kNotInitialized = "Forgeline: Coinwell Instance Not Initialized !";
const std::string kShowLevelComplete =
    "Forgeline: Show Advertisement Called ----------> Placement Name : LevelComplete";

// use is the placement's own switch, separate from the global ads switch; with either one off the
// request ends without a log line.
void ShowPlacement(PlacementTypes type, bool use = true) {
  AdsManager::ShowAds(AdPlacements(use, P::LevelComplete, type));
}

class AdsManagerGateTest : public AdsManagerTest, public testing::WithParamInterface<GateCase> {};

// Some rows pin the gate order by failing two gates at once. With no mediator and house ads off,
// the icon request warns about the mediator, so it tests that first; the native request stays
// silent, so it tests the switch first.
TEST_P(AdsManagerGateTest, EachRequestPassesItsGatesInOrderOrStopsWithItsWarning) {
  const GateCase& c = GetParam();
  Prepare(c.state, c.ads, c.houseAds);
  c.call();
  EXPECT_EQ(ForgelineLines(), c.lines);
  Strings shown;
  for (const auto& call : Calls()) {
    // Readiness questions such as "V.ready?" land in the same record, so only entries ending in
    // ".show" are kept.
    if (call.ends_with(".show")) shown.push_back(call);
  }
  EXPECT_EQ(shown, c.networkAds);
}

// clang-format off
// name, mediator, EnableAdvertisements, EnableCrossPromo, request, facade lines, network ads shown
INSTANTIATE_TEST_SUITE_P(Gates, AdsManagerGateTest, testing::Values(
    GateCase{"AdsOff", Mediator::Started, false, true, [] { ShowPlacement(PlacementTypes::Network); }, {}, {}},
    GateCase{"PlacementNotUsed", Mediator::Started, true, true, [] { ShowPlacement(PlacementTypes::Network, false); },
             {}, {}},
    GateCase{"NoMediator", Mediator::Absent, true, true, [] { ShowPlacement(PlacementTypes::Network); },
             {kNotAvailable}, {}},
    GateCase{"MediatorNotStarted", Mediator::Created, true, true, [] { ShowPlacement(PlacementTypes::Network); },
             {kNotInitialized}, {}},
    GateCase{"Network", Mediator::Started, true, false, [] { ShowPlacement(PlacementTypes::Network); },
             {kShowLevelComplete}, {"V.show"}},
    GateCase{"HouseAdWithHouseAdsOffShowsNothing", Mediator::Started, true, false,
             [] { ShowPlacement(PlacementTypes::CrossPromo); }, {}, {}},
    GateCase{"HouseAdNotFetchedFallsBackToTheNetwork", Mediator::Started, true, true,
             [] { ShowPlacement(PlacementTypes::CrossPromo); }, {kShowLevelComplete}, {"V.show"}},
    GateCase{"BothWithHouseAdsOffShowsTheNetwork", Mediator::Started, true, false,
             [] { ShowPlacement(PlacementTypes::Both); }, {kShowLevelComplete}, {"V.show"}},
    GateCase{"BothWithHouseAdsOffStillNeedsTheMediator", Mediator::Absent, true, false,
             [] { ShowPlacement(PlacementTypes::Both); }, {kNotAvailable}, {}},
    GateCase{"BannerIgnoresTheAdsSwitch", Mediator::Started, false, false, [] { AdsManager::ShowBanner(P::PauseScreen); },
             {"Forgeline: Show Banner Called ----------> Placement Name : PauseScreen"}, {"L.show"}},
    GateCase{"IconTestsTheMediatorFirst", Mediator::Absent, true, false, [] { AdsManager::ShowCrosspromoIcon(); },
             {kNotAvailable}, {}},
    GateCase{"NativeHouseAdTestsTheSwitchFirst", Mediator::Absent, true, false,
             [] { AdsManager::ShowCrosspromoNativeAd(); }, {}, {}},
    GateCase{"IconWithHouseAdsOff", Mediator::Started, true, false, [] { AdsManager::ShowCrosspromoIcon(); }, {}, {}},
    GateCase{"IconLogsEvenWhenNotFetched", Mediator::Started, true, true, [] { AdsManager::ShowCrosspromoIcon(); },
             {"Forgeline: Show Icon Called ---------->"}, {}},
    GateCase{"AnalyticsNeedAStartedMediator", Mediator::Created, true, true, [] { AdsManager::LevelCompletedEvent(4); },
             {kNotInitialized}, {}}),
    [](const testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(AdsManagerTest, AShownHouseInterstitialHidesTheNetworkBanner) {
  // The test puts no banner on screen, yet the hide is still sent: the house ad clears the banner
  // without depending on there being one.
  Prepare(Mediator::Started, true, true, /*houseFetched=*/true);
  ShowPlacement(PlacementTypes::CrossPromo);
  EXPECT_EQ(crossPromo->calls, (Strings{"interstitial"}));
  EXPECT_EQ(Calls(), (Strings{"L.hide"}));  // no network interstitial
  EXPECT_EQ(ForgelineLines(),
            (Strings{"Forgeline: Hide Banner Called ---------->",
                     "Forgeline: Show CrossPromo Called ----------> Placement Name : LevelComplete"}));
}

TEST_F(AdsManagerTest, RewardedAvailabilityWithoutAMediatorIsFalse) {
  Prepare(Mediator::Absent, true, true);
  EXPECT_FALSE(AdsManager::IsRewardVideoAvailable(P::MainMenu));
}

// ---- the conditional house ad ---------------------------------------------------------------------

TEST_F(AdsManagerTest, OneCallInFiveOffersTheHouseAdAndTheOthersShowTheNetwork) {
  Prepare(Mediator::Started, true, true, /*houseFetched=*/true);
  SaveData::Instance = std::make_unique<SaveData>();
  std::string pattern;
  for (int i = 0; i < 12; ++i) {
    // Growth of the house ad's own call list marks a house turn; N says only that the list did not
    // grow.
    const std::size_t before = crossPromo->calls.size();
    ShowPlacement(PlacementTypes::Both);
    pattern += crossPromo->calls.size() > before ? 'H' : 'N';
  }
  // The house ad comes when the conditional counter is 0 and again at 5, after which it restarts
  // at 1. Calls 1, 6 and 11 are therefore house turns, and call 12 moves the counter from 1 to 2.
  // The three turns bring the other counter to 3.
  EXPECT_EQ(pattern, "HNNNNHNNNNHN");
  EXPECT_EQ(SaveData::Instance->LumoraAdsConditionalCounter, 2);
  EXPECT_EQ(SaveData::Instance->LumoraAdsCounter, 3);
  EXPECT_FALSE(std::filesystem::exists(FGL_SaveSystem::GetSavePath()));  // below the threshold: memory only
}

struct CounterCase {
  int conditional, counter;
  bool houseAd;
  int conditionalAfter, counterAfter;
  bool saved;
};

// In these rows a conditional value divisible by five gives a house turn, and the value after is
// the non-negative remainder by five plus one: 10 gives 1, 3 gives 4, and -7 leaves 3 and gives 4,
// where C++'s % would leave -2. The other counter moves only on a house turn: 5 becomes 6 unsaved,
// while 6 and 9 restart at 1 and save.
TEST_F(AdsManagerTest, TheHouseAdCounterRestartsAtOneAndSavesOnceItHadReachedSix) {
  const CounterCase cases[] = {
      {0, 0, true, 1, 1, false}, {5, 5, true, 1, 6, false},  {10, 6, true, 1, 1, true},
      {0, 9, true, 1, 1, true},  {3, 6, false, 4, 6, false}, {-7, 2, false, 4, 2, false},
  };
  Prepare(Mediator::Started, true, true, /*houseFetched=*/true);
  for (const CounterCase& c : cases) {
    // A file left by the row before would pass for this row's save: row 0/9 writes one and row 3/6
    // expects none.
    std::filesystem::remove(FGL_SaveSystem::GetSavePath());
    SaveData::Instance = std::make_unique<SaveData>();
    SaveData::Instance->LumoraAdsConditionalCounter = c.conditional;
    SaveData::Instance->LumoraAdsCounter = c.counter;
    crossPromo->calls.clear();

    ShowPlacement(PlacementTypes::Both);

    const std::string row = std::to_string(c.conditional) + "/" + std::to_string(c.counter);
    EXPECT_EQ(!crossPromo->calls.empty(), c.houseAd) << row;
    EXPECT_EQ(SaveData::Instance->LumoraAdsConditionalCounter, c.conditionalAfter) << row;
    EXPECT_EQ(SaveData::Instance->LumoraAdsCounter, c.counterAfter) << row;
    EXPECT_EQ(std::filesystem::exists(FGL_SaveSystem::GetSavePath()), c.saved) << row;
    if (c.saved) {
      const auto text = engine::Files::ReadAllText(FGL_SaveSystem::GetSavePath());
      ASSERT_TRUE(text.has_value());
      // Finding 1 in the file shows that the restart came before the write; saving first would
      // have stored the old 6 or 9.
      EXPECT_NE(text->find("\"LumoraAdsCounter\": 1"), std::string::npos) << row;
    }
  }
}

TEST_F(AdsManagerTest, AHouseAdThatIsNotReadyStillCountsAndShowsTheNetworkInstead) {
  Prepare(Mediator::Started, true, true, /*houseFetched=*/false);
  SaveData::Instance = std::make_unique<SaveData>();
  ShowPlacement(PlacementTypes::Both);
  EXPECT_EQ(Calls(), (Strings{"V.ready?", "V.show"}));
  // The fallback uses up the house ad's turn: both counters move as if it had been shown, so the
  // next house offer comes five calls later.
  EXPECT_EQ(SaveData::Instance->LumoraAdsCounter, 1);
  EXPECT_EQ(SaveData::Instance->LumoraAdsConditionalCounter, 1);
}

}  // namespace
}  // namespace mediation_test

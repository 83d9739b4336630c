// The mediator's walks over a placement's network list: which networks are asked in which order,
// the lines written, and the round-robin turn counter - including the cases where the placement
// table and the lists have drifted apart.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_ad_colony.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/adapters/cw_iron_source.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/adapters/cw_zentro_ads.h"
#include "platform/ads/facebook_sdk.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using Strings = std::vector<std::string>;
using platform::ads::AdFormat;

// The three faked networks in slot order.
const std::vector<Inter> kAVZ{Inter::ADCOLONYVIDEOINTERSTITIAL, Inter::VUNGLEVIDEOINTERSTITIAL,
                              Inter::ZENTROADSVIDEOINTERSTITIAL};

// Each test fills the settings first, then calls StartWithFakes, then walks a placement and
// compares Calls() and the captured log with what it expects. The order matters because the
// placement table is built at start-up from the sequences in force then. Facebook is not faked
// here, so tests that list it go through the real adapter and the simulated SDK.
class CoinwellWalkTest : public MediationTest {
 protected:
  // A started mediator whose AdColony, Vungle and Zentro Ads slots hold fakes "A", "V", "Z".
  Coinwell* StartWithFakes(bool a, bool v, bool z) {
    // The mediator has to be started before the fakes go in, because they are put into the slots
    // of the mediator this returns.
    Coinwell* cw = StartMediator();
    Install<FakeFullscreen<CW_AdColony>>(cw, cw->_Adcolony, "A", a);
    Install<FakeFullscreen<CW_Vungle>>(cw, cw->_Vungle, "V", v);
    Install<FakeFullscreen<CW_ZentroAds>>(cw, cw->_ZentroAds, "Z", z);
    // Clearing comes last so that start-up and installation leave no trace. Tests compare Calls()
    // as a whole list, and one leftover entry would fail them.
    Calls().clear();
    engine::Log::ClearCaptured();
    return cw;
  }
};

TEST_F(CoinwellWalkTest, SequentialWalkFailsOverAnUnfilledFacebookToTheReadyNetwork) {
  GiveFacebookIds();
  auto fill = platform::ads::DefaultConfig();
  // A fill of 0 makes each interstitial load come back empty, so Facebook is asked but has nothing
  // to show. The config is set before the mediator starts so that the first load already meets it.
  fill.network(platform::ads::Network::Facebook).format(AdFormat::Interstitial).fill = 0.0f;
  platform::ads::SetConfig(fill);
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu,
       std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL, Inter::ZENTROADSVIDEOINTERSTITIAL}}};
  Coinwell* cw = StartWithFakes(false, false, true);
  // Facebook's first load comes back empty at 0.5 s; the next request may go out a second later.
  StepSeconds(2.0f);
  // Read after the wait, so loads made during start-up are already counted and the difference at
  // the end belongs to the one walk below.
  const int loadsBefore = platform::ads::facebook::GetProbe().format(AdFormat::Interstitial).loads;
  engine::Log::ClearCaptured();

  cw->ShowInterstitialAd(PlacementNames::MainMenu);

  EXPECT_EQ(LinesStartingWith("Coinwell: (INTERSTITIAL)"),
            (Strings{"Coinwell: (INTERSTITIAL) FACEBOOKINTERSTITIAL Failed to display at MainMenu",
                     "Coinwell: (INTERSTITIAL) Showing ZENTROADSVIDEOINTERSTITIAL at MainMenu"}));
  // Zentro Ads is asked once and shown once. Facebook's attempt leaves no entry here because its
  // slot holds no fake, which is why its part is checked through the log and the SDK probe.
  EXPECT_EQ(Calls(), (Strings{"Z.ready?", "Z.show"}));
  // Facebook's ready test found nothing and asked for one new interstitial.
  EXPECT_EQ(platform::ads::facebook::GetProbe().format(AdFormat::Interstitial).loads, loadsBefore + 1);
}

TEST_F(CoinwellWalkTest, RoundRobinOverThreeReadyNetworksShowsPositionsZeroOneTwoZero) {
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, PlacementNames::LevelComplete, kAVZ}};
  Coinwell* cw = StartWithFakes(true, true, true);
  // With every network ready, each walk ends at its first attempt, so four walks show the starting
  // positions directly: 0, 1, 2, then back to 0.
  for (int i = 0; i < 4; ++i) cw->ShowInterstitialAd(PlacementNames::LevelComplete);
  EXPECT_EQ(Calls(), (Strings{"A.ready?", "A.show", "V.ready?", "V.show", "Z.ready?", "Z.show", "A.ready?", "A.show"}));
  // The stored turn is the position the next walk starts from, not the one just shown. The fourth
  // walk started at 0 and left 1.
  EXPECT_EQ(cw->InterstitialData.at(0).TurnIndex, 1);
}

// One round-robin walk over LevelComplete from a hand-made table. The turn moves one step on from
// where the walk started, not from the network that showed: starting at 2 in a list of three, V
// shows at position 1, yet the turn afterwards is 0.
struct TurnCase {
  const char* name;
  std::vector<Inter> list;
  std::vector<PlacementNames> tablePlacements;  // the table as built, then turn set on the last entry
  // Goes to the last table entry whatever its placement, so a case can put it on a placement that
  // is not walked. It has no effect when the table is empty.
  int storedTurn;
  // Readiness of the fakes in the order AdColony, Vungle, Zentro Ads. It is independent of the
  // list, so a network can be ready and still not be asked.
  bool a, v, z;
  Strings expectedCalls;
  std::vector<int> expectedTurns;  // every table entry's turn after one walk
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of the raw bytes of the struct.
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.name; }

class RoundRobinTurnTest : public CoinwellWalkTest, public testing::WithParamInterface<TurnCase> {};

TEST_P(RoundRobinTurnTest, OneWalkTriesEachNetworkOnceFromTheTurnAndMovesTheTurnOn) {
  const TurnCase& c = GetParam();
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, PlacementNames::LevelComplete, c.list}};
  Coinwell* cw = StartWithFakes(c.a, c.v, c.z);
  // The table built at start-up always matches the list, so it is thrown away and rebuilt by hand.
  // This is how a case gets a missing entry, an empty table or a turn past the end of the list.
  cw->InterstitialData.clear();
  for (PlacementNames p : c.tablePlacements) cw->InterstitialData.emplace_back(p, 0);
  // The check is needed for the empty-table case, since back() on an empty vector is undefined.
  if (!cw->InterstitialData.empty()) cw->InterstitialData.back().TurnIndex = c.storedTurn;

  cw->ShowInterstitialAd(PlacementNames::LevelComplete);

  EXPECT_EQ(Calls(), c.expectedCalls);
  // One line per attempt, none at all for an empty list.
  const auto attempts = std::count_if(c.expectedCalls.begin(), c.expectedCalls.end(),
                                      [](const std::string& call) { return call.ends_with(".ready?"); });
  // Each attempt writes one line, either \"Showing\" or \"Failed to display\", so the count
  // follows the \".ready?\" calls and not the \".show\" calls. TurnTwoOnlyOneReady has three ready
  // tests and therefore three lines, two failed and one showing.
  EXPECT_EQ(LinesStartingWith("Coinwell: (INTERSTITIAL)").size(), static_cast<std::size_t>(attempts));
  std::vector<int> turns;
  for (const auto& entry : cw->InterstitialData) turns.push_back(entry.TurnIndex);
  // Comparing the whole table also catches a turn moved on the wrong placement and an entry added
  // during the walk.
  EXPECT_EQ(turns, c.expectedTurns);
}

using P = PlacementNames;
// clang-format off
// name, list, table placements, stored turn, readiness of A V Z, calls, turns after
INSTANTIATE_TEST_SUITE_P(Turns, RoundRobinTurnTest, testing::Values(
    TurnCase{"TurnTwoOnlyOneReady", kAVZ, {P::LevelComplete}, 2, false, true, false,
             {"Z.ready?", "A.ready?", "V.ready?", "V.show"}, {0}},
    TurnCase{"TurnOneNoneReady", kAVZ, {P::LevelComplete}, 1, false, false, false,
             {"V.ready?", "Z.ready?", "A.ready?"}, {2}},
    TurnCase{"ListOfOneStaysAtZero", {Inter::VUNGLEVIDEOINTERSTITIAL}, {P::LevelComplete}, 0, false, true, false,
             {"V.ready?", "V.show"}, {0}},
    // The turn still moves on (to 1, beyond the list, so the next walk restarts at 0).
    TurnCase{"EmptyListNoAttempt", {}, {P::LevelComplete}, 0, true, true, true, {}, {1}},
    // The lists were replaced after the table was built:
    TurnCase{"NoEntryWalksFromZeroAndAdvancesNothing", kAVZ, {P::MainMenu}, 2, false, false, true,
             {"A.ready?", "V.ready?", "Z.ready?", "Z.show"}, {2}},
    TurnCase{"EmptyTableWalksFromZero", kAVZ, {}, 0, true, false, false, {"A.ready?", "A.show"}, {}},
    TurnCase{"TurnBeyondTheListRestartsAtZero", kAVZ, {P::LevelComplete}, 5, false, true, false,
             {"A.ready?", "V.ready?", "V.show"}, {1}}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CoinwellWalkTest, RoundRobinAdvancesTheLaterOfTwoEntriesForOnePlacement) {
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, PlacementNames::LevelComplete, kAVZ}};
  Coinwell* cw = StartWithFakes(true, true, true);
  // The two entries hold different turns so that the first network asked tells which one was read:
  // turn 0 would begin with A, turn 2 begins with Z.
  cw->InterstitialData = {{P::LevelComplete, 0}, {P::LevelComplete, 2}};
  cw->ShowInterstitialAd(PlacementNames::LevelComplete);
  EXPECT_EQ(Calls(), (Strings{"Z.ready?", "Z.show"}));
  // The earlier entry is untouched, as an advance would have made it 1. The later one went from 2
  // past the end of the three networks and wrapped to 0.
  EXPECT_EQ(cw->InterstitialData[0].TurnIndex, 0);
  EXPECT_EQ(cw->InterstitialData[1].TurnIndex, 0);
}

// The server's sequences can arrive after the table was built. A placement new to the table gets its
// own counter (and takes turns from the start); one already there keeps its turn.
TEST_F(CoinwellWalkTest, SequencesReplacedAfterStartUpGiveNewPlacementsTheirTurnsAndKeepTheOldTurns) {
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, PlacementNames::LevelComplete, kAVZ}};
  Coinwell* cw = StartWithFakes(true, true, true);
  cw->ShowInterstitialAd(PlacementNames::LevelComplete);  // A; the turn moves to 1

  // PauseScreen comes first in the new list but is new to the table, so its entry is appended
  // after LevelComplete's. Table order is therefore order of arrival, not list order.
  CWSettings::OverrideInterstitialAdSequences({{IterationTypes::RoundRobin, PlacementNames::PauseScreen, kAVZ},
                                               {IterationTypes::RoundRobin, PlacementNames::LevelComplete, kAVZ}});
  // Empty network lists are enough for these three formats, because a table entry depends on the
  // placement being named and not on its networks.
  CWSettings::OverrideBannerAdSequences(
      {{IterationTypes::RoundRobin, PlacementNames::PauseScreen, std::vector<Banner>{}}});
  CWSettings::OverrideRewardedVideoSequences(
      {{IterationTypes::RoundRobin, PlacementNames::LevelFailed, std::vector<Rewarded>{}}});
  CWSettings::OverrideNativeAdSequences(
      {{IterationTypes::RoundRobin, PlacementNames::LoadingScreen, std::vector<Native>{}}});
  Calls().clear();
  for (int i = 0; i < 3; ++i) cw->ShowInterstitialAd(PlacementNames::PauseScreen);
  cw->ShowInterstitialAd(PlacementNames::LevelComplete);

  // The three PauseScreen walks start at 0, 1 and 2 and show A, V, Z. LevelComplete then resumes
  // at its kept turn 1 and shows V; had the override reset its counter, the last pair would be
  // A's.
  EXPECT_EQ(Calls(), (Strings{"A.ready?", "A.show", "V.ready?", "V.show", "Z.ready?", "Z.show", "V.ready?", "V.show"}));
  // ASSERT stops the test here on a wrong size, so the indexing below stays within the vector.
  ASSERT_EQ(cw->InterstitialData.size(), 2u);
  EXPECT_EQ(cw->InterstitialData[0].PlacementName, PlacementNames::LevelComplete);
  EXPECT_EQ(cw->InterstitialData[0].TurnIndex, 2);
  EXPECT_EQ(cw->InterstitialData[1].PlacementName, PlacementNames::PauseScreen);
  EXPECT_EQ(cw->InterstitialData[1].TurnIndex, 0);
  // Each ad type has its own table: PauseScreen is entry 0 among the banners while it is entry 1
  // among the interstitials.
  EXPECT_EQ(cw->GetPlacementDataIndex(AdTypes::BANNER, PlacementNames::PauseScreen), 0);
  ASSERT_EQ(cw->BannerData.size(), 1u);
  EXPECT_EQ(cw->BannerData[0].PlacementName, PlacementNames::PauseScreen);
  ASSERT_EQ(cw->RewardedVideoData.size(), 1u);
  EXPECT_EQ(cw->RewardedVideoData[0].PlacementName, PlacementNames::LevelFailed);
  ASSERT_EQ(cw->NativeAdData.size(), 1u);
  EXPECT_EQ(cw->NativeAdData[0].PlacementName, PlacementNames::LoadingScreen);

  // Replacing them again adds nothing twice.
  CWSettings::OverrideInterstitialAdSequences(CWSettings::GetInterstitialAdSequences());
  // The argument is the list already in force, so both placements have their entries and the size
  // stays at 2.
  EXPECT_EQ(cw->InterstitialData.size(), 2u);
}

TEST_F(CoinwellWalkTest, ValuesWithoutAnAdapterFailWithALineAndTouchNoNetwork) {
  // Three kinds of value without a banner adapter: the explicit NONE, a named network that has no
  // banner here, and a number outside the enum. Each costs one failed attempt and the walk goes on
  // to the next.
  Settings().BannerAdSequences = {
      {IterationTypes::Sequential, P::LevelSelection,
       std::vector<Banner>{Banner::NONE, Banner::ZENTROADSBANNER, static_cast<Banner>(42)}}};
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, P::LevelSelection, std::vector<Inter>{Inter::NONE, static_cast<Inter>(1)}}};
  Coinwell* cw = StartWithFakes(true, true, true);
  // The banner adapters are faked as ready too, so a value sent to the wrong one would show up in
  // Calls().
  Install<FakeBanner<CW_AppLovin>>(cw, cw->_AppLovin, "L", true);
  Install<FakeBanner<CW_InMobi>>(cw, cw->_InMobi, "M", true);
  Install<FakeBanner<CW_IronSource>>(cw, cw->_Ironsource, "S", true);
  // Needed again because these three fakes went in after StartWithFakes had done its own clearing.
  Calls().clear();

  cw->ShowBannerAd(P::LevelSelection);
  cw->ShowInterstitialAd(P::LevelSelection);

  EXPECT_TRUE(Calls().empty());
  // The short prefix takes in both formats, so this also checks that the lines come in walk order.
  // A value without a name is written as its number, here 42 and 1.
  EXPECT_EQ(LinesStartingWith("Coinwell: ("),
            (Strings{"Coinwell: (BANNER) NONE Failed to display at LevelSelection",
                     "Coinwell: (BANNER) ZENTROADSBANNER Failed to display at LevelSelection",
                     "Coinwell: (BANNER) 42 Failed to display at LevelSelection",
                     "Coinwell: (INTERSTITIAL) NONE Failed to display at LevelSelection",
                     "Coinwell: (INTERSTITIAL) 1 Failed to display at LevelSelection"}));
}

TEST_F(CoinwellWalkTest, AMissingSequenceLogsItsErrorAndChangesNoCounter) {
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, P::MainMenu, kAVZ}};
  Coinwell* cw = StartWithFakes(true, true, true);
  // Only an interstitial sequence for MainMenu was set up, so each of the four formats is asked
  // for a placement it has no sequence for.
  cw->ShowBannerAd(P::LevelFailed);
  cw->ShowInterstitialAd(P::LevelFailed);
  cw->ShowRewardedVideo(P::LevelFailed);
  cw->ShowNativeAd(P::LevelFailed);
  EXPECT_EQ(LinesStartingWith("Coinwell: Data for"),
            (Strings{"Coinwell: Data for Banner placement \"LevelFailed\" does not exist !",
                     "Coinwell: Data for Interstitial placement \"LevelFailed\" does not exist !",
                     "Coinwell: Data for Rewarded Video placement \"LevelFailed\" does not exist !",
                     "Coinwell: Data for NativeAd placement \"LevelFailed\" does not exist !"}));
  EXPECT_TRUE(Calls().empty());
  // MainMenu's turn is still 0. A failed lookup must not fall back to the first entry and move
  // that one on.
  EXPECT_EQ(cw->InterstitialData.at(0).TurnIndex, 0);
}

TEST_F(CoinwellWalkTest, BeforeStartUpEveryNetworkCountsAsNotReady) {
  Settings().InterstitialAdSequences = {
      {IterationTypes::RoundRobin, P::MainMenu,
       std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL, Inter::VUNGLEVIDEOINTERSTITIAL}}};
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, P::MainMenu, std::vector<Rewarded>{Rewarded::FACEBOOKREWARDEDVIDEO}}};
  // The mediator is made but not started, so its networks have not been set up. Both attempts must
  // fail with a line, in list order from position 0.
  Coinwell* cw = MakeMediator();
  cw->ShowInterstitialAd(P::MainMenu);
  EXPECT_EQ(LinesStartingWith("Coinwell: (INTERSTITIAL)"),
            (Strings{"Coinwell: (INTERSTITIAL) FACEBOOKINTERSTITIAL Failed to display at MainMenu",
                     "Coinwell: (INTERSTITIAL) VUNGLEVIDEOINTERSTITIAL Failed to display at MainMenu"}));
  EXPECT_FALSE(cw->IsRewardedVideoAvailable(P::MainMenu));
  // No expectation follows the two hide calls; the test passes if they return without a crash when
  // nothing has been started.
  cw->HideBanner();
  cw->HideNativeAd(P::MainMenu);
}

struct AvailabilityCase {
  const char* name;
  std::vector<Rewarded> list;
  bool expected;
  Strings expectedCalls;
};
void PrintTo(const AvailabilityCase& c, std::ostream* os) { *os << c.name; }

class RewardedAvailabilityTest : public CoinwellWalkTest, public testing::WithParamInterface<AvailabilityCase> {};

// The availability check asks networks in list order without showing anything. NONE ends this
// check, unlike in a show walk, where it counts as one failed attempt and the walk continues: in
// {Zentro Ads, NONE, Vungle} a ready Vungle is not reached and the answer is false.
TEST_P(RewardedAvailabilityTest, StopsAtTheFirstReadyNetworkOrAtNone) {
  const AvailabilityCase& c = GetParam();
  Settings().RewardedAdSequences = {{IterationTypes::Sequential, P::LevelFailed, c.list}};
  // Vungle is the one ready network, so the answer is true exactly when the check gets as far as
  // Vungle.
  Coinwell* cw = StartWithFakes(false, true, false);
  EXPECT_EQ(cw->IsRewardedVideoAvailable(P::LevelFailed), c.expected);
  EXPECT_EQ(Calls(), c.expectedCalls);
  EXPECT_EQ(LogCount("Coinwell: Checking Rewarded Video availability for placement: LevelFailed"), 1u);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, RewardedAvailabilityTest, testing::Values(
    AvailabilityCase{"ReadyVungleFirst", {Rewarded::VUNGLEREWARDEDVIDEO, Rewarded::ZENTROADSREWARDEDVIDEO}, true,
                     {"V.ready?"}},
    AvailabilityCase{"LeadingNone", {Rewarded::NONE, Rewarded::VUNGLEREWARDEDVIDEO}, false, {}},
    AvailabilityCase{"NoneAfterAnUnreadyOne",
                     {Rewarded::ZENTROADSREWARDEDVIDEO, Rewarded::NONE, Rewarded::VUNGLEREWARDEDVIDEO}, false,
                     {"Z.ready?"}},
    AvailabilityCase{"UnknownValuesAreSkipped", {static_cast<Rewarded>(1), Rewarded::VUNGLEREWARDEDVIDEO}, true,
                     {"V.ready?"}},
    AvailabilityCase{"NothingReady", {Rewarded::ADCOLONYREWARDEDVIDEO, Rewarded::ZENTROADSREWARDEDVIDEO}, false,
                     {"A.ready?", "Z.ready?"}}),
    [](const testing::TestParamInfo<AvailabilityCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(CoinwellWalkTest, RewardedAvailabilityWithoutASequenceIsFalseWithItsError) {
  Coinwell* cw = StartWithFakes(true, true, true);
  EXPECT_FALSE(cw->IsRewardedVideoAvailable(P::PauseScreen));
  EXPECT_EQ(LogCount("Coinwell: Rewarded Video sequence not found for placement: PauseScreen"), 1u);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(CoinwellWalkTest, HidingBannersByPlacementHidesEachListedAdapterAsOftenAsListed) {
  // InMobi is listed twice to show that the list is followed entry by entry without removing
  // repeats. Zentro Ads has no banner adapter, so hiding it must pass over it silently.
  Settings().BannerAdSequences = {{IterationTypes::Sequential, P::PauseScreen,
                                   std::vector<Banner>{Banner::INMOBIBANNER, Banner::ZENTROADSBANNER,
                                                       Banner::APPLOVINBANNER, Banner::INMOBIBANNER}}};
  Coinwell* cw = StartWithFakes(true, true, true);
  Install<FakeBanner<CW_AppLovin>>(cw, cw->_AppLovin, "L", true);
  Install<FakeBanner<CW_InMobi>>(cw, cw->_InMobi, "M", true);
  // IronSource is installed but not listed: the hide by placement must leave it alone, while the
  // hide without a placement must reach it.
  Install<FakeBanner<CW_IronSource>>(cw, cw->_Ironsource, "S", true);

  cw->HideBanner(P::PauseScreen);
  EXPECT_EQ(Calls(), (Strings{"M.hide", "L.hide", "M.hide"}));

  Calls().clear();
  // Without a placement the sequences play no part: each banner adapter is hidden once, InMobi
  // included.
  cw->HideBanner();
  EXPECT_EQ(Calls(), (Strings{"L.hide", "M.hide", "S.hide"}));  // Facebook's is the real one, in between
  EXPECT_EQ(LogCount("Coinwell: Hiding All Banner."), 1u);
}

}  // namespace
}  // namespace mediation_test

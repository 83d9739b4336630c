// The Vungle adapter against its simulated SDK: nothing loads before the initialised event, and the
// ad-finished event requests the next ad of its placement (and completes a rewarded one).

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "mediation/adapters/cw_vungle.h"
#include "platform/ads/vungle_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace vg = platform::ads::vungle;
using Strings = std::vector<std::string>;

class VungleAdapterTest : public AdapterTest {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
  }
  CW_Vungle* StartVungle() { return StartLoaded()->_Vungle.get(); }
};

TEST_F(VungleAdapterTest, BothPlacementsAreRequestedOnlyOnceTheSdkIsInitialised) {
  // StartVungle would be too late here: the other tests find the requests already made when it
  // returns. This one needs the state before the initialised event.
  mediator = StartMediator();
  CW_Vungle* vungle = mediator->_Vungle.get();
  EXPECT_EQ(vg::GetProbe().appId, "vg-app");
  // The false beside each id does not mean "not requested": the next test expects the same value
  // after the placement has been requested.
  EXPECT_EQ(vungle->placements, (std::map<std::string, bool>{{"vg-inter", false}, {"vg-rewarded", false}}));
  EXPECT_TRUE(vg::GetProbe().loads.empty());
  EXPECT_FALSE(vungle->IsInterstitialAvailable());  // asks, but the SDK is not up yet
  // The SDK counts the early ask as ignored and does not keep it for later, so the adapter has to
  // ask again when the event comes.
  EXPECT_EQ(vg::GetProbe().ignoredLoads, 1);

  StepSeconds(1.5f);
  EXPECT_EQ(LogCount("Coinwell: Vungle SDK Initialized !"), 1u);
  // Exactly one request each, interstitial first. The ignored ask must neither add a second entry
  // nor hold the interstitial's real request back.
  EXPECT_EQ(vg::GetProbe().loads, (Strings{"vg-inter", "vg-rewarded"}));
  EXPECT_TRUE(vungle->IsInterstitialAvailable());
  EXPECT_TRUE(vungle->IsRewardedVideoAvailable());
}

TEST_F(VungleAdapterTest, WithoutARewardedPlacementOnlyTheInterstitialIsKnownAndRequested) {
  // Has to happen between SetUp, which fills the record, and the start, which reads it. An empty
  // id then counts as no placement: it stays out of the map and is never requested.
  Settings().Vungle_Google->RewardedVideoPlacementID.clear();
  CW_Vungle* vungle = StartVungle();
  EXPECT_EQ(vungle->placements, (std::map<std::string, bool>{{"vg-inter", false}}));
  EXPECT_EQ(vg::GetProbe().loads, Strings{"vg-inter"});
  EXPECT_EQ(LogCount("Coinwell: Vungle Rewarded Video Id is NULL"), 1u);
  EXPECT_FALSE(vungle->IsRewardedVideoAvailable());
}

struct FinishCase {
  const char* name;
  bool rewarded;
  RewardedOutcome outcome;
  // How many completions the case expects; it is also the expected count of the "was completed"
  // log line.
  std::size_t completions;
};
void PrintTo(const FinishCase& c, std::ostream* os) { *os << c.name; }

class VungleFinishTest : public VungleAdapterTest, public testing::WithParamInterface<FinishCase> {};

TEST_P(VungleFinishTest, AdFinishedRequestsTheNextOfItsPlacementAndCompletesOnlyAWatchedRewardedOne) {
  // The reward flag is true in every case, so only the outcome can make the difference.
  SetRewardedOutcome(Network::Vungle, GetParam().outcome, true);
  CW_Vungle* vungle = StartVungle();
  const char* placement = GetParam().rewarded ? "vg-rewarded" : "vg-inter";
  ASSERT_TRUE(GetParam().rewarded ? vungle->ShowRewardedVideo(PlacementNames::LevelFailed)
                                  : vungle->ShowInterstitial());
  EXPECT_EQ(vg::GetProbe().plays, Strings{placement});
  CloseAd();

  EXPECT_EQ(completions, std::vector<PlacementNames>(GetParam().completions, PlacementNames::LevelFailed));
  EXPECT_EQ(LogCount("Coinwell: Vungle: Rewarded Video was completed."), GetParam().completions);
  // Expects the skipped line only for a rewarded video without a completion: 0 for Interstitial, 0
  // for RewardedWatched, 1 for RewardedClosedEarly. An interstitial also has 0 completions, hence
  // the test of both.
  EXPECT_EQ(LogCount("Coinwell: Vungle: Rewarded Video was skipped."),
            GetParam().rewarded && GetParam().completions == 0 ? 1u : 0u);
  // The start-up accounts for the first two loads, so index 2 is the one asked for by the finished
  // event. A total of exactly 3 also shows that the other placement was not requested again.
  ASSERT_EQ(vg::GetProbe().loads.size(), 3u);
  EXPECT_EQ(vg::GetProbe().loads[2], placement);
}

INSTANTIATE_TEST_SUITE_P(Placements, VungleFinishTest,
                         testing::Values(FinishCase{"Interstitial", false, RewardedOutcome::Finished, 0},
                                         FinishCase{"RewardedWatched", true, RewardedOutcome::Finished, 1},
                                         // Only a view the SDK reports as completed earns the reward; a skipped one
                                         // still makes room for the next video.
                                         FinishCase{"RewardedClosedEarly", true, RewardedOutcome::Skipped, 0}),
                         [](const testing::TestParamInfo<FinishCase>& info) { return info.param.name; });

}  // namespace
}  // namespace mediation_test

// How often the adapters ask their networks: one request in flight per network and format, and after
// a request that brought nothing a pause that doubles from 1 s up to 60 s and ends with a success.
// Walks ask on every frame; without the gate a failing network would be asked on every one of them.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/time.h"
#include "mediation/adapters/request_gate.h"
#include "platform/ads/ad_sim_runtime.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

using platform::ads::SimProbe;

// ---- the gate on its own ---------------------------------------------------------------------------

class RequestGateTest : public testing_support::EngineTest {};

TEST_F(RequestGateTest, OneInFlightPausesDoubleToSixtySecondsAndASuccessEndsThem) {
  RequestGate gate;
  ASSERT_TRUE(gate.Begin());
  EXPECT_FALSE(gate.Begin()) << "a second request while one is in flight";
  std::vector<double> pauses;
  for (int failure = 0; failure < 8; ++failure) {
    gate.Failed();
    const double failedAt = engine::Time::unscaledTimeAsDouble;
    while (!gate.Begin()) Step(1);
    pauses.push_back(engine::Time::unscaledTimeAsDouble - failedAt);
  }
  const std::vector<double> expected{1, 2, 4, 8, 16, 32, 60, 60};
  ASSERT_EQ(pauses.size(), expected.size());
  for (std::size_t i = 0; i < pauses.size(); ++i) EXPECT_NEAR(pauses[i], expected[i], 0.05) << "pause " << i;

  gate.Succeeded();
  EXPECT_TRUE(gate.Begin());
  gate.Failed();
  StepSeconds(1.05f);
  EXPECT_TRUE(gate.Begin()) << "after a success the first pause is one second again";
}

TEST_F(RequestGateTest, AnUnansweredRequestCountsAsFailedAfterTheTimeOutAndADroppedOneFreesAtOnce) {
  RequestGate gate;
  ASSERT_TRUE(gate.Begin());
  StepSeconds(static_cast<float>(RequestGate::kAnswerTimeout) - 0.5f);
  EXPECT_FALSE(gate.Begin());
  StepSeconds(1.0f);
  EXPECT_FALSE(gate.inFlight());
  EXPECT_FALSE(gate.Begin()) << "timed out: the first pause applies";
  StepSeconds(1.05f);
  EXPECT_TRUE(gate.Begin());
  gate.Dropped();
  EXPECT_TRUE(gate.Begin());
}

TEST_F(RequestGateTest, ThePauseRunsInRealTimeWhileTheGameIsPaused) {
  engine::Time::timeScale = 0.01f;
  RequestGate gate;
  ASSERT_TRUE(gate.Begin());
  gate.Failed();
  StepSeconds(1.05f);
  EXPECT_TRUE(gate.Begin());
}

// ---- every network that is asked by the adapter ------------------------------------------------------

struct NoFillCase {
  const char* name;
  Network network;
  Inter interstitial;
  Rewarded rewarded;  // NONE: the network loads its rewarded videos by itself
};
void PrintTo(const NoFillCase& c, std::ostream* os) { *os << c.name; }

class NoFillTest : public AdapterTest, public testing::WithParamInterface<NoFillCase> {
 protected:
  void SetUp() override {
    AdapterTest::SetUp();
    GiveIds();
    GiveFacebookIds();
  }
};

TEST_P(NoFillTest, TenSecondsOfWalksAskANetworkWithoutFillAFewTimesNotOnEveryWalk) {
  const NoFillCase& c = GetParam();
  for (AdFormat f : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    TuneFormat(c.network, f, [](platform::ads::FormatBehaviour& b) { b.fill = 0.0f; });
  }
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu, std::vector<Inter>{c.interstitial}}};
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LevelFailed, std::vector<Rewarded>{c.rewarded}}};
  mediator = StartMediator();
  for (int frame = 0; frame < 600; ++frame) {
    mediator->ShowInterstitialAd(PlacementNames::MainMenu);
    if (c.rewarded != Rewarded::NONE) mediator->ShowRewardedVideo(PlacementNames::LevelFailed);
    Step(1);
  }
  // Networks that report a no-fill are asked at most at 0, 1.5, 4 and 8.5 s (loads take 0.5 s);
  // those that never say so once in the answer time-out.
  const int interstitialLoads = SimProbe::LoadCount(c.network, AdFormat::Interstitial);
  EXPECT_GE(interstitialLoads, 1);
  EXPECT_LE(interstitialLoads, 4);
  if (c.rewarded != Rewarded::NONE) {
    const int rewardedLoads = SimProbe::LoadCount(c.network, AdFormat::Rewarded);
    EXPECT_GE(rewardedLoads, 1);
    EXPECT_LE(rewardedLoads, 4);
  }
  EXPECT_FALSE(platform::ads::TopShownAd().has_value());
}

INSTANTIATE_TEST_SUITE_P(
    Networks, NoFillTest,
    testing::Values(
        NoFillCase{"AdColony", Network::AdColony, Inter::ADCOLONYVIDEOINTERSTITIAL, Rewarded::ADCOLONYREWARDEDVIDEO},
        NoFillCase{"AppLovin", Network::AppLovin, Inter::APPLOVINVIDEOINTERSTITIAL, Rewarded::APPLOVINREWARDEDVIDEO},
        NoFillCase{"Facebook", Network::Facebook, Inter::FACEBOOKINTERSTITIAL, Rewarded::FACEBOOKREWARDEDVIDEO},
        NoFillCase{"InMobi", Network::InMobi, Inter::INMOBIINTERSTITIAL, Rewarded::INMOBIREWARDEDVIDEO},
        NoFillCase{"IronSource", Network::IronSource, Inter::IRONSOURCEINTERSTITIAL, Rewarded::NONE},
        NoFillCase{"Leadbolt", Network::Leadbolt, Inter::LEADBOLTSTATICNTERSTITIAL, Rewarded::LEADBOLTREWARDEDVIDEO},
        NoFillCase{"Vungle", Network::Vungle, Inter::VUNGLEVIDEOINTERSTITIAL, Rewarded::VUNGLEREWARDEDVIDEO}),
    [](const testing::TestParamInfo<NoFillCase>& info) { return std::string(info.param.name); });

// Networks that never answer: work waiting inside the SDKs stays at one request per network and
// format, however many walks ask.
TEST_F(NoFillTest, NetworksThatNeverAnswerDoNotPileUpWork) {
  for (auto& network : config_.networks) {
    network.initDelay = 1.0e6f;  // AdColony's configuration never answers either
    for (auto& format : network.formats) format.loadDelay = 1.0e6f;
  }
  platform::ads::SetConfig(config_);
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, PlacementNames::MainMenu,
       std::vector<Inter>{Inter::ADCOLONYVIDEOINTERSTITIAL, Inter::APPLOVINVIDEOINTERSTITIAL,
                          Inter::FACEBOOKINTERSTITIAL, Inter::INMOBIINTERSTITIAL, Inter::IRONSOURCEINTERSTITIAL,
                          Inter::LEADBOLTSTATICNTERSTITIAL, Inter::VUNGLEVIDEOINTERSTITIAL}}};
  Settings().RewardedAdSequences = {
      {IterationTypes::Sequential, PlacementNames::LevelFailed,
       std::vector<Rewarded>{Rewarded::ADCOLONYREWARDEDVIDEO, Rewarded::APPLOVINREWARDEDVIDEO,
                             Rewarded::FACEBOOKREWARDEDVIDEO, Rewarded::INMOBIREWARDEDVIDEO,
                             Rewarded::LEADBOLTREWARDEDVIDEO, Rewarded::VUNGLEREWARDEDVIDEO}}};
  mediator = StartMediator();
  const auto walk = [this] {
    mediator->ShowInterstitialAd(PlacementNames::MainMenu);
    mediator->ShowRewardedVideo(PlacementNames::LevelFailed);
    Step(1);
  };
  walk();
  const int pendingAfterOneWalk = SimProbe::PendingTasks();
  for (int i = 0; i < 49; ++i) walk();
  EXPECT_EQ(SimProbe::PendingTasks(), pendingAfterOneWalk);
}

}  // namespace
}  // namespace mediation_test

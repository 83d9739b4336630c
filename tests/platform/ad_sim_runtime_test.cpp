/*
 * Tests the engine behind the simulated networks: seeded fill draws, delayed answers to loads, and
 * the slot that holds a loaded ad. StartLoad takes a callback that runs from the frame loop and
 * not inside the call, so the tests start loads, step frames and then look at what arrived.
 * SetConfig restarts the random streams, which makes a sequence repeatable.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/time.h"
#include "platform/ads/ad_slot.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;

namespace {

class AdSimRuntimeTest : public ads_test::AdSimTest {
 protected:
  // The fill results of `count` loads of one network's format.
  std::vector<bool> FillSequence(Network network, int count) {
    // The callbacks write to this local by reference, so every load must be answered before the
    // function returns. Settle() steps one second and the fixture's load delay is half a second.
    std::vector<bool> out;
    for (int i = 0; i < count; ++i) {
      StartLoad(network, AdFormat::Interstitial, [&out](const LoadResult& r) { out.push_back(r.filled); });
    }
    Settle();
    return out;
  }
};

TEST_F(AdSimRuntimeTest, SameSeedRepeatsAndNetworksDrawApart) {
  TuneFormat(Network::InMobi, AdFormat::Interstitial, [](FormatBehaviour& f) { f.fill = 0.5f; });
  TuneFormat(Network::Vungle, AdFormat::Interstitial, [](FormatBehaviour& f) { f.fill = 0.5f; });
  const auto first = FillSequence(Network::InMobi, 40);
  ASSERT_EQ(first.size(), 40u);
  // At a fill of 0.5 about 20 of the 40 loads succeed. The wide margin only rules out a constant
  // result, and the fixed seed keeps the outcome the same on each run.
  EXPECT_GT(std::count(first.begin(), first.end(), true), 5);
  EXPECT_GT(std::count(first.begin(), first.end(), false), 5);

  // Another network's loads in between do not shift this network's stream.
  SetConfig(config_);
  // The streams were just restarted with the same seed, so InMobi must repeat its 40 results
  // although Vungle draws 7 times first.
  FillSequence(Network::Vungle, 7);
  EXPECT_EQ(FillSequence(Network::InMobi, 40), first);

  config_.seed = 43;
  SetConfig(config_);
  EXPECT_NE(FillSequence(Network::InMobi, 40), first);
}

TEST_F(AdSimRuntimeTest, NoFillReportsTheNetworksFailureText) {
  TuneFormat(Network::AppLovin, AdFormat::Banner, [](FormatBehaviour& f) {
    f.fill = 0.0f;
    f.failure = "204 no ads";
  });
  std::vector<LoadResult> results;
  StartLoad(Network::AppLovin, AdFormat::Banner, [&](const LoadResult& r) { results.push_back(r); });
  // The same network's other format keeps its own settings and still fills, with an empty failure
  // text.
  StartLoad(Network::AppLovin, AdFormat::Interstitial, [&](const LoadResult& r) { results.push_back(r); });
  Settle();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[0].filled);
  EXPECT_EQ(results[0].failure, "204 no ads");
  EXPECT_TRUE(results[1].filled);
  EXPECT_EQ(results[1].failure, "");
  EXPECT_EQ(SimProbe::LoadCount(Network::AppLovin, AdFormat::Banner), 1);
}

// The delay is 2 seconds, so nothing may arrive at 1.9 and the answer is due by 2.1. At a scale of
// 0.001 a scaled clock would have reached just 0.0021 seconds.
TEST_F(AdSimRuntimeTest, LoadsRunInUnscaledTimeAndNeverInsideTheCall) {
  for (const float scale : {1.0f, 0.01f, 0.001f}) {
    engine::Time::timeScale = scale;
    TuneFormat(Network::Vungle, AdFormat::Rewarded, [](FormatBehaviour& f) { f.loadDelay = 2.0f; });
    int done = 0;
    StartLoad(Network::Vungle, AdFormat::Rewarded, [&](const LoadResult&) { ++done; });
    EXPECT_EQ(done, 0);
    StepSeconds(1.9f, 0.1f);
    EXPECT_EQ(done, 0) << "scale " << scale;
    StepSeconds(0.2f, 0.1f);
    EXPECT_EQ(done, 1) << "scale " << scale;
  }

  TuneFormat(Network::Vungle, AdFormat::Rewarded, [](FormatBehaviour& f) { f.loadDelay = 0.0f; });
  int done = 0;
  StartLoad(Network::Vungle, AdFormat::Rewarded, [&](const LoadResult&) { ++done; });
  EXPECT_EQ(done, 0) << "even without a delay the answer waits for the frame loop";
  Step();
  EXPECT_EQ(done, 1);
}

// The ad arrives about 0.5 seconds into Settle(). It is therefore some 2.5 seconds old at the
// second readiness check and 4 at the third, on either side of its 3 seconds of validity.
TEST_F(AdSimRuntimeTest, SlotExpiresAfterItsValidityAndCancelsOnReset) {
  TuneFormat(Network::Leadbolt, AdFormat::Interstitial, [](FormatBehaviour& f) { f.validFor = 3.0f; });
  engine::Time::timeScale = 0.01f;
  AdSlot slot(Network::Leadbolt, AdFormat::Interstitial);
  ASSERT_TRUE(slot.Load());
  EXPECT_FALSE(slot.Load()) << "one load at a time";
  Settle();
  ASSERT_TRUE(slot.ready());
  StepSeconds(2.0f);
  EXPECT_TRUE(slot.ready());
  StepSeconds(1.5f);
  EXPECT_FALSE(slot.ready());
  EXPECT_FALSE(slot.Take());

  int calls = 0;
  ASSERT_TRUE(slot.Load([&](const LoadResult&) { ++calls; }));
  // Resetting during a load drops the pending task itself, so the callback does not run later and
  // no task is left over.
  slot.Reset();
  Settle();
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(slot.ready());
  EXPECT_EQ(SimProbe::PendingTasks(), 0);
}

}  // namespace

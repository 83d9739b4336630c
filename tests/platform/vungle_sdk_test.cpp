#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ads/vungle_sdk.h"
#include "tests/platform/ad_sim_fixture.h"

using namespace platform::ads;
using namespace platform::ads::vungle;

namespace {

constexpr const char* kInter = "INTERST00001";
constexpr const char* kReward = "REWARDED0001";

class VungleSdkTest : public ads_test::AdSimTest {
 protected:
  void SetUp() override {
    AdSimTest::SetUp();
    subscriptions_.emplace_back(Vungle::Events().onInitialize.Subscribe([this] { log_.push_back("initialized"); }));
    subscriptions_.emplace_back(
        Vungle::Events().onAdFinished.Subscribe([this](const std::string& id, const AdFinishedEventArgs& a) {
          log_.push_back("finished:" + id + (a.IsCompletedView ? ":completed" : "") +
                         (a.WasCallToActionClicked ? ":clicked" : ""));
        }));
  }
  std::vector<std::string> log_;
  std::vector<engine::ScopedConnection> subscriptions_;
};

TEST_F(VungleSdkTest, LoadsWaitForTheInitialisedEvent) {
  Vungle::UpdateConsentStatus(Consent::Denied, "1.0");
  Vungle::Init("app-id-of-24-characters");
  Vungle::LoadAd(kInter);
  EXPECT_EQ(GetProbe().ignoredLoads, 1);
  Settle();
  EXPECT_EQ(log_, std::vector<std::string>{"initialized"});
  Vungle::LoadAd(kInter);
  Vungle::LoadAd(kInter);
  Settle();
  EXPECT_TRUE(Vungle::IsAdvertAvailable(kInter));
  EXPECT_EQ(GetProbe().loads, std::vector<std::string>{kInter});
  EXPECT_EQ(GetProbe().consent, Consent::Denied);
  EXPECT_EQ(GetProbe().consentVersion, "1.0");
}

TEST_F(VungleSdkTest, FinishedEventCarriesCompletionAndClick) {
  struct Case {
    const char* placement;
    RewardedOutcome outcome;
    bool click;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {kInter, RewardedOutcome::Skipped, false, {"finished:INTERST00001:completed"}},
      {kReward, RewardedOutcome::Finished, true, {"finished:REWARDED0001:completed:clicked"}},
      {kReward, RewardedOutcome::Skipped, false, {"finished:REWARDED0001"}},
      {kReward, RewardedOutcome::Failed, false, {}},
  };
  Vungle::Init("app");
  Settle();
  for (const Case& c : cases) {
    TuneFormat(Network::Vungle, AdFormat::Rewarded, [&](FormatBehaviour& f) { f.outcome = c.outcome; });
    Vungle::LoadAd(c.placement);
    Settle();
    ASSERT_TRUE(Vungle::IsAdvertAvailable(c.placement));
    log_.clear();
    Vungle::PlayAd(c.placement);
    EXPECT_FALSE(Vungle::IsAdvertAvailable(c.placement));
    if (c.click) ClickShownAd();
    CloseShownAd();
    Step(2);
    EXPECT_EQ(log_, c.events) << c.placement << " " << ToString(c.outcome);
  }
}

}  // namespace

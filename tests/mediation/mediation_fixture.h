#pragma once
// Shared set-up of the mediation tests: logging on, mediation settings given in code, the simulated
// networks on a known behaviour, and small fakes for the networks whose adapters are not wired yet.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "mediation/coinwell.h"
#include "mediation/cross_promo_contract.h"
#include "mediation/cw_settings.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "platform/ads/ad_network_sim.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"
#include "tests/common/test_server.h"

namespace mediation_test {

using namespace LumoraInteractive::Coinwell;
using LumoraInteractive::Shared::AdTypes;
using LumoraInteractive::Shared::PlacementNames;
using LumoraInteractive::Shared::SharedUtils;
using Banner = BannerAdSequence::AdvertType;
using Inter = InterstitialAdSequence::AdvertType;
using Rewarded = RewardedAdSequence::AdvertType;
using Native = NativeAdSequence::AdvertType;

// Records what the mediator asks of a fake network, in order: "Vungle.ready?", "Vungle.show".
inline std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// A network whose readiness the test sets. Derives from the real adapter class so it can sit in the
// mediator's field for that network.
template <class Base>
class FakeFullscreen : public Base {
 public:
  std::string label;
  bool ready = false;
  bool IsInterstitialAvailable() override { return Ask(); }
  bool ShowInterstitial() override { return Show(); }
  bool IsRewardedVideoAvailable() override { return Ask(); }
  bool ShowRewardedVideo(PlacementNames /*Placement*/) override { return Show(); }

 protected:
  bool Ask() {
    Calls().push_back(label + ".ready?");
    return ready;
  }
  bool Show() {
    Calls().push_back(label + ".show");
    return true;
  }
};

template <class Base>
class FakeBanner : public FakeFullscreen<Base> {
 public:
  bool IsBannerAvailable() override { return this->Ask(); }
  bool ShowBanner() override { return this->Show(); }
  void HideBanner() override { Calls().push_back(this->label + ".hide"); }
};

// The cross-promotion system as far as the mediator sees it; `fetched` stands for its start-up fetch.
class FakeCrossPromo : public engine::Component, public ICrossPromotion {
 public:
  bool fetched = false;
  bool fullScreenShowing = false;  // a house interstitial or video covers the screen
  std::vector<std::string> calls;
  void LumoraAdsInit() override { calls.push_back("init"); }
  bool IsFetchCompleted() const override { return fetched; }
  void ShowIcon() override { calls.push_back("icon"); }
  void ShowBanner() override { calls.push_back("banner"); }
  void ShowInterstitial() override { calls.push_back("interstitial"); }
  void ShowVideo() override { calls.push_back("video"); }
  void ShowNativeAd() override { calls.push_back("native"); }
  void ShowVideoWithPosition(float x, float y) override {
    calls.push_back("video@" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
  void ShowNativeAdWithPosition(float x, float y) override {
    calls.push_back("native@" + std::to_string(static_cast<int>(x)) + "," + std::to_string(static_cast<int>(y)));
  }
  void DestroyAd(AdTypes t) override { calls.push_back("destroy " + ToString(t)); }
  bool IsFullScreenAdShowing() const override { return fullScreenShowing; }
};

class MediationTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Calls().clear();
    SharedUtils::EnsureResetRegistered();  // the switches set below go back after each test
    SharedUtils::EnableLogs = true;
    CWSettings::SetInstanceForTests(CWSettings{});
    platform::ads::SetConfig(platform::ads::DefaultConfig());
    // Init() runs the region lookup: point it at a loopback port where nothing listens.
    RegionLookupSettings::SetUrl("http://127.0.0.1:" + std::to_string(testing_support::UnusedLoopbackPort()) +
                                 "/getconfig/pubvendors");
  }
  void TearDown() override {
    Calls().clear();
    EngineTest::TearDown();
  }

  static CWSettings& Settings() { return CWSettings::Instance(); }

  // Facebook ids for the current store, so the real adapter requests every format.
  static void GiveFacebookIds() {
    Settings().FacebookAds_Google = FacebookIDs("fb-banner", "fb-inter", "fb-rewarded", "fb-native");
  }

  static Coinwell* MakeMediator() { return engine::GameObject::Create("Coinwell")->AddComponent<Coinwell>(); }
  // Starts the mediator proper, as the consent step's first hide does.
  static Coinwell* StartMediator() {
    Coinwell* mediator = MakeMediator();
    mediator->InitializeCW();
    return mediator;
  }

  // Puts a fake in the mediator's field for that network.
  template <class Fake, class Field>
  static Fake* Install(Coinwell* mediator, Field& field, const std::string& label, bool ready) {
    Fake* fake = mediator->gameObject()->AddComponent<Fake>();
    fake->label = label;
    fake->ready = ready;
    field = fake;
    return fake;
  }

  // The captured lines that start with `prefix`, in order.
  static std::vector<std::string> LinesStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& line : engine::Log::Captured()) {
      if (line.text.rfind(prefix, 0) == 0) out.push_back(line.text);
    }
    return out;
  }
};

}  // namespace mediation_test

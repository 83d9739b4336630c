// The seven further network adapters at start-up: a store without ids, test-ads mode, and the
// consent each network is handed - all through the mediator's start-up and the frame loop.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mediation/adapters/cw_ad_colony.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/adapters/cw_iron_source.h"
#include "mediation/adapters/cw_leadbolt.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/adapters/cw_zentro_ads.h"
#include "platform/ads/adcolony_sdk.h"
#include "platform/ads/applovin_sdk.h"
#include "platform/ads/inmobi_sdk.h"
#include "platform/ads/ironsource_sdk.h"
#include "platform/ads/leadbolt_sdk.h"
#include "platform/ads/vungle_sdk.h"
#include "platform/ads/zentro_ads_sdk.h"
#include "tests/mediation/adapter_fixture.h"

namespace mediation_test {
namespace {

namespace ac = platform::ads::adcolony;
namespace al = platform::ads::applovin;
namespace im = platform::ads::inmobi;
namespace is = platform::ads::ironsource;
namespace lb = platform::ads::leadbolt;
namespace vg = platform::ads::vungle;
namespace za = platform::ads::zentro;

// Whether any format of the network's adapter is ready (asking also lets it request).
struct Readiness {
  // Must be spelled as in the adapter's log line, because the tests build that line from it:
  // "Vungle" gives "Coinwell: No ids for Vungle on this store !".
  const char* network;
  std::function<bool(Coinwell&)> anyReady;
};
// Facebook has no row here; the first test-ads test asks its adapter directly.
const std::vector<Readiness> kReadiness = {
    {"AdColony",
     [](Coinwell& c) { return c._Adcolony->IsInterstitialAvailable() || c._Adcolony->IsRewardedVideoAvailable(); }},
    {"AppLovin",
     [](Coinwell& c) {
       // The chain stops at the first ready format. While none is ready it runs to the end, so
       // every format gets its chance to request.
       return c._AppLovin->IsInterstitialAvailable() || c._AppLovin->IsRewardedVideoAvailable() ||
              c._AppLovin->IsBannerAvailable();
     }},
    {"InMobi",
     [](Coinwell& c) {
       return c._InMobi->IsInterstitialAvailable() || c._InMobi->IsRewardedVideoAvailable() ||
              c._InMobi->IsBannerAvailable();
     }},
    {"IronSource",
     [](Coinwell& c) {
       return c._Ironsource->IsInterstitialAvailable() || c._Ironsource->IsRewardedVideoAvailable() ||
              c._Ironsource->IsBannerAvailable();
     }},
    {"Leadbolt",
     [](Coinwell& c) { return c._Leadbolt->IsInterstitialAvailable() || c._Leadbolt->IsRewardedVideoAvailable(); }},
    {"ZentroAds",
     [](Coinwell& c) { return c._ZentroAds->IsInterstitialAvailable() || c._ZentroAds->IsRewardedVideoAvailable(); }},
    {"Vungle",
     [](Coinwell& c) { return c._Vungle->IsInterstitialAvailable() || c._Vungle->IsRewardedVideoAvailable(); }},
};

class AdapterStartupTest : public AdapterTest {
 protected:
  // Asks twice with two simulated seconds between. The first answer is thrown away because it may
  // only mean that nothing had been requested yet; a false from the second means that asking did
  // not help either.
  bool AnyReadyAfterAsking(Coinwell& cw, const Readiness& r) {
    (void)r.anyReady(cw);  // a not-ready answer may request; give that time to finish
    StepSeconds(2.0f);
    return r.anyReady(cw);
  }
};

TEST_F(AdapterStartupTest, WithoutAnyRecordEachLogsOneLineStartsNoSdkAndNeverBecomesReady) {
  Coinwell* cw = StartLoaded();
  for (const Readiness& r : kReadiness) {
    EXPECT_EQ(LogCount(std::string("Coinwell: No ids for ") + r.network + " on this store !"), 1u) << r.network;
    EXPECT_FALSE(AnyReadyAfterAsking(*cw, r)) << r.network;
  }
  // Read after the loop on purpose: the zeros then cover the readiness questions as well as the
  // start-up, so asking an adapter without ids must not start its SDK either.
  EXPECT_EQ(ac::GetProbe().configureCalls, 0);
  EXPECT_EQ(al::GetProbe().initializeCalls, 0);
  EXPECT_EQ(im::GetProbe().initCalls, 0);
  EXPECT_EQ(is::GetProbe().initCalls, 0);
  EXPECT_EQ(lb::GetProbe().sessions, 0);
  EXPECT_EQ(za::GetProbe().initializeCalls, 0);
  EXPECT_EQ(vg::GetProbe().initCalls, 0);
  EXPECT_EQ(LogCount("Coinwell: Caching Placement Data!"), 1u);  // the start-up went on to the end
}

TEST_F(AdapterStartupTest, ANetworkWithIdsStartsAfterEarlierOnesHadNone) {
  // Of the networks in kReadiness only this one gets ids. It becomes ready only if the adapters
  // created before it give up quietly and let the start-up continue.
  Settings().Vungle_Google = VungleIDs("vg-app", "vg-inter", "vg-rewarded");  // the last one created
  Coinwell* cw = StartLoaded();
  EXPECT_TRUE(cw->_Vungle->IsInterstitialAvailable());
  EXPECT_TRUE(cw->_Vungle->IsRewardedVideoAvailable());
}

TEST_F(AdapterStartupTest, TestAdsModeMakesAdColonyAndVungleReadyWithBuiltInIdsButNoOtherWithoutARecord) {
  // Set before the start, since the adapters choose their ids while the mediator starts up.
  SharedUtils::TestAds = true;
  Coinwell* cw = StartLoaded();

  for (const Readiness& r : kReadiness) {
    // One flag drives two opposite expectations: with built-in ids the network becomes ready and
    // logs no missing-ids line, otherwise it stays unready and logs exactly one.
    const bool builtInIds = std::string(r.network) == "AdColony" || std::string(r.network) == "Vungle";
    EXPECT_EQ(AnyReadyAfterAsking(*cw, r), builtInIds) << r.network;
    EXPECT_EQ(LogCount(std::string("Coinwell: No ids for ") + r.network + " on this store !"), builtInIds ? 0u : 1u)
        << r.network;
  }
  EXPECT_TRUE(cw->_FacebookAds->IsInterstitialAvailable());
  // No record was given, so whatever reached the SDKs is built in; only the lengths are checked.
  // The size assertions come before the indexing, so a missing entry ends the test instead of
  // reading past the end.
  ASSERT_EQ(ac::GetProbe().zoneIds.size(), 2u);
  EXPECT_EQ(ac::GetProbe().appId.size(), 25u);
  EXPECT_EQ(ac::GetProbe().zoneIds[0].size(), 24u);
  EXPECT_EQ(ac::GetProbe().zoneIds[1].size(), 24u);
  EXPECT_EQ(vg::GetProbe().appId.size(), 24u);
  ASSERT_EQ(vg::GetProbe().loads.size(), 2u);
  EXPECT_EQ(vg::GetProbe().loads[0].size(), 12u);
  EXPECT_EQ(vg::GetProbe().loads[1].size(), 12u);
}

TEST_F(AdapterStartupTest, TestAdsModeWithRecordsReplacesOnlyAdColonyAndVungleIdsAndTellsAppLovinAndZentro) {
  GiveIds();
  SharedUtils::TestAds = true;
  StartLoaded();
  // GiveIds has filled the records, so this shows that the test id wins over a store id that is
  // present, not just over a missing one.
  EXPECT_EQ(ac::GetProbe().appId, CW_AdColony::kTestAppId);
  EXPECT_EQ(vg::GetProbe().appId, CW_Vungle::kTestAppId);
  // AppLovin is handed its switch as the text "True", Zentro as a real bool.
  EXPECT_EQ(al::GetProbe().testAdsEnabled, "True");
  EXPECT_TRUE(za::GetProbe().testMode);
  // The other three run as in normal mode, on the store's ids.
  EXPECT_EQ(im::GetProbe().accountId, "im-account");
  EXPECT_EQ(is::GetProbe().appKey, "is-app-key");
  EXPECT_EQ(lb::GetProbe().apiKey, "lb-api-key");
}

// A set-up run again replaces the adapter's subscriptions to its SDK's notifications instead of
// adding to them, and a destroyed adapter leaves none behind.
struct Rerun {
  const char* network;
  // Returns the adapter through its rewarded interface, so one loop can handle the different
  // adapter classes alike.
  std::function<IRewardedVideo*(Coinwell&)> setUpAgain;
  std::function<std::size_t()> rewardListeners;  // the SDK's subscribers to its reward notification
};
// Runs the adapter's set-up again with the ids it has.
template <class Adapter>
std::function<IRewardedVideo*(Coinwell&)> SetUpAgain(engine::Ref<Adapter> Coinwell::*adapter) {
  // Captures only the pointer to member, never an adapter. The table is built before any mediator
  // exists, and each call finds the adapter in the Coinwell it is given; &Coinwell::_Vungle, for
  // example, leads to that mediator's Vungle adapter.
  return [adapter](Coinwell& c) {
    Adapter* a = (c.*adapter).get();
    a->InitializeNetwork(a->AdIDs);
    return a;
  };
}
// The listener functions read the SDK's count at the moment of the call and need no adapter, so
// they still work after the mediator is destroyed.
const std::vector<Rerun> kReruns = {
    {"AdColony", SetUpAgain(&Coinwell::_Adcolony), [] { return ac::Ads::Events().onRewardGranted.Count(); }},
    {"IronSource", SetUpAgain(&Coinwell::_Ironsource),
     [] { return is::IronSource::Events().onRewardedVideoAdRewarded.Count(); }},
    {"Leadbolt", SetUpAgain(&Coinwell::_Leadbolt), [] { return lb::Leadbolt::Events().onModuleClosed.Count(); }},
    {"Vungle", SetUpAgain(&Coinwell::_Vungle), [] { return vg::Vungle::Events().onAdFinished.Count(); }},
};

TEST_F(AdapterStartupTest, ASetUpRunTwiceMoreStillGivesOneCompletionAndADestroyedAdapterLeavesNoListener) {
  GiveIds();
  Coinwell* cw = StartLoaded();
  for (const Rerun& r : kReruns) {
    SCOPED_TRACE(r.network);
    // The list is shared by all rounds; without this the second network would also see the first
    // one's completion.
    completions.clear();
    // With the start-up this makes three set-ups. If each added a subscription, the listener count
    // would be 3 and one closed video would complete three times.
    r.setUpAgain(*cw);
    IRewardedVideo* adapter = r.setUpAgain(*cw);
    EXPECT_EQ(r.rewardListeners(), 1u);
    (void)adapter->IsRewardedVideoAvailable();  // a not-ready answer requests; give that time to finish
    StepSeconds(2.0f);
    ASSERT_TRUE(adapter->IsRewardedVideoAvailable());
    ASSERT_TRUE(adapter->ShowRewardedVideo(PlacementNames::LevelFailed));
    CloseAd();
    StepSeconds(0.5f);
    EXPECT_EQ(completions, std::vector<PlacementNames>{PlacementNames::LevelFailed});
  }
  // From here on cw and its adapters must not be touched. The loop below only asks the SDKs, and
  // does so without stepping a frame, so the subscriptions must be gone as soon as the destruction
  // returns.
  engine::Destroy(cw->gameObject());
  for (const Rerun& r : kReruns) EXPECT_EQ(r.rewardListeners(), 0u) << r.network;
}

// What each network is told about the stored consent, read once at start-up.
class AdapterConsentTest : public AdapterTest, public testing::WithParamInterface<bool> {};

TEST_P(AdapterConsentTest, EachNetworkThatTakesConsentGetsItInItsOwnForm) {
  const bool given = GetParam();
  GiveIds();
  // Stored before the start, because the networks are told only then.
  SetConsent(given);
  Coinwell* cw = StartLoaded();

  // True in both runs: a refusal is passed as the consent string "0", not by declaring that GDPR
  // does not apply.
  EXPECT_TRUE(ac::GetProbe().options.gdprRequired);
  EXPECT_EQ(ac::GetProbe().options.gdprConsentString, given ? "1" : "0");
  EXPECT_EQ(ac::GetProbe().options.adOrientation, ac::AdOrientation::All);
  // A text again, and capitalised: "True" or "False", where AdColony above takes "1" or "0".
  EXPECT_EQ(al::GetProbe().hasUserConsent, given ? "True" : "False");
  EXPECT_EQ(al::GetProbe().testAdsEnabled, "False");
  // Checked apart from the value, so that in the refused run a false cannot be mistaken for a
  // consent that was never handed over.
  EXPECT_TRUE(is::GetProbe().consentSet);
  EXPECT_EQ(is::GetProbe().consent, given);
  EXPECT_EQ(za::GetProbe().metaData.at("gdpr").at("consent"), given ? "True" : "False");
  EXPECT_FALSE(za::GetProbe().testMode);
  const vg::Consent expected = given ? vg::Consent::Accepted : vg::Consent::Denied;
  EXPECT_EQ(vg::GetProbe().consent, expected);
  EXPECT_EQ(vg::GetProbe().consentVersion, "1.0");
  EXPECT_EQ(cw->_Vungle->consentState, expected);

  // A later change reaches the networks only at the next start.
  SetConsent(!given);
  StepSeconds(1.0f);
  // Still the single update from the start-up, although the stored consent has been flipped and a
  // second has passed.
  EXPECT_EQ(vg::GetProbe().consentUpdates, 1);
  EXPECT_EQ(al::GetProbe().hasUserConsent, given ? "True" : "False");
}

INSTANTIATE_TEST_SUITE_P(Consent, AdapterConsentTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Given" : "Refused"; });

}  // namespace
}  // namespace mediation_test

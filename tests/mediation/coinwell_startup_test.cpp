// The mediator's creation rule, start-up, placement table, rewarded-completion event and the calls
// that reach parts of it which may not exist yet (consent, analytics, cross-promotion).

#include <gtest/gtest.h>

#include "engine/player_prefs.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "mediation/adapters/cw_ad_colony.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/adapters/cw_iron_source.h"
#include "mediation/adapters/cw_leadbolt.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/adapters/cw_zentro_ads.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using Strings = std::vector<std::string>;
using P = PlacementNames;

// Takes a mediator from creation through start-up to the calls made on it, with recorders in some
// slots to show exactly what was passed on. MakeMediator gives an unstarted mediator and
// StartMediator a started one; ad sequences must be in Settings() before the start, which caches
// them in the mediator's own tables. The rewarded-completion event is static and belongs to no
// single mediator, so each subscription has to be ended by its owner or skipped once its listener
// is destroyed. Consent, analytics and house-ad calls go through slots that may still be empty.
class CoinwellStartupTest : public MediationTest {};

TEST_F(CoinwellStartupTest, ALaterMediatorDestroysItselfAndTheFirstStaysTheInstance) {
  Coinwell* first = MakeMediator();
  engine::GameObject* second = engine::GameObject::Create("Coinwell");
  second->AddComponent<Coinwell>();
  EXPECT_EQ(Coinwell::Instance(), first);
  EXPECT_FALSE(second->IsAlive());
  // A step later the second object has had time to be removed, and its removal must not clear the
  // instance that belongs to the first.
  Step();
  EXPECT_EQ(Coinwell::Instance(), first);
}

TEST_F(CoinwellStartupTest, StartUpCreatesTheEightAdaptersInOrderAndCachesTheSequencesOnce) {
  Settings().InterstitialAdSequences = {{IterationTypes::RoundRobin, P::MainMenu, std::vector<Inter>{}},
                                        {IterationTypes::Sequential, P::LevelComplete, std::vector<Inter>{}}};
  Settings().NativeAdSequences = {{IterationTypes::Sequential, P::LoadingScreen, std::vector<Native>{}}};
  Coinwell* cw = MakeMediator();
  EXPECT_FALSE(cw->IsInitialized);

  cw->Init();
  cw->InitializeCW();  // a second start (the consent dialogue hidden again) changes nothing

  EXPECT_TRUE(cw->IsInitialized);
  // The whole list is compared, so a part started twice would show as a repeated line, and a
  // changed order would fail too.
  EXPECT_EQ(LinesStartingWith("Coinwell: Initializing"),
            (Strings{"Coinwell: Initializing Coinwell!", "Coinwell: Initializing Ad Networks!",
                     "Coinwell: Initializing CrossPromo!", "Coinwell: Initializing Analytics !"}));
  EXPECT_EQ(LogCount("Coinwell: Caching Placement Data!"), 1u);
  const auto& components = cw->gameObject()->components();
  // The interstitial interface picks the ad adapters out of the object's components and leaves the
  // mediator, consent and analytics parts aside. Comparing the result with the slots checks the
  // order, and an adapter created twice would make the list too long.
  std::vector<const engine::Component*> adapters;
  for (const auto& c : components) {
    if (dynamic_cast<const IInterstitial*>(c.get()) != nullptr) adapters.push_back(c.get());
  }
  const std::vector<const engine::Component*> expected{
      cw->_Adcolony.get(),   cw->_AppLovin.get(), cw->_FacebookAds.get(), cw->_InMobi.get(),
      cw->_Ironsource.get(), cw->_Leadbolt.get(), cw->_ZentroAds.get(),   cw->_Vungle.get()};
  EXPECT_EQ(adapters, expected);
  for (const auto* adapter : expected) EXPECT_NE(adapter, nullptr);
  // Each sequence becomes one cached entry, in settings order; an ad type with none configured is
  // left with an empty table.
  ASSERT_EQ(cw->InterstitialData.size(), 2u);
  EXPECT_EQ(cw->InterstitialData[1].PlacementName, P::LevelComplete);
  EXPECT_EQ(cw->NativeAdData.size(), 1u);
  EXPECT_TRUE(cw->BannerData.empty());
}

struct IndexCase {
  AdTypes type;
  P placement;
  int expected;
};

// LevelComplete stands at 1 and 3, and the later one wins. Zero has two meanings: the first entry
// matched, or nothing was found, as for ICON or for LevelFailed among the interstitials. A caller
// therefore has to check that the table is not empty and compare the placement before relying on
// entry 0.
TEST_F(CoinwellStartupTest, PlacementIndexIsTheLastMatchAndZeroForNoMatchOrNoTable) {
  Settings().InterstitialAdSequences = {{IterationTypes::Sequential, P::MainMenu},
                                        {IterationTypes::Sequential, P::LevelComplete},
                                        {IterationTypes::Sequential, P::PauseScreen},
                                        {IterationTypes::Sequential, P::LevelComplete}};
  Settings().BannerAdSequences = {{IterationTypes::Sequential, P::LevelFailed},
                                  {IterationTypes::Sequential, P::MainMenu}};
  Coinwell* cw = StartMediator();
  const std::vector<IndexCase> cases{
      {AdTypes::INTERSTITIAL, P::PauseScreen, 2}, {AdTypes::INTERSTITIAL, P::LevelComplete, 3},
      {AdTypes::INTERSTITIAL, P::LevelFailed, 0}, {AdTypes::BANNER, P::MainMenu, 1},
      {AdTypes::VIDEO, P::PauseScreen, 0},        {AdTypes::ICON, P::MainMenu, 0},
      {AdTypes::REWARDED, P::MainMenu, 0},
  };
  for (const IndexCase& c : cases) {
    EXPECT_EQ(cw->GetPlacementDataIndex(c.type, c.placement), c.expected)
        << LumoraInteractive::Shared::ToString(c.type) << " " << LumoraInteractive::Shared::ToString(c.placement);
  }
}

// ---- rewarded completion --------------------------------------------------------------------------

class Listener : public engine::Component {
 public:
  std::vector<P> heard;
  void OnCompleted(P placement) { heard.push_back(placement); }
};

TEST_F(CoinwellStartupTest, CompletionReachesEverySubscriberInOrderAndNoneAfterUnsubscribing) {
  Coinwell* cw = MakeMediator();
  cw->RewardedVideoCompleteCallBack(P::MainMenu);  // nobody listens: nothing happens

  std::vector<std::string> order;
  // The scoped connection unsubscribes when it goes out of scope. It is declared after order and
  // so destroyed before it; the static event could otherwise keep a lambda that refers to a dead
  // list.
  engine::ScopedConnection first =
      Coinwell::OnRewardedVideoCompleted.Subscribe([&](P p) { order.push_back("first " + ToString(p)); });
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
  // A member subscription is known by its object and method, so the same pair can end it later
  // without a stored connection.
  Coinwell::OnRewardedVideoCompleted.Subscribe(listener, &Listener::OnCompleted);
  const engine::ScopedConnection third =
      Coinwell::OnRewardedVideoCompleted.Subscribe([&](P p) { order.push_back("third " + ToString(p)); });

  cw->RewardedVideoCompleteCallBack(P::LevelFailed);
  EXPECT_EQ(order, (Strings{"first LevelFailed", "third LevelFailed"}));
  EXPECT_EQ(listener->heard, (std::vector<P>{P::LevelFailed}));

  EXPECT_TRUE(first.connected());
  first.Disconnect();
  EXPECT_FALSE(first.connected());
  EXPECT_TRUE(Coinwell::OnRewardedVideoCompleted.Unsubscribe(listener, &Listener::OnCompleted));
  EXPECT_FALSE(Coinwell::OnRewardedVideoCompleted.Unsubscribe(listener, &Listener::OnCompleted));
  cw->RewardedVideoCompleteCallBack(P::MainMenu);
  EXPECT_EQ(order, (Strings{"first LevelFailed", "third LevelFailed", "third MainMenu"}));
  EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(CoinwellStartupTest, ADestroyedListenerIsSkippedAndAHandlerMayUnsubscribeItselfWhileRaised) {
  Coinwell* cw = MakeMediator();
  auto* listener = engine::GameObject::Create("Listener")->AddComponent<Listener>();
  Coinwell::OnRewardedVideoCompleted.Subscribe(listener, &Listener::OnCompleted);
  int once = 0;
  engine::ScopedConnection self;
  self = Coinwell::OnRewardedVideoCompleted.Subscribe([&](P) {
    ++once;
    // The handler leaves the list while the event is still going through it, so raising must not
    // rely on the list staying unchanged.
    self.Disconnect();
  });
  // The listener is destroyed without being unsubscribed, so the raise has to notice that and pass
  // over it.
  engine::Destroy(listener->gameObject());

  cw->RewardedVideoCompleteCallBack(P::MainMenu);
  cw->RewardedVideoCompleteCallBack(P::MainMenu);
  EXPECT_EQ(once, 1);
}

TEST_F(CoinwellStartupTest, ConcurrentSubscriptionsAreNeverLost) {
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::atomic<int> calls{0};
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&calls] {
      // Plain connections, unlike scoped ones, do not unsubscribe when they are destroyed, so
      // whatever a thread keeps is still subscribed after it ends.
      std::vector<engine::Connection> mine;
      mine.reserve(kEach);
      for (int i = 0; i < kEach; ++i)
        mine.push_back(Coinwell::OnRewardedVideoCompleted.Subscribe([&calls](P) { ++calls; }));
      // Half of them go again, racing the other threads' subscriptions.
      for (int i = 0; i < kEach / 2; ++i) mine[static_cast<std::size_t>(i)].Disconnect();
    });
  }
  for (auto& thread : threads) thread.join();
  // Eight threads subscribe 200 handlers each and drop 100 each, which leaves 800 of 1600. A lost
  // subscription or removal would shift this count; raising the event then checks that each
  // survivor is really called.
  EXPECT_EQ(Coinwell::OnRewardedVideoCompleted.Count(), static_cast<std::size_t>(kThreads * kEach / 2));
  Coinwell::OnRewardedVideoCompleted.Invoke(P::MainMenu);
  EXPECT_EQ(calls.load(), kThreads * kEach / 2);
}

// ---- parts that may not exist yet -----------------------------------------------------------------

TEST_F(CoinwellStartupTest, ConsentDialogueCallsBeforeTheConsentStepExistDoNothingButLogOnce) {
  Coinwell* cw = MakeMediator();
  cw->ShowConsentDialogue();
  cw->HideConsentDialogue();
  EXPECT_EQ(LogCount("Coinwell: Consent Dialogue Not Available !"), 2u);
  EXPECT_FALSE(cw->IsInitialized);
}

// Turns each call into one string, so a single list comparison checks order, overload and
// arguments together. The mediator takes level numbers as int while this interface takes text,
// which makes the conversion visible.
class RecordingAnalytics : public engine::Component, public IAnalyticsAdapter {
 public:
  Strings events;
  void InitializeAnalytics() override { events.push_back("init"); }
  void SceneLoadEvent(const std::string& n) override { events.push_back("scene " + n); }
  void SceneLoadEvent(const std::string& n, int i) override {
    events.push_back("scene " + n + " " + std::to_string(i));
  }
  void LevelStartEvent(const std::string& i) override { events.push_back("start " + i); }
  void LevelWinEvent(const std::string& i) override { events.push_back("win " + i); }
  void LevelFailedEvent(const std::string& i) override { events.push_back("fail " + i); }
  void CrossPromoAdDisplayed(AdTypes t, const std::string& n) override {
    events.push_back("shown " + ToString(t) + " " + n);
  }
  void CrossPromoAdClicked(AdTypes t, const std::string& n) override {
    events.push_back("click " + ToString(t) + " " + n);
  }
};

void SendEveryAnalyticsEvent(Coinwell* cw) {
  cw->SceneLoadEvent("GamePlay");
  cw->SceneLoadEvent("GamePlay", 3);
  cw->LevelStartEvent(7);
  cw->LevelWinEvent(7);
  cw->LevelFailedEvent(-2);
  cw->CrossPromoAdDisplayed(AdTypes::ICON, "Hero City");
  cw->CrossPromoAdClicked(AdTypes::BANNER, "Hero City");
}

TEST_F(CoinwellStartupTest, StartUpCreatesTheAnalyticsAdapterAndTheForwardsReachIt) {
  Coinwell* cw = StartMediator();
  ASSERT_TRUE(cw->_GameAnalytics);
  engine::Log::ClearCaptured();
  cw->LevelWinEvent(7);
  EXPECT_EQ(LogCount("Coinwell: GameAnalytics: Level Win -> Level : 7"), 1u);
}

TEST_F(CoinwellStartupTest, InitRunsThePrivacyStepBeforeTheMediatorProper) {
  Coinwell* cw = MakeMediator();
  engine::PlayerPrefs::SetInt("ConsentGiven", 1);  // stored consent: the failed lookup shows no dialogue
  cw->Init();
  ASSERT_TRUE(cw->_Privacy);
  EXPECT_FALSE(cw->IsInitialized);  // nothing starts before the lookup has answered
  // The lookup answers some time after Init has returned, so the test keeps pumping until the
  // start has happened; the assertion ends the test if it never does.
  ASSERT_TRUE(PumpUntil([&] { return cw->IsInitialized; }));
  EXPECT_TRUE(cw->_FacebookAds);
}

TEST_F(CoinwellStartupTest, AnalyticsForwardsPassLevelNumbersAsDecimalText) {
  Coinwell* cw = StartMediator();
  auto* analytics = cw->gameObject()->AddComponent<RecordingAnalytics>();
  // Swapped in after the start, so this recorder missed the initialisation and the expected list
  // has no "init".
  cw->_GameAnalytics = analytics;
  SendEveryAnalyticsEvent(cw);
  EXPECT_EQ(analytics->events, (Strings{"scene GamePlay", "scene GamePlay 3", "start 7", "win 7", "fail -2",
                                        "shown ICON Hero City", "click BANNER Hero City"}));
}

bool CallEveryWrapper(Coinwell* cw) {
  bool any = false;
  // The |= operator evaluates its right side every time, where || would stop calling wrappers
  // after the first true. The removal at the end adds nothing to the result, so only its recorded
  // call can be checked.
  any |= cw->ShowCrossPromoIconAd();
  any |= cw->ShowCrossPromoBannerAd();
  any |= cw->ShowCrossPromoInterstitialAd();
  any |= cw->ShowCrossPromoVideoAd();
  any |= cw->ShowCrossPromoNativeAd();
  any |= cw->ShowCrossPromoVideoAdWithPosition(10, 20);
  any |= cw->ShowCrossPromoNativeAdWithPosition(30, 40);
  cw->DestroyCrossPromoAd(AdTypes::VIDEO);
  return any;
}

TEST_F(CoinwellStartupTest, HouseAdWrappersAnswerFalseUntilTheFetchHasCompleted) {
  Coinwell* cw = StartMediator();
  EXPECT_FALSE(cw->IsCrossPromoInitialized());
  EXPECT_FALSE(CallEveryWrapper(cw));  // no cross-promotion system at all

  auto* crossPromo = cw->gameObject()->AddComponent<FakeCrossPromo>();
  cw->_LumoraAds = crossPromo;
  // Having a system is not enough: until its fetch is done the show calls stop in the mediator and
  // do not reach it.
  EXPECT_FALSE(CallEveryWrapper(cw));
  EXPECT_EQ(crossPromo->calls, (Strings{"destroy VIDEO"}));  // removal is passed on regardless

  crossPromo->fetched = true;
  crossPromo->calls.clear();
  EXPECT_TRUE(cw->IsCrossPromoInitialized());
  // A false would cut this chain short, so the call list below would then end just before the
  // wrapper that refused.
  EXPECT_TRUE(cw->ShowCrossPromoIconAd() && cw->ShowCrossPromoBannerAd() && cw->ShowCrossPromoInterstitialAd() &&
              cw->ShowCrossPromoVideoAd() && cw->ShowCrossPromoNativeAd() &&
              cw->ShowCrossPromoVideoAdWithPosition(10, 20) && cw->ShowCrossPromoNativeAdWithPosition(30, 40));
  EXPECT_EQ(crossPromo->calls,
            (Strings{"icon", "banner", "interstitial", "video", "native", "video@10,20", "native@30,40"}));
}

// ---- the author's credential ----------------------------------------------------------------------

TEST_F(CoinwellStartupTest, TheSettingsSignatureNeverReachesTheLogOrAnyFile) {
  const std::string signature = "sig-3f9a1c7e5b2d4a6f8e0c1b3d5f7a9c2e4b6";
  Settings().UserSignature = signature;
  GiveFacebookIds();
  Settings().InterstitialAdSequences = {
      {IterationTypes::Sequential, P::MainMenu, std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL}}};
  Coinwell* cw = StartMediator();
  // Gives the Facebook interstitial time to load, so that loading and showing an ad are covered by
  // the search as well as start-up.
  StepSeconds(1.0f);
  cw->ShowInterstitialAd(P::MainMenu);
  Step(5);

  EXPECT_FALSE(LogHas(signature));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    // Reading each file whole, not line by line, makes the search independent of the file's
    // format.
    text << in.rdbuf();
    EXPECT_EQ(text.str().find(signature), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace mediation_test

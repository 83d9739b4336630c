/*
 * Runs the mediator's start-up and keeps what the rest of the program reaches through it: the
 * network adapters, the house ads, the analytics adapter and the placement tables. Awake claims
 * the single instance, Init starts the privacy step, and the end of that step leads to
 * InitializeCW, which creates the networks, the house ads and the analytics in turn and then fills
 * the tables. Calls that arrive earlier find empty handles; the methods here test for that and do
 * nothing, answer false or log a warning. When replaced sequence lists arrive, the tables only
 * grow.
 */
#include "mediation/coinwell.h"

#include <algorithm>

#include "crosspromo/lumora_ads.h"
#include "engine/game_object.h"
#include "framework/persistent_instance.h"
#include "mediation/adapters/cw_ad_colony.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/adapters/cw_iron_source.h"
#include "mediation/adapters/cw_leadbolt.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/adapters/cw_zentro_ads.h"
#include "mediation/analytics/cw_game_analytics.h"
#include "mediation/cw_settings.h"
#include "mediation/privacy/cw_privacy_consent.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::SharedUtils;

engine::Ref<Coinwell> g_instance;

template <class Sequence>
void AppendPlacements(std::vector<Coinwell::PlacementData>& table, const std::vector<Sequence>& sequences) {
  // Repeats are not filtered here: a placement listed twice gets two rows, and
  // GetPlacementDataIndex then answers with the later one.
  for (const Sequence& sequence : sequences) table.emplace_back(sequence.PlacementName, 0);
}

// New placements get a counter at 0; those already in the table keep theirs, turn and all.
template <class Sequence>
void AppendMissingPlacements(std::vector<Coinwell::PlacementData>& table, const std::vector<Sequence>& sequences) {
  for (const Sequence& sequence : sequences) {
    // Searched afresh for each sequence, rows just added included, so a new placement that appears
    // twice in the list still gets one row.
    const bool known = std::any_of(table.begin(), table.end(), [&](const Coinwell::PlacementData& entry) {
      return entry.PlacementName == sequence.PlacementName;
    });
    if (!known) table.emplace_back(sequence.PlacementName, 0);
  }
}

// Creates the adapter on the mediator's object and initialises it before the caller moves on, so
// each network is up before the next one exists.
template <class Adapter, class Ids>
Adapter* StartAdapter(engine::GameObject* owner, std::optional<Ids> ids) {
  Adapter* adapter = owner->AddComponent<Adapter>();
  adapter->InitializeNetwork(std::move(ids));
  return adapter;
}

}  // namespace

// Null until a mediator has claimed the instance in Awake, so callers have to test the answer.
Coinwell* Coinwell::Instance() { return g_instance.get(); }

void Coinwell::Awake() {
  // The first mediator wins for the whole run; a later one removes its own object at creation.
  (void)Forgeline::ClaimPersistentInstance(g_instance, this, "mediation.Coinwell");
}

void Coinwell::OnDestroy() { Forgeline::ReleasePersistentInstance(g_instance, this); }

void Coinwell::Init() {
  // The privacy step runs first; the first hide of its dialogue calls InitializeCW().
  auto* privacy = gameObject()->AddComponent<CW_PrivacyConsent>();
  // Kept before the step starts, so a ShowConsentDialogue or HideConsentDialogue call made during
  // InitializePrivacy already finds the handle.
  _Privacy = privacy;
  privacy->InitializePrivacy();
}

void Coinwell::InitializeCW() {
  // Once per run: adapters are never re-created, and a second table would double every placement.
  if (IsInitialized) return;
  SharedUtils::ShowMessage_CW("Initializing Coinwell!");
  // Set before the work, so a nested call from one of the steps returns above instead of starting
  // a second round. It follows that IsInitialized can be true while adapters and tables are still
  // missing.
  IsInitialized = true;
  InitializeAdNetworks();
  InitializeCrossPromo();
  InitializeAnalytics();
  CachePlacementData();
}

void Coinwell::InitializeAdNetworks() {
  SharedUtils::ShowMessage_CW("Initializing Ad Networks!");
  // All eight, always, in this order; the settings' per-network switches are authoring-only.
  engine::GameObject* self = gameObject();
  // Each handle is filled only after its adapter's InitializeNetwork has returned; during that
  // call the mediator's handle for it is still empty.
  _Adcolony = StartAdapter<CW_AdColony>(self, CWSettings::FetchAdColonyIDs());
  _AppLovin = StartAdapter<CW_AppLovin>(self, CWSettings::FetchAppLovinIDs());
  _FacebookAds = StartAdapter<CW_FacebookAds>(self, CWSettings::FetchFacebookIDs());
  _InMobi = StartAdapter<CW_InMobi>(self, CWSettings::FetchInMobiIDs());
  _Ironsource = StartAdapter<CW_IronSource>(self, CWSettings::FetchIronSourceIDs());
  _Leadbolt = StartAdapter<CW_Leadbolt>(self, CWSettings::FetchLeadboltIDs());
  _ZentroAds = StartAdapter<CW_ZentroAds>(self, CWSettings::FetchZentroAdsIDs());
  _Vungle = StartAdapter<CW_Vungle>(self, CWSettings::FetchVungleIDs());
}

void Coinwell::InitializeCrossPromo() {
  SharedUtils::ShowMessage_CW("Initializing CrossPromo!");
  auto* crossPromo = gameObject()->AddComponent<::LumoraInteractive::LumoraAds::LumoraAds>();
  // Filled before LumoraAdsInit, unlike the network handles, so IsCrossPromoInitialized can
  // already ask it during the set-up.
  _LumoraAds = crossPromo;
  crossPromo->LumoraAdsInit();
}

void Coinwell::InitializeAnalytics() {
  SharedUtils::ShowMessage_CW("Initializing Analytics !");
  auto* analytics = gameObject()->AddComponent<CW_GameAnalytics>();
  // Until this line the analytics forwards drop their calls without a word, including any house-ad
  // impression reported while LumoraAdsInit runs.
  _GameAnalytics = analytics;
  analytics->InitializeAnalytics();
}

void Coinwell::CachePlacementData() {
  SharedUtils::ShowMessage_CW("Caching Placement Data!");
  AppendPlacements(BannerData, CWSettings::GetBannerAdSequences());
  AppendPlacements(InterstitialData, CWSettings::GetInterstitialAdSequences());
  AppendPlacements(RewardedVideoData, CWSettings::GetRewardedAdSequences());
  AppendPlacements(NativeAdData, CWSettings::GetNativeAdAdSequences());
  // The server's lists may arrive later; their placements must not fall back to sequential order.
  CWSettings::OnSequencesReplaced.Subscribe(this, &Coinwell::AddMissingPlacements);
}

// Rows are only added at the end, never removed or moved, so an index handed out earlier still
// means the same placement. With rows A and B and a new list of B and C, the table becomes A, B, C
// and B keeps its counter.
void Coinwell::AddMissingPlacements() {
  AppendMissingPlacements(BannerData, CWSettings::GetBannerAdSequences());
  AppendMissingPlacements(InterstitialData, CWSettings::GetInterstitialAdSequences());
  AppendMissingPlacements(RewardedVideoData, CWSettings::GetRewardedAdSequences());
  AppendMissingPlacements(NativeAdData, CWSettings::GetNativeAdAdSequences());
}

// The scan does not stop at a match, so the last matching row wins: rows A, B, A give 2 for A. An
// answer of 0 can mean the first row, an unknown placement, an empty table or an ad type without a
// table, so it does not prove that the placement was found.
int Coinwell::GetPlacementDataIndex(AdTypes AdType, PlacementNames Placement) const {
  const std::vector<PlacementData>* table = nullptr;
  switch (AdType) {
    case AdTypes::INTERSTITIAL:
      table = &InterstitialData;
      break;
    case AdTypes::NATIVE:
      table = &NativeAdData;
      break;
    case AdTypes::BANNER:
      table = &BannerData;
      break;
    case AdTypes::REWARDED:
      table = &RewardedVideoData;
      break;
    default:
      return 0;
  }
  int index = 0;
  for (std::size_t i = 0; i < table->size(); ++i) {
    if ((*table)[i].PlacementName == Placement) index = static_cast<int>(i);
  }
  return index;
}

void Coinwell::RewardedVideoCompleteCallBack(PlacementNames Placement) { OnRewardedVideoCompleted.Invoke(Placement); }

bool Coinwell::IsCrossPromoInitialized() const {
  const ICrossPromotion* crossPromo = _LumoraAds.get();
  return crossPromo != nullptr && crossPromo->IsFetchCompleted();
}

void Coinwell::ShowConsentDialogue() {
  IPrivacyConsent* privacy = _Privacy.get();
  if (privacy == nullptr) {
    SharedUtils::ShowWarning_CW("Consent Dialogue Not Available !");
    return;
  }
  privacy->ShowConsent();
}

void Coinwell::HideConsentDialogue() {
  IPrivacyConsent* privacy = _Privacy.get();
  if (privacy == nullptr) {
    SharedUtils::ShowWarning_CW("Consent Dialogue Not Available !");
    return;
  }
  privacy->HideConsent();
}

// ---- analytics forwards ---------------------------------------------------------------------------

void Coinwell::SceneLoadEvent(const std::string& LevelName) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->SceneLoadEvent(LevelName);
}
void Coinwell::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->SceneLoadEvent(LevelName, LevelIndex);
}
void Coinwell::LevelStartEvent(int LevelIndex) {
  // The contract takes level indices as text, so 12 goes on as "12"; the scene load above passes
  // the integer and leaves the conversion to the adapter.
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->LevelStartEvent(std::to_string(LevelIndex));
}
void Coinwell::LevelWinEvent(int LevelIndex) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->LevelWinEvent(std::to_string(LevelIndex));
}
void Coinwell::LevelFailedEvent(int LevelIndex) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->LevelFailedEvent(std::to_string(LevelIndex));
}
void Coinwell::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->CrossPromoAdDisplayed(adType, ApplicationName);
}
void Coinwell::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
  if (IAnalyticsAdapter* analytics = _GameAnalytics.get()) analytics->CrossPromoAdClicked(adType, ApplicationName);
}

}  // namespace LumoraInteractive::Coinwell

// The mediator's display side: walking a placement's sequence over the adapters, hiding banners and
// native ads, and passing house-ad requests on to the cross-promotion system.

#include <string>
#include <string_view>

#include "mediation/adapters/cw_ad_colony.h"
#include "mediation/adapters/cw_app_lovin.h"
#include "mediation/adapters/cw_facebook_ads.h"
#include "mediation/adapters/cw_in_mobi.h"
#include "mediation/adapters/cw_iron_source.h"
#include "mediation/adapters/cw_leadbolt.h"
#include "mediation/adapters/cw_vungle.h"
#include "mediation/adapters/cw_zentro_ads.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "platform/ads/ad_display.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::SharedUtils;
using ::LumoraInteractive::Shared::ToString;

// What differs between the four walks.
struct WalkFormat {
  std::string_view tag;            // "(BANNER) "
  std::string_view missingPrefix;  // "Data for Banner placement "
  AdTypes type;                    // what OnAdShown reports
};
constexpr WalkFormat kBannerWalk{"(BANNER) ", "Data for Banner placement ", AdTypes::BANNER};
constexpr WalkFormat kInterstitialWalk{"(INTERSTITIAL) ", "Data for Interstitial placement ", AdTypes::INTERSTITIAL};
constexpr WalkFormat kRewardedWalk{"(REWARDED VIDEO) ", "Data for Rewarded Video placement ", AdTypes::REWARDED};
constexpr WalkFormat kNativeWalk{"(NATIVE AD) ", "Data for NativeAd placement ", AdTypes::NATIVE};

// The table entry a round-robin walk advances: the last one for the placement, as
// GetPlacementDataIndex picks it. Null when the table has none - its index 0 would be another
// placement's counter, or outside an empty table.
Coinwell::PlacementData* EntryFor(std::vector<Coinwell::PlacementData>& table, PlacementNames placement) {
  Coinwell::PlacementData* found = nullptr;
  for (Coinwell::PlacementData& entry : table) {
    if (entry.PlacementName == placement) found = &entry;
  }
  return found;
}

// The walk shared by the four formats. `attempt(network)` is one try on one network.
template <class Sequence, class Attempt>
void Walk(const WalkFormat& format, const Sequence* sequence, std::vector<Coinwell::PlacementData>& table,
          PlacementNames placement, Attempt attempt) {
  const std::string where = ToString(placement);
  if (sequence == nullptr) {
    SharedUtils::ShowError_CW(std::string(format.missingPrefix) + "\"" + where + "\" does not exist !");
    return;
  }
  const auto& list = sequence->Networks();
  const int n = static_cast<int>(list.size());
  // One line per attempt, success ends the walk.
  const auto tryAt = [&](int i) {
    const auto network = list[static_cast<std::size_t>(i)];
    if (attempt(network)) {
      SharedUtils::ShowWarning_CW(std::string(format.tag) + "Showing " + ToString(network) + " at " + where);
      Coinwell::OnAdShown.Invoke(format.type, ToString(network), placement);
      return true;
    }
    SharedUtils::ShowWarning_CW(std::string(format.tag) + ToString(network) + " Failed to display at " + where);
    return false;
  };

  if (sequence->IterationType == IterationTypes::Sequential) {
    for (int i = 0; i < n; ++i) {
      if (tryAt(i)) return;
    }
    return;
  }

  Coinwell::PlacementData* entry = EntryFor(table, placement);
  int start = entry != nullptr ? entry->TurnIndex : 0;
  // Lists replaced after the table was built can be shorter than the stored turn.
  if (start < 0 || start >= n) start = 0;
  // The turn moves on before any attempt, whatever the outcome - an empty list included, whose turn
  // then reads as beyond the list and restarts at 0 next time.
  if (entry != nullptr) entry->TurnIndex = start == n - 1 ? 0 : start + 1;
  int i = start;
  for (;;) {
    if (i >= n) return;
    if (tryAt(i)) return;
    // From the head the walk simply runs off the end; from further on it wraps round once.
    const int next = (start != 0 && i == n - 1) ? 0 : i + 1;
    if (next == start) return;  // every network tried once
    i = next;
  }
}

}  // namespace

// ---- adapters behind the sequence values ----------------------------------------------------------

IBanner* Coinwell::BannerAdapter(BannerAdSequence::AdvertType network) const {
  using A = BannerAdSequence::AdvertType;
  switch (network) {
    case A::APPLOVINBANNER:
      return _AppLovin.get();
    case A::FACEBOOKBANNER:
      return _FacebookAds.get();
    case A::INMOBIBANNER:
      return _InMobi.get();
    case A::IRONSOURCEBANNER:
      return _Ironsource.get();
    default:
      return nullptr;  // NONE, ZENTROADSBANNER, a number outside the list
  }
}

IInterstitial* Coinwell::InterstitialAdapter(InterstitialAdSequence::AdvertType network) const {
  using A = InterstitialAdSequence::AdvertType;
  switch (network) {
    case A::ADCOLONYVIDEOINTERSTITIAL:
      return _Adcolony.get();
    case A::APPLOVINVIDEOINTERSTITIAL:
      return _AppLovin.get();
    case A::FACEBOOKINTERSTITIAL:
      return _FacebookAds.get();
    case A::INMOBIINTERSTITIAL:
      return _InMobi.get();
    case A::IRONSOURCEINTERSTITIAL:
      return _Ironsource.get();
    case A::LEADBOLTSTATICNTERSTITIAL:
      return _Leadbolt.get();
    case A::ZENTROADSVIDEOINTERSTITIAL:
      return _ZentroAds.get();
    case A::VUNGLEVIDEOINTERSTITIAL:
      return _Vungle.get();
    default:
      return nullptr;
  }
}

IRewardedVideo* Coinwell::RewardedAdapter(RewardedAdSequence::AdvertType network) const {
  using A = RewardedAdSequence::AdvertType;
  switch (network) {
    case A::ADCOLONYREWARDEDVIDEO:
      return _Adcolony.get();
    case A::APPLOVINREWARDEDVIDEO:
      return _AppLovin.get();
    case A::FACEBOOKREWARDEDVIDEO:
      return _FacebookAds.get();
    case A::INMOBIREWARDEDVIDEO:
      return _InMobi.get();
    case A::IRONSOURCEREWARDEDVIDEO:
      return _Ironsource.get();
    case A::LEADBOLTREWARDEDVIDEO:
      return _Leadbolt.get();
    case A::ZENTROADSREWARDEDVIDEO:
      return _ZentroAds.get();
    case A::VUNGLEREWARDEDVIDEO:
      return _Vungle.get();
    default:
      return nullptr;
  }
}

INativeAd* Coinwell::NativeAdapter(NativeAdSequence::AdvertType network) const {
  return network == NativeAdSequence::AdvertType::FACEBOOKNATIVEAD ? _FacebookAds.get() : nullptr;
}

// ---- one attempt ----------------------------------------------------------------------------------
// The show call's own answer is not consulted: the ready test decided.

bool Coinwell::DisplayBannerAd(BannerAdSequence::AdvertType Network) {
  IBanner* adapter = BannerAdapter(Network);
  if (adapter == nullptr || !adapter->IsBannerAvailable()) return false;
  // One banner slot: another network's banner on screen goes first, or the strips would stack.
  if (bannerOnScreen_) {
    IBanner* shown = BannerAdapter(*bannerOnScreen_);
    if (shown != nullptr && shown != adapter) shown->HideBanner();
  }
  // The attempt counts by the ready test alone; the slot follows what the adapter says it put up.
  if (adapter->ShowBanner()) {
    bannerOnScreen_ = Network;
  } else {
    bannerOnScreen_.reset();
  }
  return true;
}

bool Coinwell::DisplayInterstitialAd(InterstitialAdSequence::AdvertType Network) {
  IInterstitial* adapter = InterstitialAdapter(Network);
  if (adapter == nullptr || !adapter->IsInterstitialAvailable()) return false;
  adapter->ShowInterstitial();
  return true;
}

bool Coinwell::DisplayRewardedVideo(RewardedAdSequence::AdvertType Network, PlacementNames Placement) {
  IRewardedVideo* adapter = RewardedAdapter(Network);
  if (adapter == nullptr || !adapter->IsRewardedVideoAvailable()) return false;
  adapter->ShowRewardedVideo(Placement);
  return true;
}

bool Coinwell::DisplayNativeAd(NativeAdSequence::AdvertType Network) {
  INativeAd* adapter = NativeAdapter(Network);
  if (adapter == nullptr || !adapter->IsNativeAdAvailable()) return false;
  adapter->ShowNativeAd();
  return true;
}

// ---- walks ----------------------------------------------------------------------------------------

void Coinwell::ShowBannerAd(PlacementNames Placement) {
  Walk(kBannerWalk, CWSettings::GetBannerAdSequenceByPlacement(Placement), BannerData, Placement,
       [this](BannerAdSequence::AdvertType network) { return DisplayBannerAd(network); });
}

// ---- one full-screen ad at a time -----------------------------------------------------------------

bool Coinwell::IsFullScreenAdShowing() const {
  if (platform::ads::TopShownAd().has_value()) return true;
  const ICrossPromotion* crossPromo = _LumoraAds.get();
  return crossPromo != nullptr && crossPromo->IsFullScreenAdShowing();
}

bool Coinwell::RefusedWhileFullScreen(std::string_view tag, std::string_view where) const {
  if (!IsFullScreenAdShowing()) return false;
  SharedUtils::ShowWarning_CW(std::string(tag) + "Not shown at " + std::string(where) +
                              ": a full-screen ad is already on screen");
  return true;
}

void Coinwell::ShowInterstitialAd(PlacementNames Placement) {
  if (RefusedWhileFullScreen(kInterstitialWalk.tag, ToString(Placement))) return;
  Walk(kInterstitialWalk, CWSettings::GetInterstitialAdSequenceByPlacement(Placement), InterstitialData, Placement,
       [this](InterstitialAdSequence::AdvertType network) { return DisplayInterstitialAd(network); });
}

void Coinwell::ShowRewardedVideo(PlacementNames Placement) {
  // Two videos on top of each other would also mean two rewards.
  if (RefusedWhileFullScreen(kRewardedWalk.tag, ToString(Placement))) return;
  Walk(kRewardedWalk, CWSettings::GetRewardedVideoSequenceByPlacement(Placement), RewardedVideoData, Placement,
       [this, Placement](RewardedAdSequence::AdvertType network) { return DisplayRewardedVideo(network, Placement); });
}

void Coinwell::ShowNativeAd(PlacementNames Placement) {
  Walk(kNativeWalk, CWSettings::GetNativeAdSequenceByPlacement(Placement), NativeAdData, Placement,
       [this](NativeAdSequence::AdvertType network) { return DisplayNativeAd(network); });
}

bool Coinwell::IsRewardedVideoAvailable(PlacementNames Placement) {
  const std::string where = ToString(Placement);
  SharedUtils::ShowWarning_CW("Checking Rewarded Video availability for placement: " + where);
  const RewardedAdSequence* sequence = CWSettings::GetRewardedVideoSequenceByPlacement(Placement);
  if (sequence == nullptr) {
    SharedUtils::ShowError_CW("Rewarded Video sequence not found for placement: " + where);
    return false;
  }
  for (const RewardedAdSequence::AdvertType network : sequence->Networks()) {
    if (network == RewardedAdSequence::AdvertType::NONE) return false;
    IRewardedVideo* adapter = RewardedAdapter(network);
    if (adapter != nullptr && adapter->IsRewardedVideoAvailable()) return true;
  }
  return false;
}

// ---- hiding ---------------------------------------------------------------------------------------

// Every adapter that serves banners, found through BannerAdapter so the list of banner networks is kept
// in one place.
void Coinwell::HideEveryBanner() {
  for (const auto& member : Shared::EnumNames<BannerAdSequence::AdvertType>::members) {
    if (IBanner* adapter = BannerAdapter(member.value)) adapter->HideBanner();
  }
}

void Coinwell::HideBanner() {
  SharedUtils::ShowWarning_CW("Hiding All Banner.");
  bannerOnScreen_.reset();
  HideEveryBanner();
}

void Coinwell::DestroyBanner() {
  SharedUtils::ShowWarning_CW("Destroying All Banner.");
  bannerOnScreen_.reset();
  HideEveryBanner();
}

void Coinwell::HideBanner(PlacementNames Placement) {
  SharedUtils::ShowWarning_CW("Hiding Banner for placement: " + ToString(Placement));
  const BannerAdSequence* sequence = CWSettings::GetBannerAdSequenceByPlacement(Placement);
  if (sequence == nullptr) return;
  // A copy: hiding may make an adapter request anew, and nothing should hold into the live list then.
  const std::vector<BannerAdSequence::AdvertType> networks = sequence->Networks();
  for (const auto network : networks) {
    IBanner* adapter = BannerAdapter(network);
    if (adapter == nullptr) continue;
    if (bannerOnScreen_ && BannerAdapter(*bannerOnScreen_) == adapter) bannerOnScreen_.reset();
    adapter->HideBanner();
  }
}

void Coinwell::HideNativeAd() {
  SharedUtils::ShowWarning_CW("Hiding All NativeAds.");
  if (CW_FacebookAds* facebook = _FacebookAds.get()) facebook->HideNativeAd();
}

void Coinwell::HideNativeAd(PlacementNames Placement) {
  SharedUtils::ShowWarning_CW("Hiding NativeAd for placement: " + ToString(Placement));
  const NativeAdSequence* sequence = CWSettings::GetNativeAdSequenceByPlacement(Placement);
  if (sequence == nullptr) return;
  const std::vector<NativeAdSequence::AdvertType> networks = sequence->Networks();
  for (const auto network : networks) {
    if (INativeAd* adapter = NativeAdapter(network)) adapter->HideNativeAd();
  }
}

// ---- house ads ------------------------------------------------------------------------------------

ICrossPromotion* Coinwell::FetchedCrossPromo() const {
  ICrossPromotion* crossPromo = _LumoraAds.get();
  return crossPromo != nullptr && crossPromo->IsFetchCompleted() ? crossPromo : nullptr;
}

bool Coinwell::ShowCrossPromoIconAd() {
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowIcon();
  OnHouseAdShown.Invoke(AdTypes::ICON);
  return true;
}

bool Coinwell::ShowCrossPromoBannerAd() {
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowBanner();
  OnHouseAdShown.Invoke(AdTypes::BANNER);
  return true;
}

bool Coinwell::ShowCrossPromoInterstitialAd() {
  if (RefusedWhileFullScreen("(CROSSPROMO) ", "house interstitial")) return false;
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowInterstitial();
  OnHouseAdShown.Invoke(AdTypes::INTERSTITIAL);
  return true;
}

bool Coinwell::ShowCrossPromoVideoAd() {
  if (RefusedWhileFullScreen("(CROSSPROMO) ", "house video")) return false;
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowVideo();
  OnHouseAdShown.Invoke(AdTypes::VIDEO);
  return true;
}

bool Coinwell::ShowCrossPromoNativeAd() {
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowNativeAd();
  OnHouseAdShown.Invoke(AdTypes::NATIVE);
  return true;
}

bool Coinwell::ShowCrossPromoVideoAdWithPosition(float PosX, float PosY) {
  if (RefusedWhileFullScreen("(CROSSPROMO) ", "house video")) return false;
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowVideoWithPosition(PosX, PosY);
  OnHouseAdShown.Invoke(AdTypes::VIDEO);
  return true;
}

bool Coinwell::ShowCrossPromoNativeAdWithPosition(float PosX, float PosY) {
  ICrossPromotion* crossPromo = FetchedCrossPromo();
  if (crossPromo == nullptr) return false;
  crossPromo->ShowNativeAdWithPosition(PosX, PosY);
  OnHouseAdShown.Invoke(AdTypes::NATIVE);
  return true;
}

void Coinwell::DestroyCrossPromoAd(AdTypes adtype) {
  // No fetch test: removing views is always safe. Only a missing system stops it.
  if (ICrossPromotion* crossPromo = _LumoraAds.get()) crossPromo->DestroyAd(adtype);
}

}  // namespace LumoraInteractive::Coinwell

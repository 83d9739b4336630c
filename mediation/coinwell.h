#pragma once
// Coinwell: the ad mediator. One persistent component owns one adapter per ad network (components on
// its own object), the cross-promotion system, the analytics adapter and the privacy-consent component,
// and keeps per ad format a small table of per-placement turn counters for the round-robin walks.
//
// Life of the mediator:
//   created      the first one becomes Instance() and survives scene loads; a later one destroys
//                its own object at creation
//   Init()       the project-data fetch starts the privacy step (CW_PrivacyConsent); its first hide
//                of the consent dialogue calls InitializeCW()
//   InitializeCW the eight adapters are created and initialised in a fixed order (each before the next
//                exists), then cross-promotion, analytics and the placement table; once per run
// Before InitializeCW no adapter exists: every display call finds nothing ready and shows nothing.
//
// Showing: each Show<Format>Ad(placement) looks up the placement's sequence in CWSettings and walks its
// network list - from the head (Sequential) or one position further per call (RoundRobin) - asking
// each adapter whether it has an ad ready, until one shows. Every attempt writes one line:
//   "(INTERSTITIAL) Showing FACEBOOKINTERSTITIAL at MainMenu"
//   "(BANNER) IRONSOURCEBANNER Failed to display at LevelSelection"
// On screen: one full-screen ad at a time (a further interstitial, rewarded video, house interstitial
// or house video request while one shows does nothing but warn once), and one banner at a time
// (showing a banner takes another network's banner down first).
//
// Sequence lists replaced after start-up (the server's arrive late) add table entries for placements
// that have none; the placements already there keep their turns. A walk never reads outside the
// placement table or the network list: a placement with no table entry walks from 0 and advances
// nothing, and a stored turn index beyond the list restarts at 0.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "mediation/ad_sequences.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/analytics_contract.h"
#include "mediation/cross_promo_contract.h"
#include "mediation/privacy_contract.h"
#include "mediation/rewarded_video_event.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

// The adapters (mediation/adapters/cw_*.h), held here only by reference; their headers bring the
// simulated SDKs, which the mediator's users never need.
class CW_AdColony;
class CW_AppLovin;
class CW_FacebookAds;
class CW_InMobi;
class CW_IronSource;
class CW_Leadbolt;
class CW_Vungle;
class CW_ZentroAds;

using ::LumoraInteractive::Shared::AdTypes;
using ::LumoraInteractive::Shared::PlacementNames;

class Coinwell : public engine::Component {
 public:
  // One placement's round-robin counter: where its next walk starts.
  struct PlacementData {
    PlacementNames PlacementName = PlacementNames::MainMenu;
    std::int32_t TurnIndex = 0;
    PlacementData() = default;
    PlacementData(PlacementNames placementName, std::int32_t turnIndex)
        : PlacementName(placementName), TurnIndex(turnIndex) {}
  };

  // --- fields ---
  std::vector<PlacementData> BannerData;
  std::vector<PlacementData> InterstitialData;
  std::vector<PlacementData> RewardedVideoData;
  std::vector<PlacementData> NativeAdData;
  // The mediator's published field names, leading underscore and all.
  // NOLINTBEGIN(bugprone-reserved-identifier)
  engine::Ref<CW_AdColony> _Adcolony;
  engine::Ref<CW_AppLovin> _AppLovin;
  engine::Ref<CW_FacebookAds> _FacebookAds;
  engine::Ref<CW_InMobi> _InMobi;
  engine::Ref<CW_IronSource> _Ironsource;
  engine::Ref<CW_Leadbolt> _Leadbolt;
  engine::Ref<CW_ZentroAds> _ZentroAds;
  engine::Ref<CW_Vungle> _Vungle;
  engine::Ref<ICrossPromotion> _LumoraAds;        // empty until the cross-promotion system is created
  engine::Ref<IAnalyticsAdapter> _GameAnalytics;  // empty until the analytics adapter is created
  engine::Ref<IPrivacyConsent> _Privacy;          // empty until the consent step is created
  // NOLINTEND(bugprone-reserved-identifier)
  bool IsInitialized = false;  // set once the start-up sequence has begun

  // The one live mediator, or null. Only the mediator itself sets it.
  static Coinwell* Instance();
  // Raised with the placement of the adapter's last ShowRewardedVideo when a network reports a
  // rewarded video as earned.
  static inline RewardedVideoCompletedEvent OnRewardedVideoCompleted;
  // Raised for every ad put on screen, whether or not logging is on, so a scripted run can list what
  // it showed in order: a walk's successful attempt (format, the sequence value's name, placement) and
  // a house ad passed on to the cross-promotion system (its kind).
  static inline engine::Event<AdTypes, std::string, PlacementNames> OnAdShown;
  static inline engine::Event<AdTypes> OnHouseAdShown;

  void Awake() override;
  void OnDestroy() override;

  // --- start-up ---
  void Init();
  void InitializeCW();
  // Index into the format's table of the last entry for the placement; 0 when there is none or the
  // format has no table (ICON, VIDEO). Callers must not take 0 as proof that an entry exists.
  [[nodiscard]] int GetPlacementDataIndex(AdTypes AdType, PlacementNames Placement) const;
  void RewardedVideoCompleteCallBack(PlacementNames Placement);
  [[nodiscard]] bool IsCrossPromoInitialized() const;

  // Before Init has created the consent component these do nothing and log one line.
  void ShowConsentDialogue();
  void HideConsentDialogue();

  // --- analytics forwards (nothing happens while no analytics adapter exists) ---
  void SceneLoadEvent(const std::string& LevelName);
  void SceneLoadEvent(const std::string& LevelName, int LevelIndex);
  void LevelStartEvent(int LevelIndex);
  void LevelWinEvent(int LevelIndex);
  void LevelFailedEvent(int LevelIndex);
  void CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName);
  void CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName);

  // --- display ---
  void ShowBannerAd(PlacementNames Placement);
  void ShowInterstitialAd(PlacementNames Placement);
  void ShowRewardedVideo(PlacementNames Placement);
  void ShowNativeAd(PlacementNames Placement);
  // One attempt on one network: its adapter has an ad ready (then it is shown). A value with no
  // adapter behind it (NONE, ZENTROADSBANNER, a number outside the list) or an adapter that does not
  // exist yet fails without touching anything.
  bool DisplayBannerAd(BannerAdSequence::AdvertType Network);
  bool DisplayInterstitialAd(InterstitialAdSequence::AdvertType Network);
  bool DisplayRewardedVideo(RewardedAdSequence::AdvertType Network, PlacementNames Placement);
  bool DisplayNativeAd(NativeAdSequence::AdvertType Network);
  // From the head of the placement's rewarded list: true at the first ready network; a NONE entry
  // ends the search.
  [[nodiscard]] bool IsRewardedVideoAvailable(PlacementNames Placement);
  // A network's or the house's full-screen ad covers the screen. While one does, every further
  // full-screen show (interstitial, rewarded video, house interstitial or video) does nothing but log
  // one warning.
  [[nodiscard]] bool IsFullScreenAdShowing() const;
  void HideBanner();
  void HideBanner(PlacementNames Placement);
  void DestroyBanner();
  void HideNativeAd();
  void HideNativeAd(PlacementNames Placement);

  // --- house ads: false (and nothing passed on) until the cross-promotion fetch has completed ---
  bool ShowCrossPromoIconAd();
  bool ShowCrossPromoBannerAd();
  bool ShowCrossPromoInterstitialAd();
  bool ShowCrossPromoVideoAd();
  bool ShowCrossPromoNativeAd();
  bool ShowCrossPromoVideoAdWithPosition(float PosX, float PosY);
  bool ShowCrossPromoNativeAdWithPosition(float PosX, float PosY);
  void DestroyCrossPromoAd(AdTypes adtype);

 private:
  void InitializeAdNetworks();
  void InitializeCrossPromo();
  void InitializeAnalytics();
  void CachePlacementData();
  void AddMissingPlacements();  // after the sequence lists were replaced

  [[nodiscard]] IBanner* BannerAdapter(BannerAdSequence::AdvertType network) const;
  void HideEveryBanner();
  [[nodiscard]] IInterstitial* InterstitialAdapter(InterstitialAdSequence::AdvertType network) const;
  [[nodiscard]] IRewardedVideo* RewardedAdapter(RewardedAdSequence::AdvertType network) const;
  [[nodiscard]] INativeAd* NativeAdapter(NativeAdSequence::AdvertType network) const;
  [[nodiscard]] ICrossPromotion* FetchedCrossPromo() const;
  // True (after its warning) when a full-screen ad is already on screen.
  [[nodiscard]] bool RefusedWhileFullScreen(std::string_view tag, std::string_view where) const;

  // The network whose banner is on screen: the one banner slot, so that showing another network's
  // banner takes this one down first.
  std::optional<BannerAdSequence::AdvertType> bannerOnScreen_;
};

}  // namespace LumoraInteractive::Coinwell

/*
 * Turns a screen's placement entry into a call on the mediator, choosing between the network
 * interstitial and the house ad. ShowAds tests the settings' switch and the entry's own one, then
 * hands over to one of three show methods, which lead into each other: the conditional one to the
 * house or network method, the house one to the network method. The banner, native and milestone
 * operations are thin forwards behind the readiness test. The only state changed here is the pair
 * of counters in the loaded save data.
 */
#include "mediation/ads_manager.h"

#include "framework/save_data.h"
#include "framework/save_system.h"
#include "mediation/coinwell.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Forgeline::FGL_SaveSystem;
using ::LumoraInteractive::Forgeline::SaveData;
using ::LumoraInteractive::Shared::PlacementTypes;
using ::LumoraInteractive::Shared::SharedUtils;
using ::LumoraInteractive::Shared::ToString;

// A plain pointer, so one side of each join with a literal has to be made a std::string first; two
// pointers cannot be added.
constexpr const char* kArrow = " ---------->";

void Say(const std::string& line) { SharedUtils::ShowMessage_FGL(line); }

}  // namespace

bool AdsManager::IsCWAvailable() {
  if (Coinwell::Instance() != nullptr) return true;
  SharedUtils::ShowWarning_FGL("Coinwell Instance Not Available !");
  return false;
}

// A missing mediator gets this warning too, so calling this on its own never reads through null.
bool AdsManager::IsCWInitialized() {
  const Coinwell* mediator = Coinwell::Instance();
  if (mediator != nullptr && mediator->IsInitialized) return true;
  SharedUtils::ShowWarning_FGL("Coinwell Instance Not Initialized !");
  return false;
}

// The order matters: && stops at a missing mediator, so the log gets one warning rather than both.
bool AdsManager::IsReady() { return IsCWAvailable() && IsCWInitialized(); }

bool AdsManager::IsRewardVideoAvailable(PlacementNames rewardPlacement) {
  // The caller vouches for the mediator; a missing one answers "nothing available" rather than crash.
  Coinwell* mediator = Coinwell::Instance();
  // IsInitialized is not tested, so a mediator still waiting for the privacy step is asked as
  // well, and nothing is logged here.
  return mediator != nullptr && mediator->IsRewardedVideoAvailable(rewardPlacement);
}

void AdsManager::ShowAds(const AdPlacements& placementData) {
  if (!FGLSettings::IsAdvertisementsEnabled() || !placementData.Use) return;
  // There is no default case: an entry with a value outside the three types shows nothing.
  switch (placementData.PlacementType) {
    case PlacementTypes::Network:
      ShowAdvertisement(placementData.PlacementName);
      break;
    case PlacementTypes::CrossPromo:
      ShowHouseAdvertisement(placementData.PlacementName);
      break;
    case PlacementTypes::Both:
      ShowHouseAdvertisementConditional(placementData.PlacementName);
      break;
  }
}

void AdsManager::ShowAdvertisement(PlacementNames placementName) {
  if (!IsReady()) return;
  Say("Show Advertisement Called" + std::string(kArrow) + " Placement Name : " + ToString(placementName));
  Coinwell::Instance()->ShowInterstitialAd(placementName);
}

void AdsManager::ShowHouseAdvertisement(PlacementNames placementName) {
  // With house ads off this shows nothing at all, not even the network interstitial; the fallback
  // below is only for a house ad that did not open.
  if (!FGLSettings::IsCrossPromoEnabled() || !IsReady()) return;
  if (!Coinwell::Instance()->ShowCrossPromoInterstitialAd()) {
    // Refused because an ad already covers the screen: the network fallback would be refused too.
    if (Coinwell::Instance()->IsFullScreenAdShowing()) return;
    ShowAdvertisement(placementName);
    return;
  }
  // Reached only once the house ad has opened, so a refused one leaves the banner up.
  HideBanner();
  Say("Show CrossPromo Called" + std::string(kArrow) + " Placement Name : " + ToString(placementName));
}

void AdsManager::ShowHouseAdvertisementConditional(PlacementNames placementName) {
  // This test and the readiness test come before the counting, so calls they turn away use up no
  // turn of the cycle.
  if (!FGLSettings::IsCrossPromoEnabled()) {
    ShowAdvertisement(placementName);
    return;
  }
  if (!IsReady()) return;

  SaveData* save = SaveData::Instance.get();
  if (save == nullptr) {
    // No progress loaded yet: nothing to count in, so this call behaves as the first of a cycle.
    ShowHouseAdvertisement(placementName);
    return;
  }
  // Read as its phase in the cycle, so an edited or old value can neither overflow nor go negative.
  const int phase =
      ((save->LumoraAdsConditionalCounter % kHouseAdEveryNthCall) + kHouseAdEveryNthCall) % kHouseAdEveryNthCall;
  // Phase 4 wraps to 0, so the next call offers the house ad. An out-of-range stored value falls
  // into the cycle as well: -3 gives phase 2 and 3 is stored, and 7 gives the same.
  save->LumoraAdsConditionalCounter = (phase + 1) % kHouseAdEveryNthCall;
  if (phase != 0) {
    ShowAdvertisement(placementName);
    return;
  }
  ShowHouseAdvertisement(placementName);
  // Tested before the increase: a counter found at 5 becomes 6 without a save, and only the next
  // offered house ad finds 6, restarts it and saves.
  if (save->LumoraAdsCounter >= kHouseAdSaveThreshold) {
    save->LumoraAdsCounter = 1;
    FGL_SaveSystem::SaveProgress();
  } else {
    save->LumoraAdsCounter += 1;
  }
}

void AdsManager::ShowBanner(PlacementNames placementName) {
  if (!IsReady()) return;
  Say("Show Banner Called" + std::string(kArrow) + " Placement Name : " + ToString(placementName));
  Coinwell::Instance()->ShowBannerAd(placementName);
}

void AdsManager::HideBanner() {
  if (!IsReady()) return;
  Say("Hide Banner Called" + std::string(kArrow));
  Coinwell::Instance()->HideBanner();
}

void AdsManager::ShowNativeAd(PlacementNames placementName) {
  if (!IsReady()) return;
  Say("Show NativeAd Called" + std::string(kArrow) + " Placement Name : " + ToString(placementName));
  Coinwell::Instance()->ShowNativeAd(placementName);
}

void AdsManager::HideNativeAd(PlacementNames placementName) {
  if (!IsReady()) return;
  Say("Hide NativeAd Called" + std::string(kArrow));
  Coinwell::Instance()->HideNativeAd(placementName);
}

void AdsManager::HideNativeAd() {
  if (!IsReady()) return;
  Say("Hide NativeAd Called" + std::string(kArrow));
  Coinwell::Instance()->HideNativeAd();
}

// House ads. Icon and video test readiness first (so its warnings show even with house ads off),
// native tests the switch first (silent when off).

void AdsManager::ShowCrosspromoIcon() {
  if (!IsReady() || !FGLSettings::IsCrossPromoEnabled()) return;
  Say("Show Icon Called" + std::string(kArrow));
  (void)Coinwell::Instance()->ShowCrossPromoIconAd();
}

void AdsManager::DestroyCrosspromoIcon() {
  if (!IsReady() || !FGLSettings::IsCrossPromoEnabled()) return;
  Say("Destroy Icon Called" + std::string(kArrow));
  Coinwell::Instance()->DestroyCrossPromoAd(AdTypes::ICON);
}

void AdsManager::ShowCrosspromoVideoAd() {
  if (!IsReady() || !FGLSettings::IsCrossPromoEnabled()) return;
  Say("Show VideoAd Called" + std::string(kArrow));
  (void)Coinwell::Instance()->ShowCrossPromoVideoAd();
}

void AdsManager::HideCrosspromoVideoAd() {
  if (!IsReady() || !FGLSettings::IsCrossPromoEnabled()) return;
  Say("Hide VideoAd Called" + std::string(kArrow));
  Coinwell::Instance()->DestroyCrossPromoAd(AdTypes::VIDEO);
}

void AdsManager::ShowCrosspromoNativeAd() {
  if (!FGLSettings::IsCrossPromoEnabled() || !IsReady()) return;
  Say("Show NativeAd Called" + std::string(kArrow));
  (void)Coinwell::Instance()->ShowCrossPromoNativeAd();
}

void AdsManager::HideCrosspromoNativeAd() {
  if (!FGLSettings::IsCrossPromoEnabled() || !IsReady()) return;
  Say("Hide NativeAd Called" + std::string(kArrow));
  Coinwell::Instance()->DestroyCrossPromoAd(AdTypes::NATIVE);
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene) {
  // IsInitialized turns true before the adapters exist, so passing this test does not promise an
  // analytics adapter; the mediator tests for that itself.
  if (!IsReady()) return;
  Coinwell::Instance()->SceneLoadEvent(CurrentScene);
}

void AdsManager::SceneLoadEvent(const std::string& CurrentScene, int LevelIndex) {
  if (!IsReady()) return;
  Coinwell::Instance()->SceneLoadEvent(CurrentScene, LevelIndex);
}

void AdsManager::LevelCompletedEvent(int levelIndex) {
  if (!IsReady()) return;
  Coinwell::Instance()->LevelWinEvent(levelIndex);
}

void AdsManager::LevelFailedEvent(int levelIndex) {
  if (!IsReady()) return;
  Coinwell::Instance()->LevelFailedEvent(levelIndex);
}

}  // namespace LumoraInteractive::Coinwell

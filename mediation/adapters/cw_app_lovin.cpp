/*
 * Runs AppLovin banners, interstitials and rewarded videos through the SDK's static calls.
 * InitializeNetwork must come first: it sets started_, without which requests and events are
 * ignored. Loads pass through one gate per format, and the SDK answers with text events that
 * settle the gates, flag the banner as loaded, report rewards and ask for the next full-screen ad.
 */
#include "mediation/adapters/cw_app_lovin.h"

#include <string_view>
#include <utility>

#include "engine/game_object.h"
#include "mediation/adapters/adapter_support.h"
#include "mediation/cw_settings.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace al = platform::ads::applovin;
using ::LumoraInteractive::Shared::SharedUtils;

}  // namespace

void CW_AppLovin::InitializeNetwork(std::optional<AppLovinIDs> IDs) {
  // No test ids are passed, so test-ads mode still needs an id record; without one the method
  // leaves before started_ is set.
  if (!AdoptIds("AppLovin", std::move(IDs), AdIDs)) return;
  started_ = true;
  SetBannerSizeAndPosition();
  al::AppLovin::SetTestAdsEnabled(TrueFalse(SharedUtils::TestAds));
  al::AppLovin::SetHasUserConsent(TrueFalse(SharedUtils::GDPRConsent()));
  al::AppLovin::SetSdkKey(AdIDs.SDKKey);
  al::AppLovin::InitializeSdk();
  al::AppLovin::SetAdListener(gameObject()->name);
  // The first loads are sent directly instead of through Begin, so each gate is told by hand; a
  // ready test could otherwise send a second load before the first is answered.
  interstitialGate_.Sent();
  al::AppLovin::PreloadInterstitial();
  rewardedGate_.Sent();
  al::AppLovin::LoadRewardedInterstitial();
}

// ---- banner ---------------------------------------------------------------------------------------

void CW_AppLovin::SetBannerSizeAndPosition() {
  // Every setting other than BOTTOM gives the top.
  bannerPosition =
      CWSettings::FetchBannerPosition() == BannerPositions::BOTTOM ? al::kPositionBottom : al::kPositionTop;
}

void CW_AppLovin::RequestBanner() {
  if (!started_ || !bannerGate_.Begin()) return;
  AdapterLog("Requesting AppLovin Banner.");
  // Until the loaded event sets this again, ShowBanner refuses.
  isBannerLoaded = false;
  // The SDK only loads a banner by showing one; the loaded event takes it off the screen again.
  al::AppLovin::ShowAd(al::kPositionCenter, bannerPosition);
}

// Unlike the other formats' ready tests, this one starts no load; a missing banner has to be asked
// for through RequestBanner.
bool CW_AppLovin::IsBannerAvailable() { return isBannerLoaded; }

bool CW_AppLovin::ShowBanner() {
  if (!isBannerLoaded) return false;
  al::AppLovin::ShowAd(al::kPositionCenter, bannerPosition);
  AdapterLog("Displaying AppLovin Banner.");
  return true;
}

void CW_AppLovin::HideBanner() {
  AdapterLog("AppLovin Banner Hidden.");
  al::AppLovin::HideAd();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_AppLovin::RequestInterstitial() {
  if (!started_ || !interstitialGate_.Begin()) return;
  AdapterLog("Requesting AppLovin Interstitial.");
  al::AppLovin::InitializeSdk();
}

bool CW_AppLovin::IsInterstitialAvailable() {
  if (al::AppLovin::HasPreloadedInterstitial()) {
    // The SDK's own answer settles the gate too, so readiness does not depend on the LOADEDINTER
    // event having arrived.
    interstitialGate_.Succeeded();
    return true;
  }
  RequestInterstitial();
  return false;
}

bool CW_AppLovin::ShowInterstitial() {
  if (!al::AppLovin::HasPreloadedInterstitial()) return false;
  AdapterLog("Displaying AppLovin Interstitial.");
  al::AppLovin::ShowInterstitial();
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_AppLovin::RequestRewardedVideo() {
  if (!started_ || !rewardedGate_.Begin()) return;
  AdapterLog("Requesting AppLovin Rewarded Video.");
  al::AppLovin::LoadRewardedInterstitial();
}

bool CW_AppLovin::IsRewardedVideoAvailable() {
  if (al::AppLovin::IsIncentInterstitialReady()) {
    rewardedGate_.Succeeded();
    return true;
  }
  RequestRewardedVideo();
  return false;
}

bool CW_AppLovin::ShowRewardedVideo(PlacementNames Placement) {
  if (!al::AppLovin::IsIncentInterstitialReady()) return false;
  // Kept for the reward event, which is reported with this placement; a refused show leaves the
  // earlier one untouched.
  rewardPlacement = Placement;
  AdapterLog("Displaying AppLovin Rewarded Video.");
  al::AppLovin::ShowRewardedInterstitial();
  return true;
}

// ---- events ---------------------------------------------------------------------------------------

void CW_AppLovin::onAppLovinEventReceived(std::string ev) {
  // Another receiver on the same object may have started the SDK; this one has no ads of its own.
  if (!started_) return;
  // Markers are sought anywhere in the text and the first match in the chain wins.
  // "LOADREWARDEDFAILED" does not contain "LOADEDREWARDED", so a failed load is not taken for a
  // finished one.
  const auto has = [&ev](std::string_view marker) { return ev.find(marker) != std::string::npos; };
  if (has("LOADEDBANNER")) {
    isBannerLoaded = true;
    bannerGate_.Succeeded();
    al::AppLovin::HideAd();
    AdapterLog("Applovin: Banner Ad Loaded.");
  } else if (has("LOADBANNERFAILED")) {
    bannerGate_.Failed();
    AdapterLog("Applovin: Banner Ad Load Failed.");
  } else if (has("HIDDENINTER")) {
    RequestInterstitial();
    AdapterLog("Applovin: Interstitial Ad Hidden.");
  } else if (has("REWARDAPPROVEDINFO")) {
    AdapterLog("Applovin: Rewarded Ad Shown.");
    // The reward is reported on approval, not on closing: a video that is hidden without approval
    // only leads to the next request.
    ReportRewardedVideoCompleted(*this, rewardPlacement);
  } else if (has("HIDDENREWARDED")) {
    RequestRewardedVideo();
    AdapterLog("Applovin: Rewarded Ad Hidden.");
  } else if (has("LOADINTERFAILED")) {
    interstitialGate_.Failed();
  } else if (has("LOADEDINTER")) {
    interstitialGate_.Succeeded();
  } else if (has("LOADREWARDEDFAILED")) {
    rewardedGate_.Failed();
  } else if (has("LOADEDREWARDED")) {
    rewardedGate_.Succeeded();
  }
}

}  // namespace LumoraInteractive::Coinwell

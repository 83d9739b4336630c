#include "mediation/adapters/cw_ad_colony.h"

#include <string>
#include <utility>
#include <vector>

#include "mediation/adapters/adapter_support.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace ac = platform::ads::adcolony;
using ::LumoraInteractive::Shared::SharedUtils;

static_assert(CW_AdColony::kTestAppId.size() == 25);
static_assert(CW_AdColony::kTestInterstitialZone.size() == 24);
static_assert(CW_AdColony::kTestRewardedZone.size() == 24);

}  // namespace

void CW_AdColony::InitializeNetwork(std::optional<AdColonyIDs> IDs) {
  if (!AdoptIds("AdColony", std::move(IDs), AdIDs,
                std::optional<AdColonyIDs>(std::in_place, std::string(kTestAppId), std::string(kTestInterstitialZone),
                                           std::string(kTestRewardedZone)))) {
    return;
  }
  Subscribe();

  ac::AppOptions options;
  options.gdprRequired = true;
  options.gdprConsentString = SharedUtils::GDPRConsent() ? "1" : "0";
  options.adOrientation = ac::AdOrientation::All;
  std::vector<std::string> zones{AdIDs.InterstitalZoneID};
  if (!AdIDs.RewardedZoneID.empty()) zones.push_back(AdIDs.RewardedZoneID);
  configureGate_.Sent();
  ac::Ads::Configure(AdIDs.AppID, options, zones);
}

void CW_AdColony::ConfigureAgain() {
  // One configuration at a time, and after a failed one a pause: a request on every walk would
  // otherwise re-run the whole set-up many times a second.
  if (configureGate_.Begin()) InitializeNetwork(AdIDs);
}

void CW_AdColony::Subscribe() {
  // A new connection ends the one it replaces, so a set-up run again never doubles a notification.
  ac::AdsEvents& events = ac::Ads::Events();
  onConfigured_ = events.onConfigurationCompleted.Subscribe(this, &CW_AdColony::OnConfigurationCompleted);
  onOpened_ = events.onOpened.Subscribe(this, &CW_AdColony::OnOpened);
  onExpiring_ = events.onExpiring.Subscribe(this, &CW_AdColony::OnExpiring);
  onRewardGranted_ = events.onRewardGranted.Subscribe(this, &CW_AdColony::OnRewardGranted);
}

void CW_AdColony::OnConfigurationCompleted(const std::vector<ac::Zone>& zones) {
  if (zones.empty()) {
    AdapterLog("AdColony Configuration Failed !");
    isConfigured = false;
    configureGate_.Failed();
    return;
  }
  AdapterLog("AdColony Configured !");
  isConfigured = true;
  configureGate_.Succeeded();
  RequestInterstitial();
  RequestRewardedVideo();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_AdColony::RequestInterstitial() {
  if (!HasId(AdIDs.InterstitalZoneID, "AdColony", "Interstitial")) return;
  if (!isConfigured) {
    ConfigureAgain();
    return;
  }
  if (!interstitialGate_.Begin()) return;
  AdapterLog("Requesting AdColony Interstitial.");
  if (!interstitialLoad_.connected()) {
    interstitialLoad_ = ac::Ads::Events().onRequestInterstitial.Subscribe(this, &CW_AdColony::OnInterstitialLoaded);
  }
  InterstitalAd.reset();
  ac::Ads::RequestInterstitialAd(AdIDs.InterstitalZoneID);
}

void CW_AdColony::OnInterstitialLoaded(const Ad& ad) {
  AdapterLog("AdColony.Ads.OnRequestInterstitial called" + ad.zoneId);
  if (ad.zoneId != AdIDs.InterstitalZoneID) return;
  AdapterLog("AdColony : Interstitial Ad Loaded.");
  interstitialGate_.Succeeded();
  InterstitalAd = ad;
  interstitialLoad_.Disconnect();
}

bool CW_AdColony::IsInterstitialAvailable() {
  if (InterstitalAd) return true;
  RequestInterstitial();
  return false;
}

bool CW_AdColony::ShowInterstitial() {
  // A handle the SDK refuses (already shown, or run out) is dropped so the next test loads afresh.
  if (!InterstitalAd || !ac::Ads::ShowAd(*InterstitalAd)) {
    RequestInterstitial();
    return false;
  }
  AdapterLog("Displaying AdColony Interstitial.");
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_AdColony::RequestRewardedVideo() {
  if (!HasId(AdIDs.RewardedZoneID, "AdColony", "Rewarded Video")) return;
  if (!isConfigured) {
    ConfigureAgain();
    return;
  }
  if (!rewardedGate_.Begin()) return;
  AdapterLog("Requesting AdColony Rewarded Video.");
  if (!rewardedLoad_.connected()) {
    rewardedLoad_ = ac::Ads::Events().onRequestInterstitial.Subscribe(this, &CW_AdColony::OnRewardedVideoLoaded);
  }
  RewardedVideo.reset();
  ac::Ads::RequestInterstitialAd(AdIDs.RewardedZoneID);
}

void CW_AdColony::OnRewardedVideoLoaded(const Ad& ad) {
  AdapterLog("AdColony.Ads.OnRequestRewardedVideo called" + ad.zoneId);
  if (ad.zoneId != AdIDs.RewardedZoneID) return;
  AdapterLog("AdColony : Rewarded Video Loaded.");
  rewardedGate_.Succeeded();
  RewardedVideo = ad;
  rewardedLoad_.Disconnect();
}

bool CW_AdColony::IsRewardedVideoAvailable() {
  if (RewardedVideo) return true;
  RequestRewardedVideo();
  return false;
}

bool CW_AdColony::ShowRewardedVideo(PlacementNames Placement) {
  if (!RewardedVideo) {
    RequestRewardedVideo();
    return false;
  }
  if (!ac::Ads::ShowAd(*RewardedVideo)) {
    RequestRewardedVideo();
    return false;
  }
  rewardPlacement = Placement;  // only a video that plays may claim the reward's placement
  // A played video can never show again, and only a granted reward asks for the next one: kept, it
  // would answer every later ready test after a skipped or failed video, with nothing to show.
  RewardedVideo.reset();
  AdapterLog("Displaying AdColony Rewarded Video.");
  return true;
}

// ---- what happens to shown and waiting ads --------------------------------------------------------

void CW_AdColony::OnOpened(const Ad& ad) {
  AdapterLog("AdColony.Ads.OnOpened called");
  if (ad.zoneId == AdIDs.InterstitalZoneID) RequestInterstitial();
}

void CW_AdColony::OnExpiring(const Ad& ad) {
  AdapterLog("AdColony.Ads.OnExpiring called");
  if (ad.zoneId == AdIDs.InterstitalZoneID) {
    RequestInterstitial();
  } else if (ad.zoneId == AdIDs.RewardedZoneID) {
    // An expired video must not keep answering ready; nothing else would replace it.
    RequestRewardedVideo();
  }
}

void CW_AdColony::OnRewardGranted(const std::string& /*zoneId*/, bool /*success*/, const std::string& /*name*/,
                                  int /*amount*/) {
  AdapterLog("AdColony: Rewarded Video was completed.");
  ReportRewardedVideoCompleted(*this, rewardPlacement);
  RequestRewardedVideo();
}

}  // namespace LumoraInteractive::Coinwell

/*
 * Runs Vungle interstitials and rewarded videos, each tied to a placement id from the adopted
 * record. Set-up passes on consent, starts the SDK and subscribes to two events; the initialised
 * event sends the first loads, and the finished event sends the next load for the placement that
 * played. Availability is asked of the SDK each time, and a negative answer turns into a load
 * request.
 */
#include "mediation/adapters/cw_vungle.h"

#include <utility>

#include "mediation/adapters/adapter_support.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace vg = platform::ads::vungle;
using ::LumoraInteractive::Shared::SharedUtils;

// Guards the length of the built-in ids only; a wrong character of the right count still compiles.
static_assert(CW_Vungle::kTestAppId.size() == 24);
static_assert(CW_Vungle::kTestInterstitialPlacement.size() == 12);
static_assert(CW_Vungle::kTestRewardedPlacement.size() == 12);

}  // namespace

void CW_Vungle::InitializeNetwork(std::optional<VungleIDs> IDs) {
  // The last argument is the built-in test record. Its three strings are given by position: app
  // id, interstitial placement, rewarded placement.
  if (!AdoptIds(
          "Vungle", std::move(IDs), AdIDs,
          std::optional<VungleIDs>(std::in_place, std::string(kTestAppId), std::string(kTestInterstitialPlacement),
                                   std::string(kTestRewardedPlacement)))) {
    return;
  }

  consentState = SharedUtils::GDPRConsent() ? vg::Consent::Accepted : vg::Consent::Denied;
  // Sent before Init, so the SDK has the consent state when it starts.
  vg::Vungle::UpdateConsentStatus(consentState, kConsentVersion);

  // Emptied first so that placement ids of an earlier set-up do not linger beside the new ones.
  placements.clear();
  placements[AdIDs.InterstitialPlacementID] = false;
  if (!AdIDs.RewardedVideoPlacementID.empty()) placements[AdIDs.RewardedVideoPlacementID] = false;

  vg::Vungle::Init(AdIDs.AppID);
  // A new connection ends the one it replaces, so a set-up run again never doubles a notification.
  vg::VungleEvents& events = vg::Vungle::Events();
  onInitialized_ = events.onInitialize.Subscribe(this, &CW_Vungle::OnInitialized);
  onAdFinished_ = events.onAdFinished.Subscribe(this, &CW_Vungle::OnAdFinished);
}

void CW_Vungle::OnInitialized() {
  AdapterLog("Vungle SDK Initialized !");
  // Must be set before the two requests: while it is false they skip the gate, and their loads
  // would go out untracked.
  sdkInitialized_ = true;
  RequestInterstitial();
  RequestRewardedVideo();
}

void CW_Vungle::OnAdFinished(const std::string& placementId, const vg::AdFinishedEventArgs& details) {
  if (placementId == AdIDs.InterstitialPlacementID) RequestInterstitial();
  if (placementId == AdIDs.RewardedVideoPlacementID) {
    // A video closed before its end earns nothing: rewarding it would report a failure as success.
    if (details.IsCompletedView) {
      AdapterLog("Vungle: Rewarded Video was completed.");
      ReportRewardedVideoCompleted(*this, rewardPlacement);
    } else {
      AdapterLog("Vungle: Rewarded Video was skipped.");
    }
    // Runs after a completed and a skipped view alike, since either way the video has been played.
    RequestRewardedVideo();
  }
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_Vungle::RequestInterstitial() {
  if (!HasId(AdIDs.InterstitialPlacementID, "Vungle", "Interstitial")) return;
  // Before the SDK is up it ignores the load; that is no request to wait for.
  if (sdkInitialized_ && !interstitialGate_.Begin()) return;
  AdapterLog("Requesting Vungle Interstitial.");
  vg::Vungle::LoadAd(AdIDs.InterstitialPlacementID);
}

bool CW_Vungle::IsInterstitialAvailable() {
  if (vg::Vungle::IsAdvertAvailable(AdIDs.InterstitialPlacementID)) {
    interstitialGate_.Succeeded();
    return true;
  }
  RequestInterstitial();
  return false;
}

bool CW_Vungle::ShowInterstitial() {
  if (!IsInterstitialAvailable()) return false;
  vg::Vungle::PlayAd(AdIDs.InterstitialPlacementID);
  AdapterLog("Displaying Vungle Interstitial.");
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_Vungle::RequestRewardedVideo() {
  if (!HasId(AdIDs.RewardedVideoPlacementID, "Vungle", "Rewarded Video")) return;
  // Before initialisation the gate stays untouched. A call at that point still logs and reaches
  // LoadAd, and the request from OnInitialized then finds the gate free of it.
  if (sdkInitialized_ && !rewardedGate_.Begin()) return;
  AdapterLog("Requesting Vungle Rewarded Video.");
  vg::Vungle::LoadAd(AdIDs.RewardedVideoPlacementID);
}

bool CW_Vungle::IsRewardedVideoAvailable() {
  if (vg::Vungle::IsAdvertAvailable(AdIDs.RewardedVideoPlacementID)) {
    rewardedGate_.Succeeded();
    return true;
  }
  RequestRewardedVideo();
  return false;
}

bool CW_Vungle::ShowRewardedVideo(PlacementNames Placement) {
  if (!IsRewardedVideoAvailable()) return false;
  // Set before PlayAd, because OnAdFinished reads it to report the completion.
  rewardPlacement = Placement;
  vg::Vungle::PlayAd(AdIDs.RewardedVideoPlacementID);
  AdapterLog("Displaying Vungle Rewarded Video.");
  return true;
}

}  // namespace LumoraInteractive::Coinwell

#pragma once
// CW_Vungle: the Vungle adapter (interstitial and rewarded video).
//
// Nothing is requested until the SDK reports itself initialised; then both placements are loaded. A
// played ad reports "ad finished" for its placement id: for the interstitial placement the next
// interstitial is requested; for the rewarded placement the next rewarded video is requested, and the
// video goes to the mediator as completed only when the finish details report a completed view (a
// skipped video earns nothing).
//
// Consent goes to the SDK as Accepted or Denied with consent version "1.0". Test-ads mode replaces the
// record by built-in test ids (an app id and two placements), so the adapter is ready even on a store
// without ids; otherwise a store without a record logs one line, and every request then finds empty
// ids and logs its "Id is NULL" line.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/event.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/vungle_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_Vungle : public engine::Component,
                  public INetworkBase<VungleIDs>,
                  public IInterstitial,
                  public IRewardedVideo {
 public:
  static constexpr std::string_view kTestAppId = "SKYLINETESTAPP0000000001";
  static constexpr std::string_view kTestInterstitialPlacement = "INTERSTIT001";
  static constexpr std::string_view kTestRewardedPlacement = "REWARDVID001";
  static constexpr const char* kConsentVersion = "1.0";

  VungleIDs AdIDs;
  std::map<std::string, bool> placements;  // placement id -> false, filled at initialisation
  platform::ads::vungle::Consent consentState = platform::ads::vungle::Consent::Undefined;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes

  void InitializeNetwork(std::optional<VungleIDs> IDs) override;

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

 private:
  void OnInitialized();
  void OnAdFinished(const std::string& placementId, const platform::ads::vungle::AdFinishedEventArgs& details);

  engine::ScopedConnection onInitialized_, onAdFinished_;  // replaced by each set-up
  bool sdkInitialized_ = false;
  // The SDK says nothing about a load that found no ad: an unanswered load counts as failed after the
  // gate's answer time-out, and a ready test that finds the ad counts as the answer.
  RequestGate interstitialGate_;
  RequestGate rewardedGate_;
};

}  // namespace LumoraInteractive::Coinwell

#pragma once
// CW_AdColony: the AdColony adapter (interstitial and rewarded video).
//
// The network serves ads by zone: the record's interstitial zone and, when it has one, its rewarded
// zone. Nothing can be requested until the SDK has answered the configuration with its zones; a
// request before that (or after a failed configuration) runs the whole set-up again instead, so a
// configuration that failed is retried by a later ready test: one configuration at a time, and after
// a failed one not before a pause (1 s, doubling to 60 s; the set-up line is logged once per attempt).
// Loads go through a RequestGate per format as well. Each set-up replaces the adapter's subscriptions
// to the SDK's notifications, so however often it runs one granted reward is one completion.
//
//   loaded ad         kept as the format's handle; the ready test is "a handle is held"
//   ad opened         interstitial zone: the next interstitial is requested at once
//   ad expiring       the format of that zone is requested again
//   reward granted    the completed rewarded video goes to the mediator, then the next is requested
// A rewarded video handle is dropped as soon as the SDK takes it for a show, so a skipped or failed
// video (no reward, no request) never leaves a dead handle answering "ready".
//
// Consent goes to the SDK as the regulation applying with consent text "1" or "0". Test-ads mode
// replaces the record by built-in test ids (an app id and two zones), so the adapter is ready even on
// a store without ids; otherwise a store without a record logs one line and the adapter stays idle.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/adcolony_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_AdColony : public engine::Component,
                    public INetworkBase<AdColonyIDs>,
                    public IInterstitial,
                    public IRewardedVideo {
 public:
  static constexpr std::string_view kTestAppId = "appskylinetest00000000001";
  static constexpr std::string_view kTestInterstitialZone = "vzskylineinterstitial001";
  static constexpr std::string_view kTestRewardedZone = "vzskylinerewardedvideo01";

  AdColonyIDs AdIDs;
  bool isConfigured = false;
  std::optional<platform::ads::adcolony::InterstitialAd> InterstitalAd;  // the loaded interstitial
  std::optional<platform::ads::adcolony::InterstitialAd> RewardedVideo;  // the loaded rewarded video
  PlacementNames rewardPlacement = PlacementNames::MainMenu;             // reported when the video completes

  void InitializeNetwork(std::optional<AdColonyIDs> IDs) override;

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

 private:
  using Ad = platform::ads::adcolony::InterstitialAd;

  void Subscribe();
  void ConfigureAgain();
  void OnConfigurationCompleted(const std::vector<platform::ads::adcolony::Zone>& zones);
  void OnInterstitialLoaded(const Ad& ad);
  void OnRewardedVideoLoaded(const Ad& ad);
  void OnOpened(const Ad& ad);
  void OnExpiring(const Ad& ad);
  void OnRewardGranted(const std::string& zoneId, bool success, const std::string& name, int amount);

  engine::ScopedConnection onConfigured_, onOpened_, onExpiring_, onRewardGranted_;
  RequestGate configureGate_;
  RequestGate interstitialGate_;
  RequestGate rewardedGate_;
  // The load handlers wait for one ad each and end themselves when it comes; a second request while
  // one waits must not log it twice.
  engine::ScopedConnection interstitialLoad_, rewardedLoad_;
};

}  // namespace LumoraInteractive::Coinwell

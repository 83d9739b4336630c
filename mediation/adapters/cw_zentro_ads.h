#pragma once
// CW_ZentroAds: the Zentro Ads adapter (interstitial and rewarded video).
//
// The network loads its two placements by itself once initialised - "video" (the interstitial) and
// "rewardedVideo" (the rewarded video) - so the request operations only log and a ready test that finds
// nothing asks for nothing. "Ready" means the placement is ready and gives content with a showable ad
// (a ready placement without content would stop the mediator's walk here with nothing on screen). A
// show goes through the placement's content; a shown rewarded video ends
// with a result, and only "finished" counts as completed ("skipped" and "failed" are logged only).
//
// Consent goes to the SDK as metadata "gdpr" / "consent" = "True" or "False"; test-ads mode starts the
// SDK in test mode. A store without a record logs one line and the adapter stays idle.

#include <optional>

#include "engine/component.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/network_ids.h"
#include "platform/ads/zentro_ads_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_ZentroAds : public engine::Component,
                     public INetworkBase<ZentroAdsIDs>,
                     public IInterstitial,
                     public IRewardedVideo {
 public:
  static constexpr const char* kInterstitialPlacement = "video";
  static constexpr const char* kRewardedPlacement = "rewardedVideo";

  ZentroAdsIDs AdIDs;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes

  void InitializeNetwork(std::optional<ZentroAdsIDs> IDs) override;

  // IInterstitial. A show answers true only when an ad actually went on screen.
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

 private:
  void OnRewardedResult(platform::ads::zentro::ShowResult result);
  [[nodiscard]] static bool HasContent(const char* placement);

  bool started_ = false;
};

}  // namespace LumoraInteractive::Coinwell

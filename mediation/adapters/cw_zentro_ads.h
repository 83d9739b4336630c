#pragma once
// CW_ZentroAds: the Zentro Ads adapter (interstitial and rewarded video).
//
// Not wired to its SDK yet: it keeps the ids it is given and answers "not ready" to every test, so the
// mediator's walks fail over it to the next network of a sequence and no completion is ever reported.

#include <optional>

#include "engine/component.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/network_ids.h"

namespace LumoraInteractive::Coinwell {

class CW_ZentroAds : public engine::Component,
                     public INetworkBase<ZentroAdsIDs>,
                     public IInterstitial,
                     public IRewardedVideo {
 public:
  std::optional<ZentroAdsIDs> AdIDs;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;

  void InitializeNetwork(std::optional<ZentroAdsIDs> IDs) override;

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;
};

}  // namespace LumoraInteractive::Coinwell

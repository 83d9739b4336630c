#pragma once
// CW_AppLovin: the AppLovin adapter (banner, interstitial and rewarded video).
//
// Not wired to its SDK yet: it keeps the ids it is given and answers "not ready" to every test, so the
// mediator's walks fail over it to the next network of a sequence and no completion is ever reported.

#include <optional>

#include "engine/component.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/network_ids.h"

namespace LumoraInteractive::Coinwell {

class CW_AppLovin : public engine::Component,
                    public INetworkBase<AppLovinIDs>,
                    public IBanner,
                    public IInterstitial,
                    public IRewardedVideo {
 public:
  std::optional<AppLovinIDs> AdIDs;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;

  void InitializeNetwork(std::optional<AppLovinIDs> IDs) override;

  // IBanner
  void RequestBanner() override;
  void SetBannerSizeAndPosition() override;
  [[nodiscard]] bool IsBannerAvailable() override;
  bool ShowBanner() override;
  void HideBanner() override;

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

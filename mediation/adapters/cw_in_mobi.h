#pragma once
// CW_InMobi: the InMobi adapter (banner, interstitial and rewarded video).
//
// Every ad is a handle of its own, made afresh by each request; the newest one of a format is the
// only one the adapter keeps. The next ad is asked for by the notifications:
//   interstitial displayed     the next interstitial, at once (the SDK keeps the shown one alive)
//   reward action completed    completion to the mediator, then the next rewarded video
//   banner load failed         a new banner, once the pause after the failure is over
// A ready test that finds nothing ready requests.
//
// A banner of this network would show itself as soon as it loads; the adapter hides it until the
// mediator picks it, so "ready" means a loaded banner waiting off screen, and ShowBanner brings it up.
// HideBanner destroys it; the next ready test asks for a new one. A failed banner load asks again once
// the pause after the failure is over (each format asks through its own RequestGate: one load in
// flight, a growing pause after failures).
//
// No consent value goes to this SDK, and test-ads mode changes nothing. A store without a record logs
// one line; every request then finds empty ids and logs its "Id is NULL" line.

#include <memory>
#include <optional>

#include "engine/component.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/inmobi_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_InMobi : public engine::Component,
                  public INetworkBase<InMobiIDs>,
                  public IBanner,
                  public IInterstitial,
                  public IRewardedVideo {
 public:
  static constexpr int kBannerWidth = 320;
  static constexpr int kBannerHeight = 50;

  InMobiIDs AdIDs;
  std::shared_ptr<platform::ads::inmobi::Banner> bannerAd;
  platform::ads::inmobi::AdPosition bannerPosition = platform::ads::inmobi::AdPosition::TopCenter;
  std::shared_ptr<platform::ads::inmobi::InterstitialAd> interstitialAd;
  std::shared_ptr<platform::ads::inmobi::RewardedAd> rewardedVideoAd;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes

  void InitializeNetwork(std::optional<InMobiIDs> IDs) override;

  // IBanner
  void RequestBanner() override;
  void SetBannerSizeAndPosition() override;
  [[nodiscard]] bool IsBannerAvailable() override;  // a loaded banner waits off screen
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

 private:
  RequestGate bannerGate_;
  RequestGate interstitialGate_;
  RequestGate rewardedGate_;
};

}  // namespace LumoraInteractive::Coinwell

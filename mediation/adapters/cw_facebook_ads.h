#pragma once
// CW_FacebookAds: the Facebook Audience Network adapter, the only one that serves all four formats.
//
// Initialisation requests a banner, an interstitial, a rewarded video and a native ad at once. The next
// ad of a format is requested when the shown one goes away: a hidden banner or native ad, a closed
// interstitial or rewarded video. A ready test that finds nothing asks for one, so the next ad may load
// while the last one is still on screen; the close then releases only the ad that closed. No consent
// value is passed to this SDK.
//
// Rewarded completion: this network tells the game nothing but that the video closed, and by its
// contract that close is the completion. A video the player skipped is therefore rewarded too; that
// is this network's rule, not an oversight (the other networks reward only a video watched to the
// end). The reward goes to the placement of the show that put the video on screen.
//
// "Ready" means a loaded ad the SDK would still play: a shown ad is no longer ready, and one that has
// outlived its validity is replaced by a fresh request. A show the SDK refuses answers false and
// changes nothing else.
//
// Each format asks through its own RequestGate: one load in flight, a pause after a failure.
//
// Test-ads mode replaces every id by the network's placeholder "YOUR_PLACEMENT_ID". Without an id
// record for the store (and outside test-ads mode) the adapter logs one line and requests nothing.
//
// The SDK handles are owned here and registered with the mediator's object, so their notifications
// stop when the adapter goes away.

#include <memory>
#include <optional>

#include "engine/component.h"
#include "engine/object.h"
#include "mediation/adapters/cw_facebook_native.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/facebook_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_FacebookAds : public engine::Component,
                       public INetworkBase<FacebookIDs>,
                       public IBanner,
                       public IInterstitial,
                       public IRewardedVideo,
                       public INativeAd {
 public:
  static constexpr const char* kTestPlacementId = "YOUR_PLACEMENT_ID";

  FacebookIDs AdIDs;
  bool isBannerLoaded = false;
  std::shared_ptr<platform::ads::facebook::AdView> bannerAd;
  platform::ads::facebook::AdSize bannerSize = platform::ads::facebook::AdSize::BANNER_HEIGHT_50;
  platform::ads::facebook::AdPosition bannerPosition = platform::ads::facebook::AdPosition::TOP;
  std::shared_ptr<platform::ads::facebook::InterstitialAd> interstitialAd;
  bool isInterstitialLoaded = false;
  std::shared_ptr<platform::ads::facebook::RewardedVideoAd> rewardedVideoAd;
  bool isRewardedVideoLoaded = false;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes
  std::shared_ptr<platform::ads::facebook::NativeAd> nativeAd;
  bool isNativeAdLoaded = false;
  engine::Ref<CW_FacebookNative> NativeAd;  // the newest native view

  void InitializeNetwork(std::optional<FacebookIDs> IDs) override;

  // IBanner. SMART and STANDARD both ask for the 50-point banner.
  void RequestBanner() override;
  void SetBannerSizeAndPosition() override;
  [[nodiscard]] bool IsBannerAvailable() override;
  bool ShowBanner() override;
  void HideBanner() override;  // disposes the banner and requests the next one, loaded hidden

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

  // INativeAd. Each request builds a new view for the screen orientation; the view of the ad it
  // replaces is removed, so no stale ad can stay on screen out of HideNativeAd's reach.
  void RequestNativeAd() override;
  [[nodiscard]] bool IsNativeAdAvailable() override;  // loaded and still valid
  bool ShowNativeAd() override;
  void HideNativeAd() override;

 private:
  void OnRewardedClosed(const std::weak_ptr<platform::ads::facebook::RewardedVideoAd>& closed,
                        PlacementNames placement);

  RequestGate bannerGate_;
  RequestGate interstitialGate_;
  RequestGate rewardedGate_;
  RequestGate nativeGate_;
};

}  // namespace LumoraInteractive::Coinwell

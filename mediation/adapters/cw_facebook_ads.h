#pragma once
// CW_FacebookAds: the Facebook Audience Network adapter, the only one that serves all four formats.
//
// Initialisation requests a banner, an interstitial, a rewarded video and a native ad at once. The next
// ad of a format is requested when the shown one goes away: a hidden banner or native ad, a closed
// interstitial or rewarded video. Closing a rewarded video is what counts as completing it; the
// network tells nothing else. No consent value is passed to this SDK.
//
// A loaded banner or rewarded video the SDK refuses to show (it has outlived its validity) is
// replaced by a fresh request and the show answers false; otherwise its flag would stay set and that
// format would never play again.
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
  void ReportRewardedCompletion();
};

}  // namespace LumoraInteractive::Coinwell

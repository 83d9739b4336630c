#pragma once
// CW_IronSource: the ironSource adapter (banner, interstitial and rewarded video).
//
// The SDK talks to the game through a listener object, which the adapter creates under its own object
// at initialisation; the notifications themselves arrive as the SDK's events:
//   banner loaded          the banner is hidden again at once and waits, loaded, for ShowBanner
//   banner load failed     logged only
//   interstitial ready     the interstitial flag is set; it stays set while the ad is on screen
//   interstitial closed    the next interstitial is requested
//   rewarded               a rewarded video was earned: completion goes to the mediator
// Rewarded videos load inside the SDK by themselves; the adapter only asks whether one is there.
//
// Consent goes to the SDK as its consent flag; test-ads mode changes nothing. A store without a record
// logs one line and the adapter stays idle (no listener, no SDK start, no requests).

#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/ironsource_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_IronSource : public engine::Component,
                      public INetworkBase<IronSourceIDs>,
                      public IBanner,
                      public IInterstitial,
                      public IRewardedVideo {
 public:
  static constexpr const char* kEventListenerResource = "LumoraInteractive/Coinwell/IronSource/IronSourceEventListener";

  IronSourceIDs AdIDs;  // empty key until initialised
  platform::ads::ironsource::BannerSize bannerSize = platform::ads::ironsource::BannerSize::SMART;
  platform::ads::ironsource::BannerPosition bannerPosition = platform::ads::ironsource::BannerPosition::TOP;
  bool isBannerLoaded = false;
  bool isInterstitialLoaded = false;
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes

  void InitializeNetwork(std::optional<IronSourceIDs> IDs) override;

  // IBanner. Hiding destroys the banner and loads the next one, hidden.
  void RequestBanner() override;
  void SetBannerSizeAndPosition() override;
  [[nodiscard]] bool IsBannerAvailable() override;
  bool ShowBanner() override;
  void HideBanner() override;

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo. RequestRewardedVideo only logs: the SDK loads by itself.
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

 private:
  void OnBannerLoaded();
  void OnBannerLoadFailed(const platform::ads::ironsource::IronSourceError& error);
  void OnInterstitialReady();
  void OnInterstitialLoadFailed(const platform::ads::ironsource::IronSourceError& error);
  void OnInterstitialClosed();
  void OnRewardedAvailabilityChanged(bool available);
  void OnRewarded(const platform::ads::ironsource::IronSourcePlacement& placement);

  RequestGate bannerGate_;
  RequestGate interstitialGate_;

  bool started_ = false;
  std::vector<engine::ScopedConnection> sdkEvents_;  // replaced by each set-up
};

}  // namespace LumoraInteractive::Coinwell

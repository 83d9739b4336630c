#pragma once
// CW_AppLovin: the AppLovin adapter (banner, interstitial and rewarded video).
//
// The SDK keeps its ads inside itself and reports on them with text events addressed to an object by
// name: the adapter gives it the name of its own object, and the SDK calls onAppLovinEventReceived
// here. The first marker an event text contains decides (in this order):
//   "LOADEDBANNER"        the banner loaded: it is taken off the screen again until ShowBanner
//   "LOADBANNERFAILED"    logged only
//   "HIDDENINTER"         a shown interstitial closed: the next one is requested
//   "REWARDAPPROVEDINFO"  a rewarded video was earned: completion goes to the mediator
//   "HIDDENREWARDED"      a shown rewarded video closed: the next one is requested
// Every other text changes nothing the mediator sees; the load results ("LOADEDINTER",
// "LOADINTERFAILED", "LOADEDREWARDED", "LOADREWARDEDFAILED") only tell each format's RequestGate that
// its request was answered (one load in flight, a growing pause after failures).
//
// Initialisation preloads an interstitial and loads a rewarded video; a banner is loaded only when
// RequestBanner is called, and its ready test never requests one. Nothing in the mediator calls
// RequestBanner, so this network never has a banner for a walk: the shipped banner lists leave it out.
// Test-ads mode and consent go to the SDK as the texts "True"/"False". A store without a record logs
// one line and the adapter stays idle (it never starts the SDK and ignores any event that reaches it).

#include <optional>
#include <string>

#include "engine/component.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/applovin_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_AppLovin : public engine::Component,
                    public INetworkBase<AppLovinIDs>,
                    public IBanner,
                    public IInterstitial,
                    public IRewardedVideo,
                    public platform::ads::AppLovinEventReceiver {
 public:
  AppLovinIDs AdIDs;
  bool isBannerLoaded = false;
  float bannerPosition = platform::ads::applovin::kPositionTop;  // the SDK's vertical position code
  PlacementNames rewardPlacement = PlacementNames::MainMenu;     // reported when the video completes

  void InitializeNetwork(std::optional<AppLovinIDs> IDs) override;

  // IBanner. Only the position is used; the network picks the banner's size.
  void RequestBanner() override;
  void SetBannerSizeAndPosition() override;
  [[nodiscard]] bool IsBannerAvailable() override;  // the flag only: no request
  bool ShowBanner() override;
  void HideBanner() override;

  // IInterstitial. A request starts the SDK again, which preloads the next interstitial.
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

  // The SDK's events, by text.
  void onAppLovinEventReceived(std::string ev) override;

 private:
  bool started_ = false;
  RequestGate bannerGate_;
  RequestGate interstitialGate_;
  RequestGate rewardedGate_;
};

}  // namespace LumoraInteractive::Coinwell

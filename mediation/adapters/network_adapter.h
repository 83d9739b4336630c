#pragma once
// The contract every ad-network adapter offers the mediator. An adapter is a component on the
// mediator's object; it hides its network's SDK behind these few calls and keeps its readiness only in
// its own flags and handles. The mediator calls nothing else.
//
//   InitializeNetwork(ids)   log the set-up line, keep the ids (or test ids), pass consent where the
//                            network takes it, start the SDK, request the first ads
//   Request<Format>()        start loading one ad; an empty id logs the network's "Id is NULL" line
//   Is<Format>Available()    an ad is ready; for most networks a false answer also starts a load
//   Show<Format>()           show when ready and answer true, else request and answer false
//   HideBanner/HideNativeAd  take the ad off the screen (most networks then load the next one)
//
// A rewarded video the network reports as earned goes back to the mediator with the placement of the
// adapter's last ShowRewardedVideo (Coinwell::RewardedVideoCompleteCallBack).

#include <optional>

#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::PlacementNames;

// `Ids` is the network's id record of CWSettings. It may be empty: the settings hold no record for the
// current store, and the adapter then requests nothing it has no id for.
template <class Ids>
class INetworkBase {
 public:
  virtual ~INetworkBase() = default;
  virtual void InitializeNetwork(std::optional<Ids> IDs) = 0;
};

class IBanner {
 public:
  virtual ~IBanner() = default;
  virtual void RequestBanner() = 0;
  virtual void SetBannerSizeAndPosition() = 0;
  [[nodiscard]] virtual bool IsBannerAvailable() = 0;
  virtual bool ShowBanner() = 0;
  virtual void HideBanner() = 0;
};

class IInterstitial {
 public:
  virtual ~IInterstitial() = default;
  virtual void RequestInterstitial() = 0;
  [[nodiscard]] virtual bool IsInterstitialAvailable() = 0;
  virtual bool ShowInterstitial() = 0;
};

class IRewardedVideo {
 public:
  virtual ~IRewardedVideo() = default;
  virtual void RequestRewardedVideo() = 0;
  [[nodiscard]] virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool ShowRewardedVideo(PlacementNames Placement) = 0;
};

class INativeAd {
 public:
  virtual ~INativeAd() = default;
  virtual void RequestNativeAd() = 0;
  [[nodiscard]] virtual bool IsNativeAdAvailable() = 0;
  virtual bool ShowNativeAd() = 0;
  virtual void HideNativeAd() = 0;
};

}  // namespace LumoraInteractive::Coinwell

#pragma once
// What the mediator asks of the cross-promotion system (the house ads). The mediator passes a request
// on only once the system's start-up fetch has completed; DestroyAd is passed on regardless.

#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

class ICrossPromotion {
 public:
  virtual ~ICrossPromotion() = default;

  virtual void LumoraAdsInit() = 0;  // starts the one fetch of this launch
  [[nodiscard]] virtual bool IsFetchCompleted() const = 0;

  virtual void ShowIcon() = 0;
  virtual void ShowBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowVideo() = 0;
  virtual void ShowNativeAd() = 0;
  virtual void ShowVideoWithPosition(float PosX, float PosY) = 0;
  virtual void ShowNativeAdWithPosition(float PosX, float PosY) = 0;
  virtual void DestroyAd(::LumoraInteractive::Shared::AdTypes adType) = 0;
  // A house interstitial or video covers the screen now. While one does, the mediator puts no other
  // full-screen ad (network or house) on top of it.
  [[nodiscard]] virtual bool IsFullScreenAdShowing() const = 0;
};

}  // namespace LumoraInteractive::Coinwell

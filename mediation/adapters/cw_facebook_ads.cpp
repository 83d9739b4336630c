#include "mediation/adapters/cw_facebook_ads.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "mediation/adapters/facebook_native_views.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace fb = platform::ads::facebook;
using ::LumoraInteractive::Shared::Orientation;
using ::LumoraInteractive::Shared::SharedUtils;

void Say(std::string_view line) { SharedUtils::ShowMessage_CW(line); }

}  // namespace

// The SDK calls back only while the handle is alive, and the handles live in this component, so the
// notification handlers below may use `this`.

void CW_FacebookAds::InitializeNetwork(std::optional<FacebookIDs> IDs) {
  Say("Setting up Facebook Ads !");
  if (SharedUtils::TestAds) {
    AdIDs = FacebookIDs(kTestPlacementId, kTestPlacementId, kTestPlacementId, kTestPlacementId);
  } else if (IDs) {
    AdIDs = std::move(*IDs);
  } else {
    AdIDs = FacebookIDs{};
    Say("No ids for Facebook Ads on this store !");
    return;
  }
  SetBannerSizeAndPosition();
  RequestBanner();
  RequestInterstitial();
  RequestRewardedVideo();
  RequestNativeAd();
}

// ---- banner ---------------------------------------------------------------------------------------

void CW_FacebookAds::SetBannerSizeAndPosition() {
  bannerPosition =
      CWSettings::FetchBannerPosition() == BannerPositions::BOTTOM ? fb::AdPosition::BOTTOM : fb::AdPosition::TOP;
  bannerSize = fb::AdSize::BANNER_HEIGHT_50;
}

void CW_FacebookAds::RequestBanner() {
  if (AdIDs.BannerID.empty()) {
    Say("Facebook Banner Id is NULL");
    return;
  }
  Say("Requesting Facebook Banner.");
  isBannerLoaded = false;
  bannerAd = fb::AdView::Create(AdIDs.BannerID, bannerSize);
  bannerAd->Register(gameObject());
  bannerAd->onLoad = [this] {
    isBannerLoaded = true;
    Say("Loaded Facebook Banner.");
  };
  bannerAd->onError = [this](const std::string& error) {
    isBannerLoaded = false;
    Say("Facebook Banner failed to load :" + error);
  };
  bannerAd->onImpression = [] { Say("Facebook Banner impression logged."); };
  bannerAd->onClick = [] { Say("Facebook Banner clicked."); };
  bannerAd->LoadAd();
}

bool CW_FacebookAds::IsBannerAvailable() {
  if (isBannerLoaded) return true;
  RequestBanner();
  return false;
}

bool CW_FacebookAds::ShowBanner() {
  if (!isBannerLoaded) {
    RequestBanner();
    return false;
  }
  Say("Showing Facebook Banner.");
  // A loaded banner the network refuses (it has outlived its validity) would otherwise keep the flag
  // set and never show again: take a fresh one instead.
  if (!bannerAd->Show(bannerPosition)) {
    RequestBanner();
    return false;
  }
  return true;
}

void CW_FacebookAds::HideBanner() {
  if (!bannerAd) return;
  Say("Facebook Banner Destroyed.");
  isBannerLoaded = false;
  bannerAd->Dispose();
  bannerAd.reset();
  RequestBanner();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_FacebookAds::RequestInterstitial() {
  if (AdIDs.InterstitalID.empty()) {
    Say("Facebook Interstitial Id is NULL");
    return;
  }
  Say("Requesting Facebook Interstitial.");
  isInterstitialLoaded = false;
  interstitialAd = fb::InterstitialAd::Create(AdIDs.InterstitalID);
  interstitialAd->Register(gameObject());
  interstitialAd->onLoad = [this] {
    Say("Facebook Interstitial ad loaded.");
    isInterstitialLoaded = true;
  };
  interstitialAd->onClose = [this] {
    Say("Facebook Interstitial ad did close.");
    if (interstitialAd) {
      interstitialAd->Dispose();
      RequestInterstitial();
    }
  };
  interstitialAd->LoadAd();
}

bool CW_FacebookAds::IsInterstitialAvailable() {
  if (isInterstitialLoaded) return true;
  RequestInterstitial();
  return false;
}

bool CW_FacebookAds::ShowInterstitial() {
  if (!isInterstitialLoaded) {
    RequestInterstitial();
    return false;
  }
  Say("Displaying Facebook Interstitial.");
  isInterstitialLoaded = false;
  interstitialAd->Show();
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_FacebookAds::RequestRewardedVideo() {
  if (AdIDs.RewardedVideoID.empty()) {
    Say("Facebook Rewarded Video Id is NULL");
    return;
  }
  Say("Requesting Facebook Rewarded Video.");
  isRewardedVideoLoaded = false;
  rewardedVideoAd = fb::RewardedVideoAd::Create(AdIDs.RewardedVideoID);
  rewardedVideoAd->Register(gameObject());
  rewardedVideoAd->onLoad = [this] {
    isRewardedVideoLoaded = true;
    Say("Facebook Rewarded Video Loaded.");
  };
  rewardedVideoAd->onError = [this](const std::string& /*error*/) {
    isRewardedVideoLoaded = false;
    Say("Facebook Rewarded Video failed to load.");
  };
  rewardedVideoAd->onClose = [this] {
    Say("Facebook Rewarded Video Completed.");
    if (rewardedVideoAd) {
      rewardedVideoAd->Dispose();
      ReportRewardedCompletion();
      RequestRewardedVideo();
    }
  };
  rewardedVideoAd->LoadAd();
}

void CW_FacebookAds::ReportRewardedCompletion() {
  if (Coinwell* mediator = GetComponent<Coinwell>()) mediator->RewardedVideoCompleteCallBack(rewardPlacement);
}

bool CW_FacebookAds::IsRewardedVideoAvailable() {
  if (isRewardedVideoLoaded) return true;
  RequestRewardedVideo();
  return false;
}

bool CW_FacebookAds::ShowRewardedVideo(PlacementNames Placement) {
  if (!isRewardedVideoLoaded) {
    RequestRewardedVideo();
    return false;
  }
  Say("Displaying Facebook Rewarded Video.");
  rewardPlacement = Placement;
  // Refused (outlived its validity): without a new request the flag would stay set and no rewarded
  // video from this network could ever play again.
  if (!rewardedVideoAd->Show()) {
    RequestRewardedVideo();
    return false;
  }
  return true;
}

// ---- native ad ------------------------------------------------------------------------------------

void CW_FacebookAds::RequestNativeAd() {
  if (AdIDs.NativeAdID.empty()) {
    Say("Facebook NativeAd Id is NULL");
    return;
  }
  Say("Requesting Facebook NativeAd.");
  isNativeAdLoaded = false;
  nativeAd = fb::NativeAd::Create(AdIDs.NativeAdID);
  nativeAd->onLoad = [this] {
    Say("Facebook Native Ad Loaded.");
    isNativeAdLoaded = true;
  };
  nativeAd->onError = [this](const std::string& error) {
    Say("Facebook Native Ad failed to load: " + error);
    isNativeAdLoaded = false;
  };

  // The previous view showed the ad just replaced; once forgotten nothing could take it down.
  if (CW_FacebookNative* previous = NativeAd.get()) previous->HideNativeAd();
  NativeAd.reset();
  RegisterFacebookNativeViews();
  const char* path =
      SharedUtils::GameOrientation() == Orientation::Portrait ? kFacebookNativePortrait : kFacebookNativeLandscape;
  if (engine::GameObject* view = engine::Resources::Instantiate(path, transform())) {
    NativeAd = view->GetComponentInChildren<CW_FacebookNative>(true);
  }
  if (CW_FacebookNative* view = NativeAd.get()) nativeAd->Register(view->gameObject());
  nativeAd->LoadAd();
}

bool CW_FacebookAds::IsNativeAdAvailable() {
  if (isNativeAdLoaded && nativeAd && nativeAd->IsValid()) return true;
  RequestNativeAd();
  return false;
}

bool CW_FacebookAds::ShowNativeAd() {
  if (!IsNativeAdAvailable()) return false;
  CW_FacebookNative* view = NativeAd.get();
  if (view == nullptr) return false;
  Say("Displaying Facebook NativeAd.");
  view->ShowNativeAd(nativeAd);
  return true;
}

void CW_FacebookAds::HideNativeAd() {
  if (nativeAd) {
    Say("Facebook NativeAd Destroyed.");
    nativeAd->Dispose();
    nativeAd.reset();
  }
  if (CW_FacebookNative* view = NativeAd.get()) {
    view->HideNativeAd();
    NativeAd.reset();
    RequestNativeAd();
  }
}

}  // namespace LumoraInteractive::Coinwell

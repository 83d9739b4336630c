#include "mediation/adapters/cw_facebook_ads.h"

#include <utility>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "mediation/adapters/adapter_support.h"
#include "mediation/adapters/facebook_native_views.h"
#include "mediation/cw_settings.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace fb = platform::ads::facebook;
using ::LumoraInteractive::Shared::Orientation;
using ::LumoraInteractive::Shared::SharedUtils;

}  // namespace

// The SDK calls back only while the handle is alive, and the handles live in this component, so the
// notification handlers below may use `this`.

void CW_FacebookAds::InitializeNetwork(std::optional<FacebookIDs> IDs) {
  if (!AdoptIds("Facebook Ads", std::move(IDs), AdIDs,
                std::optional<FacebookIDs>(std::in_place, kTestPlacementId, kTestPlacementId, kTestPlacementId,
                                           kTestPlacementId))) {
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
  if (!HasId(AdIDs.BannerID, "Facebook", "Banner")) return;
  if (!bannerGate_.Begin()) return;
  AdapterLog("Requesting Facebook Banner.");
  isBannerLoaded = false;
  bannerAd = fb::AdView::Create(AdIDs.BannerID, bannerSize);
  bannerAd->Register(gameObject());
  bannerAd->onLoad = [this] {
    isBannerLoaded = true;
    bannerGate_.Succeeded();
    AdapterLog("Loaded Facebook Banner.");
  };
  bannerAd->onError = [this](const std::string& error) {
    isBannerLoaded = false;
    bannerGate_.Failed();
    AdapterLog("Facebook Banner failed to load :" + error);
  };
  bannerAd->onImpression = [] { AdapterLog("Facebook Banner impression logged."); };
  bannerAd->onClick = [] { AdapterLog("Facebook Banner clicked."); };
  bannerAd->LoadAd();
}

bool CW_FacebookAds::IsBannerAvailable() {
  // A banner the network would refuse (it has outlived its validity) is not ready: a fresh one is.
  if (isBannerLoaded && bannerAd && bannerAd->IsValid()) return true;
  RequestBanner();
  return false;
}

bool CW_FacebookAds::ShowBanner() {
  if (!isBannerLoaded || !bannerAd) {
    RequestBanner();
    return false;
  }
  AdapterLog("Showing Facebook Banner.");
  // A loaded banner the network refuses (it has outlived its validity) would otherwise keep the flag
  // set and never show again: take a fresh one instead.
  if (!bannerAd->Show(bannerPosition)) {
    isBannerLoaded = false;
    RequestBanner();
    return false;
  }
  return true;
}

void CW_FacebookAds::HideBanner() {
  if (!bannerAd) return;
  AdapterLog("Facebook Banner Destroyed.");
  isBannerLoaded = false;
  bannerAd->Dispose();
  bannerAd.reset();
  bannerGate_.Dropped();  // a load the disposed view still waited for is over
  RequestBanner();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_FacebookAds::RequestInterstitial() {
  if (!HasId(AdIDs.InterstitalID, "Facebook", "Interstitial")) return;
  if (!interstitialGate_.Begin()) return;
  AdapterLog("Requesting Facebook Interstitial.");
  isInterstitialLoaded = false;
  const std::shared_ptr<fb::InterstitialAd> ad = fb::InterstitialAd::Create(AdIDs.InterstitalID);
  interstitialAd = ad;
  ad->Register(gameObject());
  ad->onLoad = [this] {
    AdapterLog("Facebook Interstitial ad loaded.");
    isInterstitialLoaded = true;
    interstitialGate_.Succeeded();
  };
  ad->onError = [this](const std::string& /*error*/) {
    isInterstitialLoaded = false;
    interstitialGate_.Failed();
  };
  // The closed interstitial is the one released; the next one may already have loaded while it was on
  // screen, and only when none was asked for yet is one requested now.
  const std::weak_ptr<fb::InterstitialAd> weak = ad;
  ad->onClose = [this, weak] {
    AdapterLog("Facebook Interstitial ad did close.");
    const std::shared_ptr<fb::InterstitialAd> closed = weak.lock();
    if (!closed) return;
    closed->Dispose();
    if (closed == interstitialAd) {
      interstitialAd.reset();
      RequestInterstitial();
    }
  };
  ad->LoadAd();
}

bool CW_FacebookAds::IsInterstitialAvailable() {
  if (isInterstitialLoaded && interstitialAd && interstitialAd->IsValid()) return true;
  RequestInterstitial();
  return false;
}

bool CW_FacebookAds::ShowInterstitial() {
  if (!isInterstitialLoaded || !interstitialAd) {
    RequestInterstitial();
    return false;
  }
  AdapterLog("Displaying Facebook Interstitial.");
  isInterstitialLoaded = false;
  if (!interstitialAd->Show()) {
    RequestInterstitial();
    return false;
  }
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_FacebookAds::RequestRewardedVideo() {
  if (!HasId(AdIDs.RewardedVideoID, "Facebook", "Rewarded Video")) return;
  if (!rewardedGate_.Begin()) return;
  AdapterLog("Requesting Facebook Rewarded Video.");
  isRewardedVideoLoaded = false;
  const std::shared_ptr<fb::RewardedVideoAd> ad = fb::RewardedVideoAd::Create(AdIDs.RewardedVideoID);
  rewardedVideoAd = ad;
  ad->Register(gameObject());
  ad->onLoad = [this] {
    isRewardedVideoLoaded = true;
    rewardedGate_.Succeeded();
    AdapterLog("Facebook Rewarded Video Loaded.");
  };
  // No fill, or a shown video that could not play: either way this handle has nothing more to give.
  const std::weak_ptr<fb::RewardedVideoAd> weak = ad;
  ad->onError = [this, weak](const std::string& /*error*/) {
    AdapterLog("Facebook Rewarded Video failed to load.");
    if (weak.lock() != rewardedVideoAd) return;
    isRewardedVideoLoaded = false;
    rewardedGate_.Failed();
  };
  ad->LoadAd();
}

void CW_FacebookAds::OnRewardedClosed(const std::weak_ptr<fb::RewardedVideoAd>& weak, PlacementNames placement) {
  // The close is this network's only word on a shown video, and by its contract it is the completion.
  AdapterLog("Facebook Rewarded Video Completed.");
  const std::shared_ptr<fb::RewardedVideoAd> closed = weak.lock();
  if (!closed) return;
  closed->Dispose();
  ReportRewardedVideoCompleted(*this, placement);
  // A video that loaded while this one played stays ready.
  if (closed == rewardedVideoAd) {
    rewardedVideoAd.reset();
    RequestRewardedVideo();
  }
}

bool CW_FacebookAds::IsRewardedVideoAvailable() {
  if (isRewardedVideoLoaded && rewardedVideoAd && rewardedVideoAd->IsValid()) return true;
  RequestRewardedVideo();
  return false;
}

bool CW_FacebookAds::ShowRewardedVideo(PlacementNames Placement) {
  if (!isRewardedVideoLoaded || !rewardedVideoAd) {
    RequestRewardedVideo();
    return false;
  }
  AdapterLog("Displaying Facebook Rewarded Video.");
  isRewardedVideoLoaded = false;
  // Refused (outlived its validity): without a new request no rewarded video from this network could
  // ever play again. The placement is kept only for a video that really plays.
  if (!rewardedVideoAd->Show()) {
    RequestRewardedVideo();
    return false;
  }
  rewardPlacement = Placement;
  const std::weak_ptr<fb::RewardedVideoAd> shown = rewardedVideoAd;
  rewardedVideoAd->onClose = [this, shown, Placement] { OnRewardedClosed(shown, Placement); };
  return true;
}

// ---- native ad ------------------------------------------------------------------------------------

void CW_FacebookAds::RequestNativeAd() {
  if (!HasId(AdIDs.NativeAdID, "Facebook", "NativeAd")) return;
  if (!nativeGate_.Begin()) return;
  AdapterLog("Requesting Facebook NativeAd.");
  isNativeAdLoaded = false;
  nativeAd = fb::NativeAd::Create(AdIDs.NativeAdID);
  nativeAd->onLoad = [this] {
    AdapterLog("Facebook Native Ad Loaded.");
    isNativeAdLoaded = true;
    nativeGate_.Succeeded();
  };
  nativeAd->onError = [this](const std::string& error) {
    AdapterLog("Facebook Native Ad failed to load: " + error);
    isNativeAdLoaded = false;
    nativeGate_.Failed();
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
  AdapterLog("Displaying Facebook NativeAd.");
  view->ShowNativeAd(nativeAd);
  return true;
}

void CW_FacebookAds::HideNativeAd() {
  if (nativeAd) {
    AdapterLog("Facebook NativeAd Destroyed.");
    nativeAd->Dispose();
    nativeAd.reset();
  }
  nativeGate_.Dropped();  // a load the disposed ad still waited for is over
  if (CW_FacebookNative* view = NativeAd.get()) {
    view->HideNativeAd();
    NativeAd.reset();
    RequestNativeAd();
  }
}

}  // namespace LumoraInteractive::Coinwell

/*
 * Serves banners, interstitials and rewarded videos through InMobi handles, one kept per format. A
 * request passes an id check and the format's gate, then creates a handle, subscribes to its
 * events and loads it. The load events answer the gate, which lets a later request through.
 * Interstitials and rewarded videos are requested at initialisation, while the first banner waits
 * for a ready test or a show.
 */
#include "mediation/adapters/cw_in_mobi.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "mediation/adapters/adapter_support.h"
#include "mediation/cw_settings.h"
#include "mediation/rewarded_completion.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace im = platform::ads::inmobi;

}  // namespace

// Each handle's events are subscribed with this component as owner, so a handle that outlives the
// adapter (the SDK keeps a shown ad) calls nothing here.

void CW_InMobi::InitializeNetwork(std::optional<InMobiIDs> IDs) {
  // A false answer ends here, before the SDK is started or any ad is requested.
  if (!AdoptIds("InMobi", std::move(IDs), AdIDs)) return;
  im::InMobiSdk::Init(AdIDs.AccountID);
  // Must come before the first banner request, because the position is handed over when the handle
  // is created.
  SetBannerSizeAndPosition();
  RequestInterstitial();
  RequestRewardedVideo();
}

// ---- banner ---------------------------------------------------------------------------------------

void CW_InMobi::SetBannerSizeAndPosition() {
  // Any setting other than BOTTOM gives the top. A change reaches the next banner created, not one
  // that already exists.
  bannerPosition = CWSettings::FetchBannerPosition() == BannerPositions::BOTTOM ? im::AdPosition::BottomCenter
                                                                                : im::AdPosition::TopCenter;
}

void CW_InMobi::RequestBanner() {
  if (!HasId(AdIDs.BannerID, "InMobi", "Banner")) return;
  // Asked before Create, so a refused request leaves the present handle in place instead of
  // replacing one that is still loading.
  if (!bannerGate_.Begin()) return;
  AdapterLog("Requesting InMobi Banner.");
  bannerAd = im::Banner::Create(AdIDs.BannerID, kBannerWidth, kBannerHeight, bannerPosition);
  // Loaded hidden, like every other network's banner: it comes up when the mediator picks it, not
  // over another network's banner.
  bannerAd->Hide();
  // Both results are subscribed before Load, so neither can arrive unheard and leave the gate
  // waiting.
  bannerAd->onAdLoadSucceeded.Subscribe(
      [this] {
        bannerGate_.Succeeded();
        AdapterLog("InMobi: Banner Ad Loaded.");
      },
      this);
  bannerAd->onAdLoadFailed.Subscribe(
      [this](const std::string& error) {
        AdapterLog("InMobi: Banner Ad Load Failed: " + error);
        // The gate has to hear of the failure before the new request, or it would still count this
        // load as in flight.
        bannerGate_.Failed();
        RequestBanner();  // goes out once the pause after this failure is over
      },
      this);
  bannerAd->Load();
}

bool CW_InMobi::IsBannerAvailable() {
  if (bannerAd && bannerAd->isLoaded()) return true;
  // Without an id there is nothing to ask for, and its line would repeat on every walk.
  if (!AdIDs.BannerID.empty()) RequestBanner();
  return false;
}

bool CW_InMobi::ShowBanner() {
  if (!bannerAd || !bannerAd->isLoaded()) {
    RequestBanner();
    return false;
  }
  AdapterLog("Displaying InMobi Banner.");
  bannerAd->Show();
  return true;
}

void CW_InMobi::HideBanner() {
  AdapterLog("InMobi Banner Destroyed.");
  if (bannerAd) {
    bannerAd->Destroy();
    bannerAd.reset();
    // The destroyed banner's load will not be answered, so the gate must stop waiting for it. With
    // no banner there is nothing to drop.
    bannerGate_.Dropped();
  }
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_InMobi::RequestInterstitial() {
  if (!HasId(AdIDs.InterstitalID, "InMobi", "Interstitial")) return;
  if (!interstitialGate_.Begin()) return;
  AdapterLog("Requesting InMobi Interstitial.");
  interstitialAd = im::InterstitialAd::Create(AdIDs.InterstitalID);
  interstitialAd->onAdLoadSucceeded.Subscribe(
      [this] {
        interstitialGate_.Succeeded();
        AdapterLog("InMobi: Interstitial Ad Loaded.");
      },
      this);
  // Unlike the banner, a failure here sends no new request; the next ready test that finds nothing
  // does.
  interstitialAd->onAdLoadFailed.Subscribe([this](const std::string& /*error*/) { interstitialGate_.Failed(); }, this);
  interstitialAd->onAdDisplayed.Subscribe(
      [this] {
        AdapterLog("InMobi: Interstitial Ad Displayed.");
        // This replaces interstitialAd while the shown one is still up, so from here on ready
        // tests ask about the next ad.
        RequestInterstitial();
      },
      this);
  interstitialAd->Load();
}

bool CW_InMobi::IsInterstitialAvailable() {
  if (interstitialAd && interstitialAd->IsReady()) return true;
  RequestInterstitial();
  return false;
}

bool CW_InMobi::ShowInterstitial() {
  // A true answer also means the handle is set, so it is used below without another null test.
  if (!IsInterstitialAvailable()) return false;
  AdapterLog("Displaying InMobi Interstitial.");
  interstitialAd->Show();
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_InMobi::RequestRewardedVideo() {
  if (!HasId(AdIDs.RewardedVideoID, "InMobi", "Rewarded Video")) return;
  if (!rewardedGate_.Begin()) return;
  AdapterLog("Requesting InMobi Rewarded Video.");
  rewardedVideoAd = im::RewardedAd::Create(AdIDs.RewardedVideoID);
  rewardedVideoAd->onAdLoadSucceeded.Subscribe(
      [this] {
        rewardedGate_.Succeeded();
        AdapterLog("InMobi: Rewarded Video Loaded.");
      },
      this);
  rewardedVideoAd->onAdLoadFailed.Subscribe([this](const std::string& /*error*/) { rewardedGate_.Failed(); }, this);
  rewardedVideoAd->onAdRewardActionCompleted.Subscribe(
      [this](const std::map<std::string, std::string>& /*rewards*/) {
        AdapterLog("InMobi: Rewarded Ad Shown.");
        // Reads the placement stored by the latest ShowRewardedVideo. A video that ends without
        // this event reports no completion.
        ReportRewardedVideoCompleted(*this, rewardPlacement);
        RequestRewardedVideo();
      },
      this);
  rewardedVideoAd->Load();
}

bool CW_InMobi::IsRewardedVideoAvailable() {
  if (rewardedVideoAd && rewardedVideoAd->IsReady()) return true;
  RequestRewardedVideo();
  return false;
}

bool CW_InMobi::ShowRewardedVideo(PlacementNames Placement) {
  if (!IsRewardedVideoAvailable()) return false;
  AdapterLog("Displaying InMobi Rewarded Video.");
  // Stored before Show, so the completion handler finds this placement whenever it runs.
  rewardPlacement = Placement;
  rewardedVideoAd->Show();
  return true;
}

}  // namespace LumoraInteractive::Coinwell

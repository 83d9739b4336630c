/*
 * Runs ironSource banners, interstitials and rewarded videos for the mediator. Set-up stores the
 * ids, starts the SDK, subscribes to its events and sends the first banner and interstitial
 * requests. Those two kinds share a pattern: a request must pass its gate, the SDK's events settle
 * the gate and set a loaded flag, and the availability and show methods read that flag, turning
 * into a request when it is clear. Rewarded videos have neither gate nor flag, so the SDK is asked
 * for readiness at each call.
 */
#include "mediation/adapters/cw_iron_source.h"

#include <string_view>
#include <utility>

#include "engine/resources.h"
#include "mediation/adapters/adapter_support.h"
#include "mediation/cw_settings.h"
#include "mediation/rewarded_completion.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace is = platform::ads::ironsource;
using ::LumoraInteractive::Shared::SharedUtils;

// Going through string_view compares the characters; two plain const char pointers would compare
// addresses. A mismatch stops the build, where otherwise Instantiate would look up a name nobody
// registered.
static_assert(std::string_view(CW_IronSource::kEventListenerResource) == is::kEventListenerResource,
              "the adapter instantiates the listener the SDK registers");

}  // namespace

void CW_IronSource::InitializeNetwork(std::optional<IronSourceIDs> IDs) {
  if (!AdoptIds("IronSource", std::move(IDs), AdIDs)) return;
  // Set before the requests at the end of this method, which return at once while it is false.
  started_ = true;

  // Registration comes first because Instantiate finds the prefab by this name.
  is::RegisterEventListenerPrefab();
  engine::Resources::Instantiate(kEventListenerResource, transform());
  is::IronSource::SetConsent(SharedUtils::GDPRConsent());
  is::IronSource::Init(AdIDs.AppKey);
  is::IronSource::ValidateIntegration();

  // The set-up's subscriptions replace those of an earlier one, so none is ever doubled.
  is::IronSourceEvents& events = is::IronSource::Events();
  sdkEvents_.clear();
  sdkEvents_.emplace_back(events.onBannerAdLoaded.Subscribe(this, &CW_IronSource::OnBannerLoaded));
  sdkEvents_.emplace_back(events.onBannerAdLoadFailed.Subscribe(this, &CW_IronSource::OnBannerLoadFailed));
  sdkEvents_.emplace_back(events.onInterstitialAdReady.Subscribe(this, &CW_IronSource::OnInterstitialReady));
  sdkEvents_.emplace_back(events.onInterstitialAdLoadFailed.Subscribe(this, &CW_IronSource::OnInterstitialLoadFailed));
  sdkEvents_.emplace_back(events.onInterstitialAdClosed.Subscribe(this, &CW_IronSource::OnInterstitialClosed));
  sdkEvents_.emplace_back(
      events.onRewardedVideoAvailabilityChanged.Subscribe(this, &CW_IronSource::OnRewardedAvailabilityChanged));
  sdkEvents_.emplace_back(events.onRewardedVideoAdRewarded.Subscribe(this, &CW_IronSource::OnRewarded));

  // Must precede RequestBanner, which passes both fields to LoadBanner; otherwise the first banner
  // would load with the defaults, SMART and TOP.
  SetBannerSizeAndPosition();
  RequestBanner();
  RequestInterstitial();
}

// ---- banner ---------------------------------------------------------------------------------------

void CW_IronSource::SetBannerSizeAndPosition() {
  // Only BOTTOM is tested, so every other position setting gives TOP; likewise every size but
  // STANDARD gives SMART.
  bannerPosition = CWSettings::FetchBannerPosition() == BannerPositions::BOTTOM ? is::BannerPosition::BOTTOM
                                                                                : is::BannerPosition::TOP;
  bannerSize = CWSettings::FetchBannerSize() == BannerSizes::STANDARD ? is::BannerSize::BANNER : is::BannerSize::SMART;
}

void CW_IronSource::RequestBanner() {
  // The order of the tests matters: an adapter that has not started must not open the gate for a
  // load it never sends.
  if (!started_ || !bannerGate_.Begin()) return;
  AdapterLog("Requesting IronSource Banner.");
  isBannerLoaded = false;
  is::IronSource::LoadBanner(bannerSize, bannerPosition);
}

void CW_IronSource::OnBannerLoaded() {
  AdapterLog("IronSource: Banner Loaded.");
  isBannerLoaded = true;
  bannerGate_.Succeeded();
  // This is the SDK's call. The adapter's own HideBanner would destroy the banner that has just
  // loaded and request another.
  is::IronSource::HideBanner();
}

void CW_IronSource::OnBannerLoadFailed(const is::IronSourceError& error) {
  bannerGate_.Failed();
  AdapterLog("IronSource: Banner Failed to load: " + error.ToString());
}

bool CW_IronSource::IsBannerAvailable() {
  if (isBannerLoaded) return true;
  RequestBanner();
  return false;
}

bool CW_IronSource::ShowBanner() {
  if (!isBannerLoaded) {
    RequestBanner();
    return false;
  }
  AdapterLog("Showing IronSource Banner.");
  is::IronSource::DisplayBanner();
  return true;
}

void CW_IronSource::HideBanner() {
  AdapterLog("Destroying IronSource Banner.");
  is::IronSource::DestroyBanner();
  bannerGate_.Dropped();  // a load the destroyed banner still waited for is over
  // Has to follow Dropped, since the gate could otherwise refuse on account of the old load. Once
  // admitted, the request clears isBannerLoaded, so ShowBanner answers false until the new banner
  // arrives.
  RequestBanner();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_IronSource::RequestInterstitial() {
  if (!started_ || !interstitialGate_.Begin()) return;
  isInterstitialLoaded = false;
  AdapterLog("Requesting IronSource Interstitial.");
  is::IronSource::LoadInterstitial();
}

void CW_IronSource::OnInterstitialReady() {
  AdapterLog("IronSource: Interstitial Loaded.");
  isInterstitialLoaded = true;
  interstitialGate_.Succeeded();
}

// Only the gate needs telling, because RequestInterstitial cleared the flag before it loaded.
void CW_IronSource::OnInterstitialLoadFailed(const is::IronSourceError& /*error*/) { interstitialGate_.Failed(); }

void CW_IronSource::OnInterstitialClosed() { RequestInterstitial(); }

bool CW_IronSource::IsInterstitialAvailable() {
  // The flag stays set while a shown interstitial is on screen and its close asks for the next one, so
  // the SDK is asked too: a shown ad is not ready, and no second request goes out meanwhile.
  if (isInterstitialLoaded) return is::IronSource::IsInterstitialReady();
  RequestInterstitial();
  return false;
}

// Traced over one ad: with the flag set and the SDK ready, the first call shows it and answers
// true. A second call during the show finds the flag still set but the SDK not ready, and answers
// false without a request. After the close has started the next load the flag is clear, so a third
// call goes to RequestInterstitial, where the gate decides.
bool CW_IronSource::ShowInterstitial() {
  if (!isInterstitialLoaded) {
    RequestInterstitial();
    return false;
  }
  if (!is::IronSource::IsInterstitialReady()) return false;  // the shown one is still on screen
  AdapterLog("Showing IronSource Interstitial.");
  is::IronSource::ShowInterstitial();
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_IronSource::RequestRewardedVideo() {
  if (!started_) return;
  AdapterLog("Requesting IronSource Rewarded Video.");
}

bool CW_IronSource::IsRewardedVideoAvailable() {
  if (is::IronSource::IsRewardedVideoAvailable()) return true;
  RequestRewardedVideo();
  return false;
}

bool CW_IronSource::ShowRewardedVideo(PlacementNames Placement) {
  if (!is::IronSource::IsRewardedVideoAvailable()) return false;
  AdapterLog("Showing IronSource Rewarded Video.");
  // Stored before the show because OnRewarded reports this value and ignores the SDK's own
  // placement argument.
  rewardPlacement = Placement;
  is::IronSource::ShowRewardedVideo();
  return true;
}

void CW_IronSource::OnRewardedAvailabilityChanged(bool /*available*/) {
  // The ready test asks the SDK directly; nothing to keep.
}

void CW_IronSource::OnRewarded(const is::IronSourcePlacement& /*placement*/) {
  AdapterLog("IronSource: Rewarded Video was completed.");
  ReportRewardedVideoCompleted(*this, rewardPlacement);
}

}  // namespace LumoraInteractive::Coinwell

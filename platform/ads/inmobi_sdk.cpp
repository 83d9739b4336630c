/*
 * Runs banners, interstitials and rewarded ads on the simulated network, each as a handle with its
 * own events. Load starts a delayed task that updates the handle and reports the result; a banner
 * then appears by itself, while a fullscreen ad waits for Show, which uses up the fill. A pending
 * load holds its handle weakly, a shown fullscreen ad strongly. Counts and the latest settings go
 * to one record behind GetProbe.
 */
#include "platform/ads/inmobi_sdk.h"

#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::inmobi {
namespace {

constexpr Network kNet = Network::InMobi;

Probe& P() { return detail::SdkState<Probe>("platform.ads.InMobi"); }

void Count(AdFormat format, const std::string& placementId) {
  ++P().loads[static_cast<int>(format)];
  P().lastPlacementId[static_cast<int>(format)] = placementId;
}

// Only the row matters: left, center and right fall together, and Center goes to the bottom.
BannerPosition StripPosition(AdPosition p) {
  const bool top = p == AdPosition::TopLeft || p == AdPosition::TopCenter || p == AdPosition::TopRight;
  return top ? BannerPosition::Top : BannerPosition::Bottom;
}

}  // namespace

const Probe& GetProbe() { return P(); }

void InMobiSdk::Init(const std::string& accountId) {
  P().accountId = accountId;
  ++P().initCalls;
}

// ---- Banner -------------------------------------------------------------------------------------

Banner::Banner(std::string placementId, int width, int height, AdPosition position)
    : placementId_(std::move(placementId)), position_(position) {
  // The size is fixed by the network's banner format; the simulated strip has one height.
  (void)width;
  (void)height;
}

std::shared_ptr<Banner> Banner::Create(std::string placementId, int width, int height, AdPosition position) {
  ++P().creates[static_cast<int>(AdFormat::Banner)];
  P().bannerWidth = width;
  P().bannerHeight = height;
  P().bannerPosition = position;
  return std::shared_ptr<Banner>(new Banner(std::move(placementId), width, height, position));
}

// Does not pass through Destroy, so bannersDestroyed counts explicit calls only.
Banner::~Banner() {
  // A banner nobody holds any more cannot be taken down later, so it goes now.
  Cancel(pending_);
  HideBannerStrip(strip_);
}

void Banner::Load() {
  // A running load is left to finish, and the repeated call is neither started nor counted.
  if (destroyed_ || pending_ != 0) return;
  // The strip stays up during a reload. When the new fill arrives, Show finds strip_ set and
  // leaves it as it is.
  loaded_ = false;
  Count(AdFormat::Banner, placementId_);
  std::weak_ptr<Banner> weak = weak_from_this();
  pending_ = StartLoad(kNet, AdFormat::Banner, [weak](const LoadResult& r) {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    self->pending_ = 0;
    if (!r.filled) {
      self->onAdLoadFailed.Invoke(r.failure);
      return;
    }
    self->loaded_ = true;
    // Show clears hidden_, so calling it without this test would undo a Hide made before the fill.
    // It precedes the event, so listeners already see onScreen() as true.
    if (!self->hidden_) self->Show();
    self->onAdLoadSucceeded.Invoke();
  });
}

void Banner::Show() {
  if (destroyed_) return;
  // Cleared even when nothing is loaded yet, so that the coming fill puts the banner on screen.
  hidden_ = false;
  if (!loaded_ || strip_ != 0) return;
  strip_ = ShowBannerStrip(kNet, StripPosition(position_));
}

void Banner::Hide() {
  hidden_ = true;
  HideBannerStrip(strip_);
  strip_ = 0;
}

void Banner::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  ++P().bannersDestroyed;
  Cancel(pending_);
  pending_ = 0;
  HideBannerStrip(strip_);
  strip_ = 0;
}

// ---- Interstitial and rewarded ------------------------------------------------------------------

FullscreenAd::~FullscreenAd() { Cancel(pending_); }

void FullscreenAd::Load() {
  if (pending_ != 0) return;
  Count(format_, placementId_);
  // Reloading gives up the fill in hand: IsReady is false until a new one arrives.
  loaded_ = false;
  std::weak_ptr<FullscreenAd> weak = weak_from_this();
  pending_ = StartLoad(kNet, format_, [weak](const LoadResult& r) {
    auto self = weak.lock();
    if (!self) return;
    self->pending_ = 0;
    self->loaded_ = r.filled;
    self->loadedAt_ = r.loadedAt;
    self->validFor_ = r.validFor;
    if (r.filled) {
      self->onAdLoadSucceeded.Invoke();
    } else {
      self->onAdLoadFailed.Invoke(r.failure);
    }
  });
}

bool FullscreenAd::IsReady() const { return loaded_ && StillValid(loadedAt_, validFor_); }

void FullscreenAd::Show() {
  if (!IsReady()) return;
  loaded_ = false;
  // Copied, because the close callback needs the outcome and reward flag long after this call
  // returns.
  const FormatBehaviour b = Behaviour(kNet).format(format_);
  // The SDK holds on to a shown ad until it closes.
  std::shared_ptr<FullscreenAd> self = shared_from_this();
  if (format_ == AdFormat::Rewarded && b.outcome == RewardedOutcome::Failed) {
    // The cast holds because only RewardedAd passes AdFormat::Rewarded to the base constructor.
    Notify([self] { static_cast<RewardedAd&>(*self).onAdDisplayFailed.Invoke(); });
    return;
  }
  Notify([self] { self->onAdDisplayed.Invoke(); });
  ShowFullscreen(
      kNet, format_, [self, b](const CloseInfo&) { self->Closed(b.outcome, b.rewardFlag); }, b.duration);
}

void FullscreenAd::Closed(RewardedOutcome /*outcome*/, bool /*rewardFlag*/) { onAdDismissed.Invoke(); }

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
  ++P().creates[static_cast<int>(AdFormat::Interstitial)];
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId)));
}

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string placementId) {
  ++P().creates[static_cast<int>(AdFormat::Rewarded)];
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(placementId)));
}

void RewardedAd::Closed(RewardedOutcome outcome, bool rewardFlag) {
  // Both conditions are needed. Finished with the flag set raises the reward and then
  // onAdDismissed; a skipped video, or a finished one without the flag, raises only onAdDismissed.
  if (outcome == RewardedOutcome::Finished && rewardFlag) {
    onAdRewardActionCompleted.Invoke({{"Coins", "1"}});
  }
  FullscreenAd::Closed(outcome, rewardFlag);
}

}  // namespace platform::ads::inmobi

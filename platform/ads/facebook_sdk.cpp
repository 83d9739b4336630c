/*
 * Drives four kinds of ad handle over a simulated network: a load runs as a delayed task, its
 * result sets the loaded flag and validity times in the shared base, and Show checks them before
 * putting anything on screen. Callbacks go out only while the handle is live and its registered
 * owner, if it has one, still exists. Delayed work holds handles weakly, except that the close
 * callback of a fullscreen ad keeps its handle alive. The handles add to one record of counts,
 * which GetProbe exposes.
 */
#include "platform/ads/facebook_sdk.h"

#include <utility>

#include "engine/ui/button.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::facebook {
namespace {

constexpr Network kNet = Network::Facebook;

Probe& MutableProbe() { return detail::SdkState<Probe>("platform.ads.Facebook"); }
// The enum value is the array index, so a format must lie below kFormatCount.
Probe::Format& Tally(AdFormat f) { return MutableProbe().formats[static_cast<int>(f)]; }

template <class Fn, class... Args>
void Raise(const Fn& fn, Args&&... args) {
  RaiseCopy(fn, std::forward<Args>(args)...);
}

// CUSTOM lands at the bottom together with BOTTOM, as a strip has only two places.
BannerPosition StripPosition(AdPosition p) {
  return p == AdPosition::TOP ? BannerPosition::Top : BannerPosition::Bottom;
}

}  // namespace

const Probe& GetProbe() { return MutableProbe(); }

// hasOwner_ tells a handle that was never tied from one whose owner has died, since owner_ is null
// in both cases. Registering null removes the tie, and notifications flow again.
void AdHandle::Register(engine::GameObject* owner) {
  owner_ = owner;
  hasOwner_ = owner != nullptr;
}

bool AdHandle::CanNotify() const { return !disposed_ && (!hasOwner_ || owner_.get() != nullptr); }

// The fullscreen kinds clear loaded_ in Show, but a banner keeps it, so a banner already on screen
// can still be valid here.
bool AdHandle::IsValid() const { return !disposed_ && loaded_ && StillValid(loadedAt_, validFor_); }

void AdHandle::BeginLoad(AdFormat format) {
  if (disposed_) return;
  ++Tally(format).loads;
  Tally(format).lastPlacementId = placementId_;
  // A new request replaces a running one. Two quick LoadAd calls count as two loads, yet only the
  // second delivers a result.
  Cancel(pending_);
  loaded_ = false;
  // A strong reference here would keep an abandoned handle alive until the load ended, and its
  // destructor could not cancel the task.
  std::weak_ptr<AdHandle> weak = weak_from_this();
  pending_ = StartLoad(kNet, format, [weak](const LoadResult& r) {
    auto self = weak.lock();
    if (!self || self->disposed_) return;
    // Cleared before the callbacks: a handler may call LoadAd again, and clearing afterwards would
    // wipe the new task's id.
    self->pending_ = 0;
    if (r.filled) {
      self->loaded_ = true;
      self->loadedAt_ = r.loadedAt;
      self->validFor_ = r.validFor;
      // The fill is stored even when the owner is gone; only the notification is dropped.
      // isLoaded() can therefore turn true without onLoad.
      if (self->CanNotify()) self->Loaded();
    } else if (self->CanNotify()) {
      self->Failed(r.failure);
    }
  });
}

// Callers test disposed_ first, so an explicit Dispose followed by the destructor counts one
// disposal, not two.
void AdHandle::EndHandle(AdFormat format) {
  disposed_ = true;
  loaded_ = false;
  Cancel(pending_);
  pending_ = 0;
  ++Tally(format).disposals;
}

// ---- AdView -------------------------------------------------------------------------------------

std::shared_ptr<AdView> AdView::Create(std::string placementId, AdSize size) {
  ++Tally(AdFormat::Banner).creates;
  return std::shared_ptr<AdView>(new AdView(std::move(placementId), size));
}

AdView::~AdView() { Dispose(); }

void AdView::LoadAd() { BeginLoad(AdFormat::Banner); }
void AdView::Loaded() { Raise(onLoad); }
void AdView::Failed(const std::string& error) { Raise(onError, error); }

bool AdView::Show(AdPosition position) {
  if (disposed_ || !loaded_ || !StillValid(loadedAt_, validFor_)) return false;
  // strip_ remembers a single strip, so the old one must go before its id is overwritten;
  // otherwise nothing could take it down.
  HideBannerStrip(strip_);
  auto weak = WeakSelf<AdView>();
  strip_ = ShowBannerStrip(kNet, StripPosition(position), [weak] {
    auto self = weak.lock();
    if (self && self->CanNotify()) Raise(self->onClick);
  });
  ++Tally(AdFormat::Banner).shows;
  MutableProbe().lastBannerPosition = position;
  // The flag is never reset, so a handle reports at most one impression. Show at TOP, then at
  // BOTTOM, gives two shows but one onImpression.
  if (!impressionLogged_) {
    impressionLogged_ = true;
    After(0.0f, [weak] {
      auto self = weak.lock();
      if (self && self->CanNotify()) Raise(self->onImpression);
    });
  }
  return true;
}

// Also runs from the destructor, so nothing on this path may call shared_from_this, which throws
// once the last owner is gone.
void AdView::Dispose() {
  if (disposed_) return;
  EndHandle(AdFormat::Banner);
  HideBannerStrip(strip_);
  strip_ = 0;
}

// ---- InterstitialAd -----------------------------------------------------------------------------

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string placementId) {
  ++Tally(AdFormat::Interstitial).creates;
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(placementId)));
}

InterstitialAd::~InterstitialAd() { Dispose(); }

void InterstitialAd::LoadAd() { BeginLoad(AdFormat::Interstitial); }
void InterstitialAd::Loaded() { Raise(onLoad); }
void InterstitialAd::Failed(const std::string& error) { Raise(onError, error); }

bool InterstitialAd::Show() {
  // LoadAd may fill the handle again while its ad is still on screen; the shown_ test keeps a
  // second Show from starting until the first has closed.
  if (disposed_ || !loaded_ || shown_ != 0 || !StillValid(loadedAt_, validFor_)) return false;
  loaded_ = false;  // an ad plays once
  ++Tally(AdFormat::Interstitial).shows;
  // The SDK holds on to an ad while it is on screen, whatever the game does with its handle.
  auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
  shown_ = ShowFullscreen(
      kNet, AdFormat::Interstitial,
      [self](const CloseInfo&) {
        // Reset before onClose, so a handler can show an ad that was loaded in the meantime.
        self->shown_ = 0;
        if (self->CanNotify()) Raise(self->onClose);
      },
      Behaviour(kNet).format(AdFormat::Interstitial).duration);
  return true;
}

void InterstitialAd::Dispose() {
  if (disposed_) return;
  // Comes before the dismissal, so CanNotify is already false should the close callback still run.
  EndHandle(AdFormat::Interstitial);
  // Disposing a showing ad takes it off the screen without a close notification.
  DismissFullscreen(std::exchange(shown_, 0));
}

// ---- RewardedVideoAd ----------------------------------------------------------------------------

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::Create(std::string placementId) {
  ++Tally(AdFormat::Rewarded).creates;
  return std::shared_ptr<RewardedVideoAd>(new RewardedVideoAd(std::move(placementId)));
}

RewardedVideoAd::~RewardedVideoAd() { Dispose(); }

void RewardedVideoAd::LoadAd() { BeginLoad(AdFormat::Rewarded); }
void RewardedVideoAd::Loaded() { Raise(onLoad); }
void RewardedVideoAd::Failed(const std::string& error) { Raise(onError, error); }

bool RewardedVideoAd::Show() {
  if (disposed_ || !loaded_ || shown_ != 0 || !StillValid(loadedAt_, validFor_)) return false;
  loaded_ = false;
  ++Tally(AdFormat::Rewarded).shows;
  const FormatBehaviour& b = Behaviour(kNet).format(AdFormat::Rewarded);
  auto weak = WeakSelf<RewardedVideoAd>();
  // A failed playback still uses up the fill and counts as a show, and Show returns true. shown_
  // stays 0, so the next load can be shown as usual.
  if (b.outcome == RewardedOutcome::Failed) {
    // The failure text is copied because the task runs after Show has returned.
    After(0.0f, [weak, failure = b.failure] {
      auto self = weak.lock();
      if (self && self->CanNotify()) Raise(self->onError, failure);
    });
    return true;
  }
  // Finished or skipped, the network only tells the game that the video closed.
  auto self = std::static_pointer_cast<RewardedVideoAd>(shared_from_this());
  shown_ = ShowFullscreen(
      kNet, AdFormat::Rewarded,
      [self](const CloseInfo&) {
        self->shown_ = 0;
        if (self->CanNotify()) Raise(self->onClose);
      },
      b.duration);
  return true;
}

void RewardedVideoAd::Dispose() {
  if (disposed_) return;
  EndHandle(AdFormat::Rewarded);
  DismissFullscreen(std::exchange(shown_, 0));
}

// ---- NativeAd -----------------------------------------------------------------------------------

std::shared_ptr<NativeAd> NativeAd::Create(std::string placementId) {
  ++Tally(AdFormat::Native).creates;
  return std::shared_ptr<NativeAd>(new NativeAd(std::move(placementId)));
}

NativeAd::~NativeAd() { Dispose(); }

void NativeAd::LoadAd() {
  // Texts of an earlier fill are dropped at once, so they stay empty while the new load runs and
  // also if it fails.
  texts_ = {"", "", "", "", ""};
  BeginLoad(AdFormat::Native);
}
void NativeAd::Loaded() {
  texts_ = Behaviour(kNet).format(AdFormat::Native).texts;
  Raise(onLoad);
}
void NativeAd::Failed(const std::string& error) { Raise(onError, error); }

void NativeAd::RegisterGameObjectsForInteraction(const std::vector<engine::GameObject*>& views) {
  DropInteraction();
  if (disposed_) return;
  auto weak = WeakSelf<NativeAd>();
  int registered = 0;
  // Null entries are skipped, but repeated ones are not: {a, null, a} adds two listeners to the
  // same button and records 2 views.
  for (engine::GameObject* view : views) {
    if (view == nullptr) continue;
    engine::Button* button = view->GetComponent<engine::Button>();
    if (button == nullptr) button = view->AddComponent<engine::Button>();
    // The connections are kept so that Dispose or a new registration can detach them. Buttons
    // added to the views stay there.
    hooks_.push_back(button->onClick.AddListener([weak] {
      // The click is reported like every other notification: in a later frame.
      After(0.0f, [weak] {
        auto self = weak.lock();
        if (self && self->CanNotify()) Raise(self->onClick);
      });
    }));
    ++registered;
  }
  MutableProbe().interactionViews = registered;
}

void NativeAd::DropInteraction() {
  for (engine::Connection& hook : hooks_) hook.Disconnect();
  hooks_.clear();
}

void NativeAd::Dispose() {
  if (disposed_) return;
  EndHandle(AdFormat::Native);
  DropInteraction();
}

}  // namespace platform::ads::facebook

/*
 * Offers one banner, one interstitial and one rewarded video through static calls that share a
 * single state object. Banners and interstitials load on request once Init has run; rewarded
 * videos load by themselves, first from Init and then after each no-fill, expiry or show. Events
 * pass through DeliverNow, directly from work already in a later frame or by way of Deliver from a
 * game call, and are dropped when no EventListener object exists.
 */
#include "platform/ads/ironsource_sdk.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::ironsource {
namespace {

constexpr Network kNet = Network::IronSource;
constexpr int kNoFillCode = 606;
// A rewarded load that found nothing is tried again after this long at the least.
constexpr float kRewardedRetryDelay = 1.0f;

struct State {
  IronSourceEvents events;
  Probe probe;
  bool initialized = false;
  AdSlot banner{kNet, AdFormat::Banner};
  AdSlot interstitial{kNet, AdFormat::Interstitial};
  AdSlot rewarded{kNet, AdFormat::Rewarded};
  BannerId strip = 0;
  // One field serves both uses because a load result starts either the retry or the expiry, never
  // both.
  TaskId rewardedTimer = 0;  // the retry after a no-fill, or the expiry of a loaded video
  // The timer callbacks reach this state through S(), so a timer must not outlive it.
  ~State() { Cancel(rewardedTimer); }
};

State& S() { return detail::SdkState<State>("platform.ads.IronSource"); }

// For work that already runs in a later frame.
template <class Fn>
void DeliverNow(Fn&& fn) {
  // Looked up at delivery. A notification that finds no listener is counted and discarded, not
  // kept for one created later.
  if (engine::FindObjectOfType<EventListener>() == nullptr) {
    ++S().probe.lostNotifications;
    return;
  }
  fn(S().events);
}

template <class Fn>
void Deliver(Fn fn) {
  // The listener check waits until the task runs, so a listener created after the game call but
  // before delivery still receives the event.
  Notify([fn = std::move(fn)] { DeliverNow(fn); });
}

platform::ads::BannerPosition StripPosition(ironsource::BannerPosition p) {
  return p == ironsource::BannerPosition::TOP ? platform::ads::BannerPosition::Top
                                              : platform::ads::BannerPosition::Bottom;
}

void PutBannerOnScreen() {
  State& s = S();
  HideBannerStrip(s.strip);
  // The position comes from the record at this moment, so a LoadBanner call made while a load is
  // pending still decides where the banner appears.
  s.strip = ShowBannerStrip(kNet, StripPosition(s.probe.bannerPosition));
  s.probe.bannerOnScreen = true;
}

void TakeBannerOff() {
  State& s = S();
  HideBannerStrip(s.strip);
  s.strip = 0;
  s.probe.bannerOnScreen = false;
}

void LoadRewarded();

void RewardedLoaded(const LoadResult& r) {
  State& s = S();
  if (!r.filled) {
    // The longer of the two delays wins: a load delay of 0.2 s retries after 1 s, one of 3 s after
    // 3 s. A no-fill raises no event.
    s.rewardedTimer = After(std::max(Behaviour(kNet).format(AdFormat::Rewarded).loadDelay, kRewardedRetryDelay), [] {
      S().rewardedTimer = 0;
      LoadRewarded();
    });
    return;
  }
  DeliverNow([](IronSourceEvents& e) { e.onRewardedVideoAvailabilityChanged.Invoke(true); });
  s.rewardedTimer = After(r.validFor, [] {
    S().rewardedTimer = 0;
    // The slot is emptied before the event, so a listener that asks for availability gets the same
    // answer, and before LoadRewarded, which refills it.
    S().rewarded.Reset();
    DeliverNow([](IronSourceEvents& e) { e.onRewardedVideoAvailabilityChanged.Invoke(false); });
    LoadRewarded();
  });
}

void LoadRewarded() {
  State& s = S();
  // Only a load that the slot accepts is counted.
  if (s.rewarded.Load(RewardedLoaded)) ++s.probe.loads[static_cast<int>(AdFormat::Rewarded)];
}

}  // namespace

std::string IronSourceError::ToString() const {
  return "code: " + std::to_string(code) + ", description: " + description;
}

IronSourceEvents& IronSource::Events() { return S().events; }
const Probe& GetProbe() { return S().probe; }

void RegisterEventListenerPrefab() {
  if (engine::Resources::HasPrefab(kEventListenerResource)) return;
  engine::Resources::RegisterPrefab(kEventListenerResource, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("IronSourceEventListener", parent);
    // This component is what DeliverNow searches for; registering the prefab alone creates no
    // listener, an instance must exist.
    go->AddComponent<EventListener>();
    return go;
  });
}

void IronSource::SetConsent(bool consent) {
  S().probe.consentSet = true;
  S().probe.consent = consent;
}

void IronSource::Init(const std::string& appKey) {
  State& s = S();
  ++s.probe.initCalls;
  s.probe.appKey = appKey;
  // Later calls still update the app key and the count, but do not start a second chain of
  // rewarded loads.
  if (s.initialized) return;
  s.initialized = true;
  LoadRewarded();
}

void IronSource::ValidateIntegration() { S().probe.integrationValidated = true; }

void IronSource::LoadBanner(BannerSize size, BannerPosition position) {
  State& s = S();
  s.probe.bannerSize = size;
  s.probe.bannerPosition = position;
  // A request before Init is dropped rather than queued: its size and position are recorded, but
  // no event follows.
  if (!s.initialized) return;
  if (s.banner.loaded()) {
    // Already loaded: the game is told again rather than left waiting.
    PutBannerOnScreen();
    Deliver([](IronSourceEvents& e) { e.onBannerAdLoaded.Invoke(); });
    return;
  }
  if (!s.banner.Load([](const LoadResult& r) {
        if (r.filled) {
          PutBannerOnScreen();
          DeliverNow([](IronSourceEvents& e) { e.onBannerAdLoaded.Invoke(); });
        } else {
          const IronSourceError error{kNoFillCode, r.failure};
          DeliverNow([error](IronSourceEvents& e) { e.onBannerAdLoadFailed.Invoke(error); });
        }
      })) {
    return;
  }
  ++s.probe.loads[static_cast<int>(AdFormat::Banner)];
}

void IronSource::DisplayBanner() {
  if (S().banner.loaded()) PutBannerOnScreen();
}

void IronSource::HideBanner() { TakeBannerOff(); }

void IronSource::DestroyBanner() {
  TakeBannerOff();
  // Unlike HideBanner, this gives up the fill, so DisplayBanner does nothing until another
  // LoadBanner succeeds.
  S().banner.Reset();
}

void IronSource::LoadInterstitial() {
  State& s = S();
  if (!s.initialized) return;
  if (s.interstitial.loaded()) {
    Deliver([](IronSourceEvents& e) { e.onInterstitialAdReady.Invoke(); });
    return;
  }
  if (s.interstitial.Load([](const LoadResult& r) {
        if (r.filled) {
          DeliverNow([](IronSourceEvents& e) { e.onInterstitialAdReady.Invoke(); });
        } else {
          const IronSourceError error{kNoFillCode, r.failure};
          DeliverNow([error](IronSourceEvents& e) { e.onInterstitialAdLoadFailed.Invoke(error); });
        }
      })) {
    ++s.probe.loads[static_cast<int>(AdFormat::Interstitial)];
  }
}

void IronSource::ShowInterstitial() {
  // Interstitials of this network do not run out once loaded.
  if (!S().interstitial.TakeLoaded()) return;
  ShowFullscreen(
      kNet, AdFormat::Interstitial,
      [](const CloseInfo&) { DeliverNow([](IronSourceEvents& e) { e.onInterstitialAdClosed.Invoke(); }); },
      Behaviour(kNet).format(AdFormat::Interstitial).duration);
}

bool IronSource::IsInterstitialReady() { return S().interstitial.loaded(); }

bool IronSource::IsRewardedVideoAvailable() { return S().rewarded.ready(); }

void IronSource::ShowRewardedVideo() {
  State& s = S();
  if (!s.rewarded.Take()) return;
  // The expiry timer still runs for the video just taken. Left alone, it would fire during or
  // after playback, reset the slot and announce a second loss of availability.
  Cancel(s.rewardedTimer);
  s.rewardedTimer = 0;
  Deliver([](IronSourceEvents& e) { e.onRewardedVideoAvailabilityChanged.Invoke(false); });
  const FormatBehaviour b = Behaviour(kNet).format(AdFormat::Rewarded);
  // Nothing comes on screen and no reward is given; the availability change queued above is the
  // only event, and the next load starts at once.
  if (b.outcome == RewardedOutcome::Failed) {
    LoadRewarded();
    return;
  }
  ShowFullscreen(
      kNet, AdFormat::Rewarded,
      [b](const CloseInfo&) {
        // A skipped video, or a finished one without the flag, grants nothing. The next load
        // starts in every case, but only after the video has closed.
        if (b.outcome == RewardedOutcome::Finished && b.rewardFlag) {
          const IronSourcePlacement placement{"DefaultRewardedVideo", "Coins", 1};
          DeliverNow([placement](IronSourceEvents& e) { e.onRewardedVideoAdRewarded.Invoke(placement); });
        }
        LoadRewarded();
      },
      b.duration);
}

}  // namespace platform::ads::ironsource

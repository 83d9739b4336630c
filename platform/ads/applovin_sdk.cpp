/*
 * Simulates an SDK that answers with text events addressed to a named object. Each format has its
 * own AdSlot: load and show calls drive the slot, and their callbacks hand event texts to Send,
 * which looks up the receivers in a later frame. Loads and banners need InitializeSdk first, while
 * showing an interstitial or rewarded video only needs a ready slot. The banner adds a wanted
 * flag, because its load may finish after the game has hidden it again.
 */
#include "platform/ads/applovin_sdk.h"

#include "engine/game_object.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::applovin {
namespace {

constexpr Network kNet = Network::AppLovin;

struct State {
  Probe probe;
  bool initialized = false;
  AdSlot interstitial{kNet, AdFormat::Interstitial};
  AdSlot rewarded{kNet, AdFormat::Rewarded};
  AdSlot banner{kNet, AdFormat::Banner};
  bool bannerWanted = false;  // ShowAd asked for it while it loaded
  BannerPosition bannerPosition = BannerPosition::Bottom;
  BannerId strip = 0;
};

State& S() { return detail::SdkState<State>("platform.ads.AppLovin"); }

// Delivered when due, by name, to whatever object carries that name then.
void Send(std::string ev) {
  Notify([ev = std::move(ev)] {
    State& s = S();
    engine::GameObject* target =
        s.probe.receiverName.empty() ? nullptr : engine::GameObject::Find(s.probe.receiverName);
    std::vector<AppLovinEventReceiver*> receivers;
    if (target != nullptr) receivers = target->GetComponents<AppLovinEventReceiver>();
    if (receivers.empty()) {
      s.probe.lost.push_back(ev);
      return;
    }
    // Recorded once per event, however many components receive it, and before their handlers run.
    s.probe.delivered.push_back(ev);
    for (AppLovinEventReceiver* r : receivers) r->onAppLovinEventReceived(ev);
  });
}

void PutBannerOnScreen() {
  State& s = S();
  // The old strip goes first, so a repeated ShowAd replaces the banner instead of adding a second
  // one.
  HideBannerStrip(s.strip);
  s.strip = ShowBannerStrip(kNet, s.bannerPosition);
  s.probe.bannerOnScreen = true;
}

}  // namespace

const Probe& GetProbe() { return S().probe; }

void AppLovin::SetTestAdsEnabled(const std::string& enabled) { S().probe.testAdsEnabled = enabled; }
void AppLovin::SetHasUserConsent(const std::string& consent) { S().probe.hasUserConsent = consent; }
void AppLovin::SetSdkKey(const std::string& key) { S().probe.sdkKey = key; }
void AppLovin::SetAdListener(const std::string& objectName) { S().probe.receiverName = objectName; }

void AppLovin::InitializeSdk() {
  State& s = S();
  ++s.probe.initializeCalls;
  // The first call only marks the SDK as started; later calls fall through to a preload, which the
  // slot refuses while an ad is loading or ready.
  if (!s.initialized) {
    s.initialized = true;
    return;
  }
  PreloadInterstitial();
}

void AppLovin::PreloadInterstitial() {
  State& s = S();
  if (!s.initialized) return;
  s.interstitial.Load([](const LoadResult& r) { Send(r.filled ? "LOADEDINTER" : "LOADINTERFAILED"); });
}

bool AppLovin::HasPreloadedInterstitial() { return S().interstitial.ready(); }

void AppLovin::ShowInterstitial() {
  State& s = S();
  if (!s.interstitial.Take()) return;
  Send("DISPLAYEDINTER");
  ShowFullscreen(
      kNet, AdFormat::Interstitial, [](const CloseInfo&) { Send("HIDDENINTER"); },
      Behaviour(kNet).format(AdFormat::Interstitial).duration);
}

void AppLovin::LoadRewardedInterstitial() {
  State& s = S();
  if (!s.initialized) return;
  s.rewarded.Load([](const LoadResult& r) { Send(r.filled ? "LOADEDREWARDED" : "LOADREWARDEDFAILED"); });
}

bool AppLovin::IsIncentInterstitialReady() { return S().rewarded.ready(); }

void AppLovin::ShowRewardedInterstitial() {
  State& s = S();
  if (!s.rewarded.Take()) return;
  const FormatBehaviour b = Behaviour(kNet).format(AdFormat::Rewarded);
  if (b.outcome == RewardedOutcome::Failed) {
    Send("REWARDDISPLAYFAILED");
    return;
  }
  Send("DISPLAYEDREWARDED");
  ShowFullscreen(
      kNet, AdFormat::Rewarded,
      [b](const CloseInfo&) {
        // Both events fall due in the same frame and run in the order sent, so a granted reward
        // gives REWARDAPPROVEDINFO, then HIDDENREWARDED.
        if (b.outcome == RewardedOutcome::Skipped) {
          Send("USERCLOSEDEARLY");
        } else {
          Send(b.rewardFlag ? "REWARDAPPROVEDINFO" : "REWARDREJECTED");
        }
        Send("HIDDENREWARDED");
      },
      b.duration);
}

void AppLovin::ShowAd(float x, float y) {
  State& s = S();
  s.probe.bannerX = x;
  s.probe.bannerY = y;
  s.bannerPosition = y == kPositionTop ? BannerPosition::Top : BannerPosition::Bottom;
  if (!s.initialized) return;
  if (s.banner.loaded()) {
    // A loaded banner refreshes on the network's side; it never runs out here.
    PutBannerOnScreen();
    return;
  }
  // During a running load the slot refuses a second one, but the callback reads the newest
  // position stored above.
  s.bannerWanted = true;
  s.banner.Load([](const LoadResult& r) {
    State& st = S();
    if (!r.filled) {
      Send("LOADBANNERFAILED");
      return;
    }
    // HideAd may have cleared the flag meanwhile; the banner then stays loaded but off screen, and
    // LOADEDBANNER is still sent.
    if (st.bannerWanted) PutBannerOnScreen();
    st.bannerWanted = false;
    Send("LOADEDBANNER");
  });
}

void AppLovin::HideAd() {
  State& s = S();
  // The slot keeps its loaded banner, so the next ShowAd puts it up without a load.
  s.bannerWanted = false;
  HideBannerStrip(s.strip);
  s.strip = 0;
  s.probe.bannerOnScreen = false;
}

}  // namespace platform::ads::applovin

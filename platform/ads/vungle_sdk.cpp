/*
 * Simulates a network that starts after a delay and then loads and plays ads by placement id. Init
 * schedules the start, LoadAd fills a placement's slot, and PlayAd takes the ad and raises the
 * finish event when it closes. Loads raise no event here, so callers poll IsAdvertAvailable.
 * Slots, events and the test record live in one state, which a reset replaces.
 */
#include "platform/ads/vungle_sdk.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "engine/enum_names.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::vungle {
namespace {

constexpr Network kNet = Network::Vungle;

struct State {
  VungleEvents events;
  Probe probe;
  // Set by the first Init, while probe.initialized turns true only after the delay; loads in
  // between are counted as ignored.
  bool starting = false;
  std::map<std::string, std::unique_ptr<AdSlot>> placements;

  AdSlot& Slot(const std::string& id) {
    auto& slot = placements[id];
    if (!slot)
      slot = std::make_unique<AdSlot>(kNet, IsRewardedPlacement(id) ? AdFormat::Rewarded : AdFormat::Interstitial);
    return *slot;
  }
};

State& S() { return detail::SdkState<State>("platform.ads.Vungle"); }

}  // namespace

constexpr std::array<engine::EnumMember<Consent>, 3> kConsentNames{{
    {Consent::Undefined, "Undefined"},
    {Consent::Accepted, "Accepted"},
    {Consent::Denied, "Denied"},
}};

std::string ToString(Consent consent) { return engine::NameIn(kConsentNames, consent); }

// Matches on a lower-cased copy: "Main_REWARDED" becomes "main_rewarded" and gives true. The
// lambda takes unsigned char because std::tolower is undefined for negative values.
bool IsRewardedPlacement(const std::string& placementId) {
  std::string lower = placementId;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  return lower.find("reward") != std::string::npos;
}

VungleEvents& Vungle::Events() { return S().events; }
const Probe& GetProbe() { return S().probe; }

void Vungle::UpdateConsentStatus(Consent status, const std::string& version) {
  Probe& p = S().probe;
  p.consent = status;
  p.consentVersion = version;
  ++p.consentUpdates;
}

// Every call is counted and replaces the app id, but only the first schedules a start, so
// onInitialize is not raised again for repeats.
void Vungle::Init(const std::string& appId) {
  State& s = S();
  ++s.probe.initCalls;
  s.probe.appId = appId;
  if (s.starting) return;
  s.starting = true;
  After(Behaviour(kNet).initDelay, [] {
    // Set before the event, so a handler may call LoadAd straight away.
    S().probe.initialized = true;
    S().events.onInitialize.Invoke();
  });
}

void Vungle::LoadAd(const std::string& placementId) {
  State& s = S();
  // The order matters: Slot would create an entry, so the start and empty-id checks come first.
  if (!s.probe.initialized || placementId.empty() || !s.Slot(placementId).Load()) {
    ++s.probe.ignoredLoads;
    return;
  }
  s.probe.loads.push_back(placementId);
}

bool Vungle::IsAdvertAvailable(const std::string& placementId) {
  auto it = S().placements.find(placementId);
  return it != S().placements.end() && it->second->ready();
}

void Vungle::PlayAd(const std::string& placementId) {
  State& s = S();
  if (!IsAdvertAvailable(placementId) || !s.Slot(placementId).Take()) return;
  s.probe.plays.push_back(placementId);
  const AdFormat format = s.Slot(placementId).format();
  const FormatBehaviour b = Behaviour(kNet).format(format);
  // The play is already recorded and the ad taken at this point, though no finish event follows.
  if (format == AdFormat::Rewarded && b.outcome == RewardedOutcome::Failed) return;
  ShowFullscreen(
      kNet, format,
      [placementId, format, b](const CloseInfo& info) {
        AdFinishedEventArgs args;
        // An interstitial counts as completed however it closed; a rewarded video only with the
        // Finished outcome.
        args.IsCompletedView = format != AdFormat::Rewarded || b.outcome == RewardedOutcome::Finished;
        args.WasCallToActionClicked = info.clicked;
        S().events.onAdFinished.Invoke(placementId, args);
      },
      b.duration);
}

}  // namespace platform::ads::vungle

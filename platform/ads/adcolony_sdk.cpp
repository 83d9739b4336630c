/*
 * Simulates an SDK built around zones: a configuration fills a map of them, a request loads an ad
 * into its zone's slot, and showing that ad empties the slot again. The map, the event list and
 * the test record live in one shared state. Delayed callbacks carry zone ids and ad values instead
 * of pointers and look the zone up again when they run, because a later configuration may have
 * dropped it. Requests are accepted only once a configuration has succeeded.
 */
#include "platform/ads/adcolony_sdk.h"

#include <map>
#include <memory>

#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::adcolony {
namespace {

constexpr Network kNet = Network::AdColony;

struct ZoneState {
  explicit ZoneState(bool rewarded)
      : rewarded(rewarded), slot(kNet, rewarded ? AdFormat::Rewarded : AdFormat::Interstitial) {}
  bool rewarded;
  AdSlot slot;
  InterstitialAd ad;  // the loaded one (id 0 when none)
  TaskId expiry = 0;
};

struct State {
  AdsEvents events;
  Probe probe;
  std::map<std::string, std::unique_ptr<ZoneState>> zones;
  std::uint64_t nextAdId = 1;
  // Slots cancel their own loads when destroyed, but expiry tasks belong to the zones and have to
  // be cancelled here.
  ~State() {
    for (auto& [id, zone] : zones) Cancel(zone->expiry);
  }
};

State& S() { return detail::SdkState<State>("platform.ads.AdColony"); }

ZoneState* FindZone(const std::string& zoneId) {
  auto it = S().zones.find(zoneId);
  return it == S().zones.end() ? nullptr : it->second.get();
}

void Announce(const InterstitialAd& ad) {
  Notify([ad] {
    ZoneState* zone = FindZone(ad.zoneId);
    // Only the zone's current ad is news; one that expired or was replaced meanwhile is not.
    if (zone != nullptr && zone->ad == ad && zone->slot.ready()) S().events.onRequestInterstitial.Invoke(ad);
  });
}

void OnLoaded(const std::string& zoneId, const LoadResult& r) {
  ZoneState* zone = FindZone(zoneId);
  if (zone == nullptr || !r.filled) return;
  const InterstitialAd ad{S().nextAdId++, zoneId};
  zone->ad = ad;
  Cancel(zone->expiry);
  // Shares its bound with StillValid: an ad loaded at 100 with validFor 30 stops being ready at
  // 130, when this task falls due.
  zone->expiry = After(r.validFor, [ad] {
    ZoneState* z = FindZone(ad.zoneId);
    if (z == nullptr || !(z->ad == ad)) return;
    // Zone and slot are emptied before the event, so a handler can request the next ad straight
    // away.
    z->expiry = 0;
    z->ad = {};
    z->slot.Reset();
    S().events.onExpiring.Invoke(ad);
  });
  S().events.onRequestInterstitial.Invoke(ad);
}

}  // namespace

AdsEvents& Ads::Events() { return S().events; }
const Probe& GetProbe() { return S().probe; }

void Ads::Configure(const std::string& appId, const AppOptions& options, const std::vector<std::string>& zoneIds) {
  Probe& p = S().probe;
  ++p.configureCalls;
  p.appId = appId;
  p.options = options;
  p.zoneIds = zoneIds;
  After(Behaviour(kNet).initDelay, [zoneIds] {
    State& s = S();
    std::vector<Zone> zones;
    if (!Behaviour(kNet).configurationFails) {
      // Roles go by the place in the list given, before empty ids are dropped: a lone rewarded zone
      // behind an empty interstitial one is still the rewarded zone.
      for (std::size_t i = 0; i < zoneIds.size(); ++i) {
        if (!zoneIds[i].empty()) zones.push_back({zoneIds[i], i > 0});
      }
    }
    s.probe.configured = !zones.empty();
    if (zones.empty()) {
      s.events.onConfigurationCompleted.Invoke(zones);
      return;
    }
    // Keep the zones that stay (with any ad they hold); drop the rest.
    std::map<std::string, std::unique_ptr<ZoneState>> next;
    for (const Zone& z : zones) {
      auto it = s.zones.find(z.identifier);
      // A zone whose role changed needs a new state, since its slot's format is fixed at
      // construction.
      if (it != s.zones.end() && it->second->rewarded == z.isRewarded) {
        next.emplace(z.identifier, std::move(it->second));
      } else {
        next.emplace(z.identifier, std::make_unique<ZoneState>(z.isRewarded));
      }
    }
    for (auto& [id, zone] : s.zones) {
      // Zones moved into `next` are null here, so only the dropped ones lose their expiry task.
      if (zone) Cancel(zone->expiry);
    }
    s.zones = std::move(next);
    s.events.onConfigurationCompleted.Invoke(zones);
  });
}

void Ads::RequestInterstitialAd(const std::string& zoneId) {
  State& s = S();
  ZoneState* zone = s.probe.configured ? FindZone(zoneId) : nullptr;
  if (zone == nullptr) {
    ++s.probe.ignoredRequests;
    return;
  }
  s.probe.requests.push_back(zoneId);
  if (zone->slot.ready()) {
    // The game asked again while an ad waits: tell it about that ad once more.
    Announce(zone->ad);
    return;
  }
  zone->slot.Load([zoneId](const LoadResult& r) { OnLoaded(zoneId, r); });
}

bool Ads::ShowAd(const InterstitialAd& ad) {
  ZoneState* zone = FindZone(ad.zoneId);
  // Take comes last because it uses up the ad; a stale handle must fail before reaching it.
  if (zone == nullptr || ad.id == 0 || !(zone->ad == ad) || !zone->slot.Take()) return false;
  Cancel(zone->expiry);
  zone->expiry = 0;
  zone->ad = {};
  ++S().probe.shows;
  const AdFormat format = zone->rewarded ? AdFormat::Rewarded : AdFormat::Interstitial;
  const FormatBehaviour b = Behaviour(kNet).format(format);
  // The ad is already spent here, so another show needs a new request; true still comes back
  // although nothing will open or close.
  if (zone->rewarded && b.outcome == RewardedOutcome::Failed) return true;
  Notify([ad] { S().events.onOpened.Invoke(ad); });
  const bool rewarded = zone->rewarded;
  ShowFullscreen(
      kNet, format,
      [ad, rewarded, b](const CloseInfo&) {
        // A finished video with rewardFlag false still raises the event, with success false; a
        // skipped one raises only onClosed.
        if (rewarded && b.outcome == RewardedOutcome::Finished) {
          S().events.onRewardGranted.Invoke(ad.zoneId, b.rewardFlag, kRewardName, kRewardAmount);
        }
        S().events.onClosed.Invoke(ad);
      },
      b.duration);
  return true;
}

}  // namespace platform::ads::adcolony

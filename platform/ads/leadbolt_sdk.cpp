/*
 * Runs cached ads for named locations, each with its own slot, and reports results through one set
 * of events. A session must be started before a load is accepted; a filled slot can then be shown,
 * and its close or failure may start the next load. Slots, events and the test record share one
 * state, which a reset replaces. Callbacks capture the location by value and look the state up
 * afresh when they run.
 */
#include "platform/ads/leadbolt_sdk.h"

#include <map>
#include <memory>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_slot.h"
#include "platform/ads/sdk_state.h"

namespace platform::ads::leadbolt {
namespace {

constexpr Network kNet = Network::Leadbolt;

AdFormat FormatOf(const std::string& location) {
  return location == kLocationReward ? AdFormat::Rewarded : AdFormat::Interstitial;
}

struct State {
  LeadboltEvents events;
  Probe probe;
  bool started = false;
  std::map<std::string, std::unique_ptr<AdSlot>> locations;

  // Makes the slot on first use, with its format fixed by the location name.
  AdSlot& Slot(const std::string& location) {
    auto& slot = locations[location];
    if (!slot) slot = std::make_unique<AdSlot>(kNet, FormatOf(location));
    return *slot;
  }
};

State& S() { return detail::SdkState<State>("platform.ads.Leadbolt"); }

// Calls fn at once, so callers must already be in a later frame. The bridge is looked for at
// delivery, not at request: one destroyed while an ad is on screen costs the close notification.
template <class Fn>
void DeliverNow(Fn&& fn) {
  if (engine::FindObjectOfType<Bridge>() == nullptr) {
    ++S().probe.lostNotifications;
    return;
  }
  fn(S().events);
}

}  // namespace

LeadboltEvents& Leadbolt::Events() { return S().events; }
const Probe& GetProbe() { return S().probe; }

void RegisterBridgePrefab() {
  if (engine::Resources::HasPrefab(kBridgeResource)) return;
  engine::Resources::RegisterPrefab(kBridgeResource, [](engine::Transform* parent) {
    engine::GameObject* go = engine::GameObject::Create("LeadboltBridge", parent);
    go->AddComponent<Bridge>();
    return go;
  });
}

void Leadbolt::StartSession(const std::string& apiKey, bool autoCache) {
  State& s = S();
  s.probe.apiKey = apiKey;
  s.probe.autoCache = autoCache;
  ++s.probe.sessions;
  s.started = true;
}

void Leadbolt::LoadModuleToCache(const std::string& location) {
  State& s = S();
  if (!s.started) return;
  const bool started = s.Slot(location).Load([location](const LoadResult& r) {
    if (r.filled) {
      DeliverNow([&location](LeadboltEvents& e) { e.onModuleCached.Invoke(location); });
    } else {
      DeliverNow([&location, &r](LeadboltEvents& e) { e.onModuleFailed.Invoke(location, r.failure, false); });
    }
  });
  if (started) s.probe.cacheRequests.push_back(location);
}

// Uses find rather than Slot, so a query about an unknown location adds no entry.
bool Leadbolt::IsAdReady(const std::string& location) {
  auto it = S().locations.find(location);
  return it != S().locations.end() && it->second->ready();
}

void Leadbolt::LoadModule(const std::string& location) {
  State& s = S();
  if (!IsAdReady(location) || !s.Slot(location).Take()) return;
  s.probe.shows.push_back(location);
  const AdFormat format = FormatOf(location);
  // Copied when the show begins, so this ad's outcome stays fixed until it closes.
  const FormatBehaviour b = Behaviour(kNet).format(format);
  // Reads autoCache when the ad ends, so a StartSession made meanwhile decides. It runs after the
  // notification, and even if that was lost.
  const auto recache = [location] {
    if (S().probe.autoCache) LoadModuleToCache(location);
  };
  if (format == AdFormat::Rewarded && b.outcome == RewardedOutcome::Failed) {
    Notify([location, b, recache] {
      DeliverNow([&](LeadboltEvents& e) { e.onModuleFailed.Invoke(location, b.failure, true); });
      recache();
    });
    return;
  }
  ShowFullscreen(
      kNet, format,
      [location, format, b, recache](const CloseInfo&) {
        // An interstitial closes with reward false, and so does a finished video whose rewardFlag
        // is off.
        const bool reward = format == AdFormat::Rewarded && b.outcome == RewardedOutcome::Finished && b.rewardFlag;
        DeliverNow([&](LeadboltEvents& e) { e.onModuleClosed.Invoke(location, reward); });
        recache();
      },
      b.duration);
}

}  // namespace platform::ads::leadbolt

/*
 * Runs Leadbolt interstitials and rewarded videos, told apart by a location string. Set-up starts
 * the session, subscribes to the module events and asks for one cache of each kind; the cached and
 * failed events then settle the gate that belongs to their location. Both show methods go through
 * the availability test first, which asks the SDK and, when nothing is ready, turns into a gated
 * cache request.
 */
#include "mediation/adapters/cw_leadbolt.h"

#include <string_view>
#include <utility>

#include "engine/application.h"
#include "engine/resources.h"
#include "mediation/adapters/adapter_support.h"
#include "mediation/rewarded_completion.h"

namespace LumoraInteractive::Coinwell {
namespace {

namespace lb = platform::ads::leadbolt;

// These three keep the adapter's strings equal to the SDK's. A differing location would compile
// and then ask for a module the SDK does not know by that name.
static_assert(std::string_view(CW_Leadbolt::kBridgeResource) == lb::kBridgeResource);
static_assert(std::string_view(CW_Leadbolt::kInterstitialLocation) == lb::kLocationInApp);
static_assert(std::string_view(CW_Leadbolt::kRewardedLocation) == lb::kLocationReward);

}  // namespace

void CW_Leadbolt::InitializeNetwork(std::optional<LeadboltIDs> IDs) {
  if (!AdoptIds("Leadbolt", std::move(IDs), AdIDs)) return;
  started_ = true;

  lb::RegisterBridgePrefab();
  // Without the prefab, a first set-up leaves the template empty and the next line creates no
  // bridge object, yet the session still starts.
  if (engine::Resources::HasPrefab(kBridgeResource)) LeadboltTemplate = kBridgeResource;
  if (LeadboltTemplate) engine::Resources::Instantiate(*LeadboltTemplate, transform());
  engine::Screen::orientation = engine::ScreenOrientation::AutoRotation;
  lb::Leadbolt::StartSession(AdIDs.APIKey, true);
  // The set-up's subscriptions replace those of an earlier one, so none is ever doubled.
  lb::LeadboltEvents& events = lb::Leadbolt::Events();
  sdkEvents_.clear();
  sdkEvents_.emplace_back(events.onModuleCached.Subscribe(this, &CW_Leadbolt::OnModuleCached));
  sdkEvents_.emplace_back(events.onModuleFailed.Subscribe(this, &CW_Leadbolt::OnModuleFailed));
  sdkEvents_.emplace_back(events.onModuleClosed.Subscribe(this, &CW_Leadbolt::OnModuleClosed));
  RequestInterstitial();
  RequestRewardedVideo();
}

void CW_Leadbolt::OnModuleCached(const std::string& location) {
  AdapterLog("LEADBOLT module Loaded " + location);
  GateFor(location).Succeeded();
}

void CW_Leadbolt::OnModuleFailed(const std::string& location, const std::string& /*error*/, bool cached) {
  // A cached video that failed to play was no load; only a cache that found nothing pauses the asking.
  if (!cached) GateFor(location).Failed();
}

RequestGate& CW_Leadbolt::GateFor(const std::string& location) {
  // Everything but "reward" falls to the interstitial gate, so a location other than the two used
  // here would settle that one.
  return location == kRewardedLocation ? rewardedGate_ : interstitialGate_;
}

void CW_Leadbolt::OnModuleClosed(const std::string& location, bool reward) {
  AdapterLog("LEADBOLT " + location);
  // A rewarded video closed without the flag also ends here: no completion and no request, so the
  // next cache is asked for by a later availability test.
  if (!reward) return;
  AdapterLog("Leadbolt: Rewarded Video was completed.");
  ReportRewardedVideoCompleted(*this, rewardPlacement);
  RequestRewardedVideo();
}

// ---- interstitial ---------------------------------------------------------------------------------

void CW_Leadbolt::RequestInterstitial() {
  if (!started_ || !interstitialGate_.Begin()) return;
  AdapterLog("Requesting Leadbolt Interstitial.");
  lb::Leadbolt::LoadModuleToCache(kInterstitialLocation);
}

bool CW_Leadbolt::IsInterstitialAvailable() {
  if (lb::Leadbolt::IsAdReady(kInterstitialLocation)) {
    // A ready ad settles the gate here too, so the gate does not depend on the cached event alone.
    interstitialGate_.Succeeded();
    return true;
  }
  RequestInterstitial();
  return false;
}

bool CW_Leadbolt::ShowInterstitial() {
  if (!IsInterstitialAvailable()) return false;
  AdapterLog("Displaying Leadbolt Interstitial.");
  lb::Leadbolt::LoadModule(kInterstitialLocation);
  return true;
}

// ---- rewarded video -------------------------------------------------------------------------------

void CW_Leadbolt::RequestRewardedVideo() {
  if (!started_ || !rewardedGate_.Begin()) return;
  AdapterLog("Requesting Leadbolt Rewarded Video.");
  lb::Leadbolt::LoadModuleToCache(kRewardedLocation);
}

bool CW_Leadbolt::IsRewardedVideoAvailable() {
  if (lb::Leadbolt::IsAdReady(kRewardedLocation)) {
    rewardedGate_.Succeeded();
    return true;
  }
  RequestRewardedVideo();
  return false;
}

bool CW_Leadbolt::ShowRewardedVideo(PlacementNames Placement) {
  if (!IsRewardedVideoAvailable()) return false;
  AdapterLog("Displaying Leadbolt Rewarded Video.");
  // Written only once an ad is ready, so a refused show keeps the earlier placement, and before
  // LoadModule because OnModuleClosed reads it for the report.
  rewardPlacement = Placement;
  lb::Leadbolt::LoadModule(kRewardedLocation);
  return true;
}

}  // namespace LumoraInteractive::Coinwell

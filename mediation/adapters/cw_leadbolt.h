#pragma once
// CW_Leadbolt: the Leadbolt adapter (interstitial and rewarded video).
//
// The network names its ad kinds by location: "inapp" is the interstitial, "reward" the rewarded
// video. It talks to the game through a bridge object, which the adapter creates under its own object
// at initialisation, and caches both locations again by itself after a show. Its notifications:
//   module cached (location)           logged
//   module closed (location, reward)   logged; with the reward flag the rewarded video counts as
//                                      completed: one completion to the mediator, then the next
//                                      rewarded video is cached. A closed interstitial asks for
//                                      nothing (the SDK re-caches, or the next ready test does).
//
// Starting the network sets the screen to rotate freely. No consent value goes to this SDK, and
// test-ads mode changes nothing. A store without a record logs one line and the adapter stays idle.

#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "mediation/adapters/network_adapter.h"
#include "mediation/adapters/request_gate.h"
#include "mediation/network_ids.h"
#include "platform/ads/leadbolt_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_Leadbolt : public engine::Component,
                    public INetworkBase<LeadboltIDs>,
                    public IInterstitial,
                    public IRewardedVideo {
 public:
  static constexpr const char* kBridgeResource = "LumoraInteractive/Coinwell/Leadbolt/LeadboltBridge";
  static constexpr const char* kInterstitialLocation = "inapp";
  static constexpr const char* kRewardedLocation = "reward";

  LeadboltIDs AdIDs;
  std::optional<std::string> LeadboltTemplate;                // the bridge resource, once it was found
  PlacementNames rewardPlacement = PlacementNames::MainMenu;  // reported when the video completes

  void InitializeNetwork(std::optional<LeadboltIDs> IDs) override;

  // IInterstitial
  void RequestInterstitial() override;
  [[nodiscard]] bool IsInterstitialAvailable() override;
  bool ShowInterstitial() override;

  // IRewardedVideo
  void RequestRewardedVideo() override;
  [[nodiscard]] bool IsRewardedVideoAvailable() override;
  bool ShowRewardedVideo(PlacementNames Placement) override;

 private:
  void OnModuleCached(const std::string& location);
  void OnModuleClosed(const std::string& location, bool reward);
  void OnModuleFailed(const std::string& location, const std::string& error, bool cached);
  RequestGate& GateFor(const std::string& location);

  bool started_ = false;
  std::vector<engine::ScopedConnection> sdkEvents_;  // replaced by each set-up
  RequestGate interstitialGate_;                     // "inapp": one cache in flight, a growing pause after no fill
  RequestGate rewardedGate_;                         // "reward"
};

}  // namespace LumoraInteractive::Coinwell

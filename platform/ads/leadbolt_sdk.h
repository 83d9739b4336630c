#pragma once
// Simulated Leadbolt SDK. The network names its ad kinds by location: "inapp" (an interstitial) and
// "reward" (a rewarded video); any other location behaves like "inapp".
//
// The SDK talks to the game through a bridge object in the scene: the prefab at kBridgeResource
// (register it with RegisterBridgePrefab, then instantiate it). While no active Bridge exists,
// notifications are lost, as on the device. They are engine::Event members of Leadbolt::Events(),
// raised in a later frame:
//   onModuleCached(location)                 a location has an ad ready
//   onModuleFailed(location, error, cached)  a cache found no fill, or a cached video failed to play
//   onModuleClosed(location, reward)         a shown ad was closed; reward is set when a rewarded
//                                            video was watched to the end with the reward granted
// With automatic caching on, a location is cached again by itself after its ad closed.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/ads/ad_network_sim.h"

namespace platform::ads::leadbolt {

inline constexpr const char* kBridgeResource = "LumoraInteractive/Coinwell/Leadbolt/LeadboltBridge";
inline constexpr const char* kLocationInApp = "inapp";
inline constexpr const char* kLocationReward = "reward";

struct LeadboltEvents {
  engine::Event<const std::string&> onModuleCached;
  engine::Event<const std::string&, const std::string&, bool> onModuleFailed;
  engine::Event<const std::string&, bool> onModuleClosed;
};

class Leadbolt {
 public:
  static LeadboltEvents& Events();

  static void StartSession(const std::string& apiKey, bool autoCache);
  // Caches an ad for the location; ignored before StartSession and while the location loads or
  // holds a ready ad.
  static void LoadModuleToCache(const std::string& location);
  [[nodiscard]] static bool IsAdReady(const std::string& location);
  static void LoadModule(const std::string& location);  // shows the cached ad; ignored when none is ready
};

// The component the SDK talks through. Carries no state of its own.
class Bridge final : public engine::Component {};

// Registers the bridge prefab under kBridgeResource; safe to call any number of times.
void RegisterBridgePrefab();

// Read-only record for tests; the game never reads it.
struct Probe {
  std::string apiKey;
  bool autoCache = false;
  int sessions = 0;
  std::vector<std::string> cacheRequests;  // locations of accepted LoadModuleToCache calls
  std::vector<std::string> shows;          // locations shown
  int lostNotifications = 0;
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::leadbolt

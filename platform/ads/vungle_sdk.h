#pragma once
// Simulated Vungle SDK: initialise with the app id, then load and play placements by id. Whether a
// placement is a rewarded video is set on the network's dashboard; in this simulation a placement
// whose id contains "reward" (any case) is a rewarded video and every other one an interstitial.
//
// Notifications are engine::Event members of Vungle::Events(), raised in a later frame:
//   onInitialize                       the SDK finished starting
//   onAdFinished(placementId, args)    a played ad closed; args say whether it was watched to the
//                                      end and whether its call-to-action was clicked
// A rewarded video that fails to play shows nothing and raises nothing.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ads/ad_network_sim.h"

namespace platform::ads::vungle {

enum class Consent : std::int32_t {
  Undefined = 0,
  Accepted = 1,
  Denied = 2,
};
std::string ToString(Consent consent);

struct AdFinishedEventArgs {
  bool IsCompletedView = false;
  bool WasCallToActionClicked = false;
};

struct VungleEvents {
  engine::Event<> onInitialize;
  engine::Event<const std::string&, const AdFinishedEventArgs&> onAdFinished;
};

class Vungle {
 public:
  static VungleEvents& Events();

  static void UpdateConsentStatus(Consent status, const std::string& version);
  static void Init(const std::string& appId);
  // Ignored before the SDK is initialised and while the placement loads or holds a ready ad.
  static void LoadAd(const std::string& placementId);
  [[nodiscard]] static bool IsAdvertAvailable(const std::string& placementId);
  static void PlayAd(const std::string& placementId);  // ignored when nothing is available
};

[[nodiscard]] bool IsRewardedPlacement(const std::string& placementId);

// Read-only record for tests; the game never reads it.
struct Probe {
  Consent consent = Consent::Undefined;
  std::string consentVersion;
  int consentUpdates = 0;
  std::string appId;
  int initCalls = 0;
  bool initialized = false;
  std::vector<std::string> loads;  // placements of accepted LoadAd calls, in order
  int ignoredLoads = 0;
  std::vector<std::string> plays;
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::vungle

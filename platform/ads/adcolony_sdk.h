#pragma once
// Simulated AdColony SDK: configure with an app id and zones, request an interstitial per zone, show
// it. Interstitials and rewarded videos are both "interstitial ads" of a zone; as on this game's
// dashboard, the first zone given to Configure serves interstitials and every further zone serves
// rewarded videos; an empty id keeps its place, so it still decides the roles of the zones after it.
// Any app and zone ids are accepted, test ids included.
//
// Notifications are engine::Event members of Ads::Events(), raised in a later frame:
//   onConfigurationCompleted(zones)  after Configure; an empty list means the configuration failed
//   onRequestInterstitial(ad)        an ad loaded for a zone (a no-fill raises nothing)
//   onOpened(ad)                     the shown ad came on screen
//   onExpiring(ad)                   a loaded, unshown ad ran out of validity and can no longer show
//   onRewardGranted(zone, success, name, amount)  a rewarded video was watched to the end
//   onClosed(ad)                     the shown ad was closed
// A rewarded video that fails to play shows nothing and raises nothing.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/ads/ad_network_sim.h"

namespace platform::ads::adcolony {

enum class AdOrientation : std::int32_t {
  Portrait = 0,
  Landscape = 1,
  All = 2,
};

struct AppOptions {
  bool gdprRequired = false;      // the privacy regulation applies to this user
  std::string gdprConsentString;  // "1" when the user consented, "0" when not
  AdOrientation adOrientation = AdOrientation::All;
};

struct Zone {
  std::string identifier;
  bool isRewarded = false;
};

// A loaded ad. A plain value: the SDK knows the ad by its id.
struct InterstitialAd {
  std::uint64_t id = 0;
  std::string zoneId;
  friend bool operator==(const InterstitialAd&, const InterstitialAd&) = default;
};

struct AdsEvents {
  engine::Event<const std::vector<Zone>&> onConfigurationCompleted;
  engine::Event<const InterstitialAd&> onRequestInterstitial;
  engine::Event<const InterstitialAd&> onOpened;
  engine::Event<const InterstitialAd&> onExpiring;
  engine::Event<const std::string&, bool, const std::string&, int> onRewardGranted;
  engine::Event<const InterstitialAd&> onClosed;
};

class Ads {
 public:
  static AdsEvents& Events();

  // Starts a configuration; may be called again (a failed one is retried this way). The latest call's
  // zones are the ones served.
  static void Configure(const std::string& appId, const AppOptions& options, const std::vector<std::string>& zoneIds);
  // Loads one ad for a configured zone. Ignored before a configuration has succeeded, for an unknown
  // zone, and while the zone already loads.
  static void RequestInterstitialAd(const std::string& zoneId);
  // Shows a loaded ad; false when it is unknown, already shown or expired.
  static bool ShowAd(const InterstitialAd& ad);
};

inline constexpr const char* kRewardName = "Coins";
inline constexpr int kRewardAmount = 1;

// Read-only record for tests; the game never reads it.
struct Probe {
  int configureCalls = 0;
  std::string appId;
  AppOptions options;                // of the last Configure
  std::vector<std::string> zoneIds;  // of the last Configure
  bool configured = false;
  std::vector<std::string> requests;  // zones of accepted RequestInterstitialAd calls, in order
  int ignoredRequests = 0;
  int shows = 0;
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::adcolony

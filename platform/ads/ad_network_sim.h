#pragma once
// Behaviour of the simulated ad networks. The real SDKs are not available on desktop, so every
// network the mediator talks to is simulated from one JSON resource ("Platform/AdNetworks"), which
// the game's --ad-networks FILE option (SetConfigPath) or a test (SetConfig) can replace.
//
// Config format (every key optional; "defaults" applies to every network, "networks" overrides it
// field by field):
//   {
//     "seed": 7,
//     "defaults": { "initDelay": 0.2,
//                   "banner": { "fill": 1.0, "loadDelay": 0.5, "failure": "No fill", "validFor": 3600 },
//                   "interstitial": { ..., "duration": 0 },
//                   "rewarded": { ..., "outcome": "finished", "rewardFlag": true },
//                   "native": { ..., "advertiser": "...", "socialContext": "...", "body": "...",
//                               "sponsored": "...", "callToAction": "..." } },
//     "networks": { "AdColony": { "configurationFails": false },
//                   "ZentroAds": { "noContent": false },
//                   "Facebook": { "native": { "validFor": 60 } } }
//   }
// Network keys are the ToString(Network) names. A file that cannot be read or parsed logs one line and
// the built-in behaviour (DefaultConfig) is used.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace platform::ads {

enum class Network : std::int32_t {
  AdColony = 0,
  AppLovin = 1,
  Facebook = 2,
  InMobi = 3,
  IronSource = 4,
  Leadbolt = 5,
  ZentroAds = 6,
  Vungle = 7,
};
inline constexpr int kNetworkCount = 8;
std::string ToString(Network network);
std::string DisplayName(Network network);  // what the on-screen ad shows
std::optional<Network> NetworkFromString(const std::string& name);

enum class AdFormat : std::int32_t {
  Banner = 0,
  Interstitial = 1,
  Rewarded = 2,
  Native = 3,
};
inline constexpr int kFormatCount = 4;
std::string ToString(AdFormat format);

// How a shown rewarded video ends.
enum class RewardedOutcome : std::int32_t {
  Finished = 0,  // watched to the end
  Skipped = 1,   // closed early by the player
  Failed = 2,    // could not play: nothing comes on screen
};
std::string ToString(RewardedOutcome outcome);

// The texts a native ad supplies to the game's own view.
struct NativeTexts {
  std::string advertiser = "Skyline Sample Advertiser";
  std::string socialContext = "Played by 12,480 people";
  std::string body = "Build your city, beat the rush hour.";
  std::string sponsored = "Sponsored";
  std::string callToAction = "Install Now";
};

struct FormatBehaviour {
  float fill = 1.0f;                // chance 0..1 that a load finds an ad
  float loadDelay = 0.5f;           // unscaled seconds from a load request to its result
  std::string failure = "No fill";  // the error text the network reports on no fill
  float validFor = 3600.0f;         // unscaled seconds a loaded ad stays usable
  float duration = 0.0f;            // full-screen ads close by themselves after this long; 0 waits for close
  RewardedOutcome outcome = RewardedOutcome::Finished;  // rewarded videos only
  bool rewardFlag = true;                               // rewarded videos only: whether the network grants the reward
  NativeTexts texts;                                    // native ads only
};

struct NetworkBehaviour {
  float initDelay = 0.2f;           // unscaled seconds from start/configure to the SDK's answer
  bool configurationFails = false;  // AdColony: configuration answers with no zones
  bool noContent = false;           // Zentro Ads: a ready placement gives no content
  std::array<FormatBehaviour, kFormatCount> formats;

  [[nodiscard]] const FormatBehaviour& format(AdFormat f) const { return formats[static_cast<int>(f)]; }
  FormatBehaviour& format(AdFormat f) { return formats[static_cast<int>(f)]; }
};

struct SimConfig {
  std::uint64_t seed = 1;  // each network draws from its own stream seeded from this
  std::array<NetworkBehaviour, kNetworkCount> networks;

  [[nodiscard]] const NetworkBehaviour& network(Network n) const { return networks[static_cast<int>(n)]; }
  NetworkBehaviour& network(Network n) { return networks[static_cast<int>(n)]; }
};

inline constexpr const char* kAdNetworksResource = "Platform/AdNetworks";

// The built-in behaviour: every network fills every format after half a second.
SimConfig DefaultConfig();
// Reads the format above; unknown keys, wrong types, numbers no 32-bit float holds and unknown
// outcomes fail with a message naming the key.
std::optional<SimConfig> ParseConfig(const nlohmann::ordered_json& json, std::string& error);

// A file that replaces the resource (the game's --ad-networks FILE); empty goes back to the resource.
// Takes effect at once: the behaviour is re-read and every network's random stream restarts.
void SetConfigPath(const std::string& path);
// The same for a file that must be right (the game's --ad-networks FILE at start): when it cannot be
// read or is malformed nothing changes and the reason comes back ("Ad networks: <path> is invalid
// (defaults.banner.loadDelay does not fit a 32-bit float)").
[[nodiscard]] std::optional<std::string> UseConfigFile(const std::string& path);
// Behaviour given in code; replaces whatever was loaded and restarts the random streams.
void SetConfig(const SimConfig& config);
// The behaviour in effect, loaded on first use.
const SimConfig& Config();
const NetworkBehaviour& Behaviour(Network network);

}  // namespace platform::ads

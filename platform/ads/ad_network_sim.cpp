#include "platform/ads/ad_network_sim.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/reset_registry.h"
#include "engine/resources.h"
#include "platform/ads/ad_sim_state.h"

namespace platform::ads {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kNetworkNames[kNetworkCount] = {"AdColony",   "AppLovin", "Facebook",  "InMobi",
                                                      "IronSource", "Leadbolt", "ZentroAds", "Vungle"};
constexpr const char* kDisplayNames[kNetworkCount] = {"AdColony",   "AppLovin", "Facebook Audience Network",
                                                      "InMobi",     "ironSource", "Leadbolt",
                                                      "Zentro Ads", "Vungle"};
constexpr const char* kFormatKeys[kFormatCount] = {"banner", "interstitial", "rewarded", "native"};

bool ReadNumber(const Json& obj, const char* key, float& out, std::string& error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_number()) {
    error = where + "." + key + " is not a number";
    return false;
  }
  const double v = it->get<double>();
  if (!std::isfinite(v)) {
    error = where + "." + key + " is not finite";
    return false;
  }
  // The fields are 32-bit floats: narrowing a double beyond their range would be undefined and, in
  // practice, infinity.
  if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
    error = where + "." + key + " does not fit a 32-bit float";
    return false;
  }
  out = static_cast<float>(v);
  return true;
}

bool ReadBool(const Json& obj, const char* key, bool& out, std::string& error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) {
    error = where + "." + key + " is not true or false";
    return false;
  }
  out = it->get<bool>();
  return true;
}

bool ReadText(const Json& obj, const char* key, std::string& out, std::string& error, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_string()) {
    error = where + "." + key + " is not a text";
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool CheckKeys(const Json& obj, std::initializer_list<const char*> allowed, std::string& error,
               const std::string& where) {
  if (!obj.is_object()) {
    error = where + " is not an object";
    return false;
  }
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    const bool known = std::any_of(allowed.begin(), allowed.end(), [&](const char* k) { return it.key() == k; });
    if (!known) {
      error = where + " has an unknown key \"" + it.key() + "\"";
      return false;
    }
  }
  return true;
}

bool ParseFormat(const Json& obj, AdFormat format, FormatBehaviour& out, std::string& error, const std::string& where) {
  const bool rewarded = format == AdFormat::Rewarded;
  const bool native = format == AdFormat::Native;
  bool ok = rewarded ? CheckKeys(obj, {"fill", "loadDelay", "failure", "validFor", "duration", "outcome", "rewardFlag"},
                                 error, where)
            : native ? CheckKeys(obj, {"fill", "loadDelay", "failure", "validFor", "advertiser", "socialContext",
                                       "body", "sponsored", "callToAction"},
                                 error, where)
                     : CheckKeys(obj, {"fill", "loadDelay", "failure", "validFor", "duration"}, error, where);
  ok = ok && ReadNumber(obj, "fill", out.fill, error, where) && ReadNumber(obj, "loadDelay", out.loadDelay, error, where) &&
       ReadText(obj, "failure", out.failure, error, where) && ReadNumber(obj, "validFor", out.validFor, error, where) &&
       ReadNumber(obj, "duration", out.duration, error, where) &&
       ReadBool(obj, "rewardFlag", out.rewardFlag, error, where) &&
       ReadText(obj, "advertiser", out.texts.advertiser, error, where) &&
       ReadText(obj, "socialContext", out.texts.socialContext, error, where) &&
       ReadText(obj, "body", out.texts.body, error, where) &&
       ReadText(obj, "sponsored", out.texts.sponsored, error, where) &&
       ReadText(obj, "callToAction", out.texts.callToAction, error, where);
  if (!ok) return false;
  if (auto it = obj.find("outcome"); it != obj.end()) {
    const std::string text = it->is_string() ? it->get<std::string>() : std::string();
    if (text == "finished") {
      out.outcome = RewardedOutcome::Finished;
    } else if (text == "skipped") {
      out.outcome = RewardedOutcome::Skipped;
    } else if (text == "failed") {
      out.outcome = RewardedOutcome::Failed;
    } else {
      error = where + ".outcome is not \"finished\", \"skipped\" or \"failed\"";
      return false;
    }
  }
  // Out-of-range numbers are clamped rather than refused: a fill of 1.2 plainly means "always".
  out.fill = std::clamp(out.fill, 0.0f, 1.0f);
  out.loadDelay = std::max(out.loadDelay, 0.0f);
  out.validFor = std::max(out.validFor, 0.0f);
  out.duration = std::max(out.duration, 0.0f);
  return true;
}

bool ParseNetwork(const Json& obj, NetworkBehaviour& out, std::string& error, const std::string& where) {
  if (!CheckKeys(obj, {"initDelay", "configurationFails", "noContent", "banner", "interstitial", "rewarded", "native"},
                 error, where)) {
    return false;
  }
  if (!ReadNumber(obj, "initDelay", out.initDelay, error, where) ||
      !ReadBool(obj, "configurationFails", out.configurationFails, error, where) ||
      !ReadBool(obj, "noContent", out.noContent, error, where)) {
    return false;
  }
  out.initDelay = std::max(out.initDelay, 0.0f);
  for (int f = 0; f < kFormatCount; ++f) {
    auto it = obj.find(kFormatKeys[f]);
    if (it == obj.end()) continue;
    if (!ParseFormat(*it, static_cast<AdFormat>(f), out.formats[f], error, where + "." + kFormatKeys[f])) return false;
  }
  return true;
}

}  // namespace

const char* ToString(Network network) {
  const int i = static_cast<int>(network);
  return i >= 0 && i < kNetworkCount ? kNetworkNames[i] : "";
}

const char* DisplayName(Network network) {
  const int i = static_cast<int>(network);
  return i >= 0 && i < kNetworkCount ? kDisplayNames[i] : "";
}

std::optional<Network> NetworkFromString(const std::string& name) {
  for (int i = 0; i < kNetworkCount; ++i) {
    if (name == kNetworkNames[i]) return static_cast<Network>(i);
  }
  return std::nullopt;
}

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::Native: return "Native";
  }
  return "";
}

const char* ToString(RewardedOutcome outcome) {
  switch (outcome) {
    case RewardedOutcome::Finished: return "Finished";
    case RewardedOutcome::Skipped: return "Skipped";
    case RewardedOutcome::Failed: return "Failed";
  }
  return "";
}

SimConfig DefaultConfig() { return SimConfig{}; }

std::optional<SimConfig> ParseConfig(const nlohmann::ordered_json& json, std::string& error) {
  if (!CheckKeys(json, {"seed", "defaults", "networks"}, error, "config")) return std::nullopt;
  SimConfig config;
  if (auto it = json.find("seed"); it != json.end()) {
    if (!it->is_number_integer()) {
      error = "config.seed is not a whole number";
      return std::nullopt;
    }
    config.seed = it->is_number_unsigned() ? it->get<std::uint64_t>()
                                           : static_cast<std::uint64_t>(it->get<std::int64_t>());
  }
  NetworkBehaviour defaults;
  if (auto it = json.find("defaults"); it != json.end()) {
    if (!ParseNetwork(*it, defaults, error, "defaults")) return std::nullopt;
  }
  config.networks.fill(defaults);
  if (auto it = json.find("networks"); it != json.end()) {
    if (!it->is_object()) {
      error = "networks is not an object";
      return std::nullopt;
    }
    for (auto n = it->begin(); n != it->end(); ++n) {
      const auto network = NetworkFromString(n.key());
      if (!network) {
        error = "networks has an unknown network \"" + n.key() + "\"";
        return std::nullopt;
      }
      if (!ParseNetwork(n.value(), config.network(*network), error, "networks." + n.key())) return std::nullopt;
    }
  }
  return config;
}

namespace detail {

SimState& State() {
  static SimState state = [] {
    engine::ResetRegistry::Add("platform.ads.Sim", [] { State().Reset(); });
    return SimState{};
  }();
  return state;
}

void SimState::Reset() {
  configPath.clear();
  config.reset();
  loadCounts = {};
  RestartStreams();
}

void SimState::RestartStreams() {
  const std::uint64_t seed = config ? config->seed : SimConfig{}.seed;
  for (int i = 0; i < kNetworkCount; ++i) {
    // Mixing the network's index in keeps the eight streams apart while one seed drives them all.
    streams[i] = SimRandom(seed * 0x100000001B3ull + static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ull);
  }
}

std::optional<SimConfig> ReadConfigText(const std::optional<std::string>& text, const std::string& source,
                                       std::string& problem) {
  if (!text) {
    problem = "cannot read " + source;
    return std::nullopt;
  }
  try {
    const auto json = nlohmann::ordered_json::parse(*text);
    std::string error;
    if (auto parsed = ParseConfig(json, error)) return parsed;
    problem = source + " is invalid (" + error + ")";
  } catch (const nlohmann::json::exception&) {
    problem = source + " is not valid JSON";
  }
  return std::nullopt;
}

const SimConfig& SimState::Loaded() {
  if (config) return *config;
  SimConfig loaded = DefaultConfig();
  const bool named = !configPath.empty();
  const std::string source = named ? configPath : std::string(kAdNetworksResource);
  const std::optional<std::string> text =
      named ? engine::Files::ReadAllText(configPath) : engine::Resources::LoadText(kAdNetworksResource);
  std::string problem;
  if (auto parsed = ReadConfigText(text, source, problem)) {
    loaded = *parsed;
  } else if (text || named) {
    // The shipped resource may be left out of a build; only a file someone named is worth a line then.
    engine::Log::Error("Ad networks: " + problem + "; using built-in behaviour");
  }
  config = loaded;
  RestartStreams();
  return *config;
}

}  // namespace detail

void SetConfigPath(const std::string& path) {
  detail::SimState& s = detail::State();
  s.configPath = path;
  s.config.reset();
  s.Loaded();
}

std::optional<std::string> UseConfigFile(const std::string& path) {
  std::string problem;
  const std::optional<SimConfig> parsed = detail::ReadConfigText(engine::Files::ReadAllText(path), path, problem);
  if (!parsed) return "Ad networks: " + problem;
  detail::SimState& s = detail::State();
  s.configPath = path;
  s.config = *parsed;
  s.RestartStreams();
  return std::nullopt;
}

void SetConfig(const SimConfig& config) {
  detail::SimState& s = detail::State();
  s.config = config;
  s.RestartStreams();
}

const SimConfig& Config() { return detail::State().Loaded(); }

const NetworkBehaviour& Behaviour(Network network) { return Config().network(network); }

}  // namespace platform::ads

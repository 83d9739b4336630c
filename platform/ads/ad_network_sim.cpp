/*
 * JSON describing simulated ad networks is turned into a validated configuration, which is kept in
 * one process-wide state together with a random stream per network. Parsing goes through
 * intermediate key records: built-in values are filled in first, the file's defaults are read over
 * them, and each named network is read over the result. The configuration is loaded on first use
 * and cached. Whenever it is replaced the streams restart, so the same seed gives the same
 * starting streams.
 */
#include "platform/ads/ad_network_sim.h"

#include <algorithm>
#include <array>

#include "engine/enum_names.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"
#include "platform/ads/ad_sim_state.h"

namespace platform::ads {
namespace {

// These spellings are also the keys accepted under "networks" in the config, so changing one
// changes the file format. The array size is fixed by kNetworkCount; an enum member added there
// without a row here would leave an empty entry.
constexpr std::array<engine::EnumMember<Network>, kNetworkCount> kNetworkNames{{
    {Network::AdColony, "AdColony"},
    {Network::AppLovin, "AppLovin"},
    {Network::Facebook, "Facebook"},
    {Network::InMobi, "InMobi"},
    {Network::IronSource, "IronSource"},
    {Network::Leadbolt, "Leadbolt"},
    {Network::ZentroAds, "ZentroAds"},
    {Network::Vungle, "Vungle"},
}};
// What the on-screen ad shows: the network's own spelling of its name.
constexpr std::array<engine::EnumMember<Network>, kNetworkCount> kDisplayNames{{
    {Network::AdColony, "AdColony"},
    {Network::AppLovin, "AppLovin"},
    {Network::Facebook, "Facebook Audience Network"},
    {Network::InMobi, "InMobi"},
    {Network::IronSource, "ironSource"},
    {Network::Leadbolt, "Leadbolt"},
    {Network::ZentroAds, "Zentro Ads"},
    {Network::Vungle, "Vungle"},
}};

// The file's shape, one record per kind of entry over the behaviour it fills in, read strictly: a key
// a format does not take (an outcome for a banner) or a misspelt one is refused by name.
struct TimedFormatKeys : FormatBehaviour {};  // banner and interstitial
ENGINE_JSON_FIELDS(TimedFormatKeys, fill, loadDelay, failure, validFor, duration)

struct RewardedKeys : FormatBehaviour {
  // Kept as text because the file's lower-case words are translated in ApplyKeys. Empty means the
  // file said nothing, and the outcome already in the base record stands.
  std::optional<std::string> outcomeName;
};
constexpr auto EngineJsonFields(engine::json::Tag<RewardedKeys>) {
  using engine::json::Field;
  return std::make_tuple(Field{"fill", &RewardedKeys::fill}, Field{"loadDelay", &RewardedKeys::loadDelay},
                         Field{"failure", &RewardedKeys::failure}, Field{"validFor", &RewardedKeys::validFor},
                         Field{"duration", &RewardedKeys::duration}, Field{"outcome", &RewardedKeys::outcomeName},
                         Field{"rewardFlag", &RewardedKeys::rewardFlag});
}

// Inheriting both records lets the text keys sit beside "fill" and the others in the JSON instead
// of in a nested object. ApplyKeys later copies them into FormatBehaviour::texts.
struct NativeKeys : FormatBehaviour, NativeTexts {};
ENGINE_JSON_FIELDS(NativeKeys, fill, loadDelay, failure, validFor, advertiser, socialContext, body, sponsored,
                   callToAction)

struct NetworkKeys {
  float initDelay = 0;
  bool configurationFails = false;
  bool noContent = false;
  TimedFormatKeys banner;
  TimedFormatKeys interstitial;
  RewardedKeys rewarded;
  NativeKeys native;
};
ENGINE_JSON_FIELDS(NetworkKeys, initDelay, configurationFails, noContent, banner, interstitial, rewarded, native)

struct ConfigKeys {
  nlohmann::ordered_json seed;  // a whole number of either sign, checked below
  NetworkKeys defaults;
  nlohmann::ordered_json networks;  // keyed by network name, each read over the defaults
};
ENGINE_JSON_FIELDS(ConfigKeys, seed, defaults, networks)

NetworkKeys KeysOf(const NetworkBehaviour& b) {
  const auto& formats = b.formats;
  return {b.initDelay,
          b.configurationFails,
          b.noContent,
          {formats[static_cast<int>(AdFormat::Banner)]},
          {formats[static_cast<int>(AdFormat::Interstitial)]},
          {formats[static_cast<int>(AdFormat::Rewarded)], std::nullopt},
          {formats[static_cast<int>(AdFormat::Native)], formats[static_cast<int>(AdFormat::Native)].texts}};
}

// Out-of-range numbers are clamped rather than refused: a fill of 1.2 plainly means "always".
FormatBehaviour Clamped(const FormatBehaviour& format) {
  // Only the numbers are limited: a loadDelay of -3 becomes 0, while the failure text, outcome,
  // flag and texts pass through unchanged.
  FormatBehaviour out = format;
  out.fill = std::clamp(out.fill, 0.0f, 1.0f);
  out.loadDelay = std::max(out.loadDelay, 0.0f);
  out.validFor = std::max(out.validFor, 0.0f);
  out.duration = std::max(out.duration, 0.0f);
  return out;
}

// Turns key records into behaviour. On a bad outcome it returns false with `out` already partly
// written, so callers must discard the result, as ParseConfig does.
bool ApplyKeys(const NetworkKeys& keys, NetworkBehaviour& out, std::string& error, const std::string& where) {
  out.initDelay = std::max(keys.initDelay, 0.0f);
  out.configurationFails = keys.configurationFails;
  out.noContent = keys.noContent;
  out.format(AdFormat::Banner) = Clamped(static_cast<const FormatBehaviour&>(keys.banner));
  out.format(AdFormat::Interstitial) = Clamped(static_cast<const FormatBehaviour&>(keys.interstitial));
  FormatBehaviour& rewarded = out.format(AdFormat::Rewarded);
  rewarded = Clamped(static_cast<const FormatBehaviour&>(keys.rewarded));
  if (keys.rewarded.outcomeName) {
    const std::string& text = *keys.rewarded.outcomeName;
    if (text == "finished") {
      rewarded.outcome = RewardedOutcome::Finished;
    } else if (text == "skipped") {
      rewarded.outcome = RewardedOutcome::Skipped;
    } else if (text == "failed") {
      rewarded.outcome = RewardedOutcome::Failed;
    } else {
      error = where + ".rewarded.outcome is not \"finished\", \"skipped\" or \"failed\"";
      return false;
    }
  }
  FormatBehaviour& native = out.format(AdFormat::Native);
  native = Clamped(static_cast<const FormatBehaviour&>(keys.native));
  // This has to follow the assignment above, which overwrites the whole record, including texts,
  // with the base part's own copy.
  native.texts = static_cast<const NativeTexts&>(keys.native);
  return true;
}

// "defaults.banner.loadDelay does not fit a 32-bit float", "config has an unknown key \"sead\"".
std::string Describe(const engine::json::ReadResult& result, const std::string& where) {
  // Joins the two halves of the path: a key "native.validFor" read under "networks.Facebook" is
  // named "networks.Facebook.native.validFor". With only one half present that half is used, and
  // with neither the message speaks of "config".
  const std::string place = result.key.empty() ? where : where.empty() ? result.key : where + "." + result.key;
  const bool unknown = result.status == engine::json::ReadResult::Status::UnknownKey;
  return (place.empty() ? std::string("config") : place) + (unknown ? " has an " : " ") + result.reason;
}

}  // namespace

std::string ToString(Network network) { return engine::NameIn(kNetworkNames, network); }

std::string DisplayName(Network network) { return engine::NameIn(kDisplayNames, network); }

std::optional<Network> NetworkFromString(const std::string& name) { return engine::ValueIn(kNetworkNames, name); }

constexpr std::array<engine::EnumMember<AdFormat>, 4> kAdFormatNames{{
    {AdFormat::Banner, "Banner"},
    {AdFormat::Interstitial, "Interstitial"},
    {AdFormat::Rewarded, "Rewarded"},
    {AdFormat::Native, "Native"},
}};

std::string ToString(AdFormat format) { return engine::NameIn(kAdFormatNames, format); }

constexpr std::array<engine::EnumMember<RewardedOutcome>, 3> kRewardedOutcomeNames{{
    {RewardedOutcome::Finished, "Finished"},
    {RewardedOutcome::Skipped, "Skipped"},
    {RewardedOutcome::Failed, "Failed"},
}};

std::string ToString(RewardedOutcome outcome) { return engine::NameIn(kRewardedOutcomeNames, outcome); }

SimConfig DefaultConfig() { return SimConfig{}; }

std::optional<SimConfig> ParseConfig(const nlohmann::ordered_json& json, std::string& error) {
  const NetworkBehaviour builtIn;
  // Null marks seed and networks as not given, so both may be left out, or written as null,
  // without an error.
  ConfigKeys keys{nullptr, KeysOf(builtIn), nullptr};
  if (const auto read = engine::json::FromJsonOverwrite(json, keys, engine::json::UnknownKeys::Refuse); !read.ok()) {
    error = Describe(read, "");
    return std::nullopt;
  }
  SimConfig config;
  if (!keys.seed.is_null()) {
    if (!keys.seed.is_number_integer()) {
      error = "config.seed is not a whole number";
      return std::nullopt;
    }
    // A negative seed wraps modulo 2^64 instead of being refused: -1 becomes 18446744073709551615.
    config.seed = keys.seed.is_number_unsigned() ? keys.seed.get<std::uint64_t>()
                                                 : static_cast<std::uint64_t>(keys.seed.get<std::int64_t>());
  }
  NetworkBehaviour defaults;
  if (!ApplyKeys(keys.defaults, defaults, error, "defaults")) return std::nullopt;
  // Networks the file does not name keep this copy of the defaults.
  config.networks.fill(defaults);
  if (!keys.networks.is_null()) {
    if (!keys.networks.is_object()) {
      error = "networks is not an object";
      return std::nullopt;
    }
    for (auto n = keys.networks.begin(); n != keys.networks.end(); ++n) {
      const auto network = NetworkFromString(n.key());
      if (!network) {
        error = "networks has an unknown network \"" + n.key() + "\"";
        return std::nullopt;
      }
      const std::string where = "networks." + n.key();
      // Starts from the file's merged defaults, not the built-in ones. If defaults set a banner
      // fill of 0.5 and Facebook only sets native validFor to 60, Facebook's banner still fills at
      // 0.5. A default outcome text is carried over the same way.
      NetworkKeys overlay = keys.defaults;
      const auto read = engine::json::FromJsonOverwrite(n.value(), overlay, engine::json::UnknownKeys::Refuse);
      if (!read.ok()) {
        error = Describe(read, where);
        return std::nullopt;
      }
      if (!ApplyKeys(overlay, config.network(*network), error, where)) return std::nullopt;
    }
  }
  return config;
}

namespace detail {

SimState& State() {
  // Both statics are created on the first call, the state before the hook that refers to it, so
  // the hook is registered exactly once.
  static SimState state;
  static const engine::ResetHook reset("platform.ads.Sim", [] { state.Reset(); });
  return state;
}

void SimState::Reset() {
  configPath.clear();
  config.reset();
  loadCounts = {};
  // Runs after the config is dropped, so the streams restart from the default seed of 1 until
  // Loaded reads a config again.
  RestartStreams();
}

void SimState::RestartStreams() {
  const std::uint64_t seed = config ? config->seed : SimConfig{}.seed;
  for (int i = 0; i < kNetworkCount; ++i) {
    // Mixing the network's index in keeps the eight streams apart while one seed drives them all.
    streams[i] = SimRandom(seed * 0x100000001B3ull + static_cast<std::uint64_t>(i + 1) * 0x9E3779B97F4A7C15ull);
  }
}

// Shared by the lazy load and UseConfigFile. `problem` is written only on failure and names the
// source, leaving the caller to decide whether to log it or return it.
std::optional<SimConfig> ReadConfigText(const std::optional<std::string>& text, const std::string& source,
                                        std::string& problem) {
  if (!text) {
    problem = "cannot read " + source;
    return std::nullopt;
  }
  nlohmann::ordered_json json;
  if (!engine::json::Parse(*text, json).ok()) {
    problem = source + " is not valid JSON";
    return std::nullopt;
  }
  std::string error;
  if (auto parsed = ParseConfig(json, error)) return parsed;
  problem = source + " is invalid (" + error + ")";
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
    // Reached only with a fully valid file; one bad entry discards the whole file, not just that
    // entry.
    loaded = *parsed;
  } else if (text || named) {
    // The shipped resource may be left out of a build; only a file someone named is worth a line then.
    engine::Log::Error("Ad networks: " + problem + "; using built-in behaviour");
  }
  // The result is cached even when it is the fallback, so a broken file is read and logged once
  // rather than on each query. It must be stored before the streams restart, because they take
  // their seed from it.
  config = loaded;
  RestartStreams();
  return *config;
}

}  // namespace detail

void SetConfigPath(const std::string& path) {
  detail::SimState& s = detail::State();
  s.configPath = path;
  // Without this reset Loaded would return the cached configuration and never look at the new
  // path.
  s.config.reset();
  s.Loaded();
}

std::optional<std::string> UseConfigFile(const std::string& path) {
  std::string problem;
  // The file is parsed completely before the state is touched, so a failure leaves the path,
  // configuration and streams as they were.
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
  // configPath and loadCounts keep their values; the given configuration wins over the path
  // because Loaded returns early once one is set.
  s.config = config;
  s.RestartStreams();
}

// The reference points into the shared state, so don't hold it across SetConfig, SetConfigPath,
// UseConfigFile or a reset.
const SimConfig& Config() { return detail::State().Loaded(); }

const NetworkBehaviour& Behaviour(Network network) { return Config().network(network); }

}  // namespace platform::ads

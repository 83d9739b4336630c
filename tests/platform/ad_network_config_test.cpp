/*
 * Checks how the simulated networks' behaviour is read from JSON and which source wins.
 * ParseConfig turns JSON into a configuration or an error text, and the other tests go through the
 * global Config() that the simulation uses. A file can come in by two routes with different rules
 * for failure: UseConfigFile returns the problem and leaves the current behaviour alone, while
 * SetConfigPath logs it and falls back to the built-in behaviour.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

#include "engine/resources.h"
#include "platform/ads/ad_network_sim.h"
#include "tests/common/engine_test.h"

using namespace platform::ads;

namespace {

class AdNetworkConfigTest : public testing_support::EngineTest {
 protected:
  // Reuses one file name inside the test's data folder, so each call replaces the text of the one
  // before.
  std::string WriteFile(const std::string& text) {
    std::string path = dataDir() + "/ad-networks.json";
    std::ofstream(path) << text;
    return path;
  }
};

// With no path set, Config() must come from the shipped resource. Its seed has to differ from the
// built-in one, or a silent fallback would pass the first comparison unnoticed; the log check
// rules out a reported fallback too.
TEST_F(AdNetworkConfigTest, ShippedResourceParsesAndDiffersFromBuiltIn) {
  const auto resource = engine::Resources::LoadJson(kAdNetworksResource);
  ASSERT_EQ(resource.status, engine::JsonResource::Status::Ok);
  std::string error;
  const auto parsed = ParseConfig(resource.json, error);
  ASSERT_TRUE(parsed.has_value()) << error;
  EXPECT_EQ(Config().seed, parsed->seed);
  EXPECT_NE(Config().seed, DefaultConfig().seed);
  EXPECT_EQ(engine::Log::CountContaining("Ad networks:"), 0u);
}

// Values are layered: built-in behaviour, then "defaults", then the network's own entry. Vungle
// has no entry, so its fill is the 0.5 from the defaults, and its rewardFlag is still the built-in
// true because the defaults do not mention it.
TEST_F(AdNetworkConfigTest, NetworksOverrideDefaultsFieldByField) {
  std::string error;
  const auto config = ParseConfig(nlohmann::ordered_json::parse(R"({
    "seed": 9,
    "defaults": { "initDelay": 2, "rewarded": { "fill": 0.5, "failure": "empty", "outcome": "skipped" } },
    "networks": { "Leadbolt": { "rewarded": { "rewardFlag": false, "fill": 3 } },
                  "AdColony": { "configurationFails": true },
                  "ZentroAds": { "noContent": true } }
  })"),
                                  error);
  ASSERT_TRUE(config.has_value()) << error;
  EXPECT_EQ(config->seed, 9u);
  const FormatBehaviour& vungle = config->network(Network::Vungle).format(AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(vungle.fill, 0.5f);
  EXPECT_EQ(vungle.failure, "empty");
  EXPECT_EQ(vungle.outcome, RewardedOutcome::Skipped);
  EXPECT_TRUE(vungle.rewardFlag);
  const FormatBehaviour& leadbolt = config->network(Network::Leadbolt).format(AdFormat::Rewarded);
  EXPECT_FLOAT_EQ(leadbolt.fill, 1.0f) << "a fill above 1 is clamped";
  EXPECT_EQ(leadbolt.failure, "empty") << "fields the network leaves out come from the defaults";
  EXPECT_FALSE(leadbolt.rewardFlag);
  EXPECT_FLOAT_EQ(config->network(Network::Leadbolt).initDelay, 2.0f);
  EXPECT_TRUE(config->network(Network::AdColony).configurationFails);
  EXPECT_FALSE(config->network(Network::Vungle).configurationFails);
  EXPECT_TRUE(config->network(Network::ZentroAds).noContent);
}

// Unknown keys and names are refused and not skipped, so a typing error such as "sead" cannot
// quietly leave a setting at its default. A key must also suit its place: "outcome" is accepted
// for rewarded ads but unknown for banners. The fragments expect the message to carry the field's
// path.
TEST_F(AdNetworkConfigTest, RefusesWhatItCannotMeanWithAMessage) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"networks": {"Facebok": {}}})", "unknown network \"Facebok\""},
      {R"({"defaults": {"rewarded": {"outcome": "won"}}})", "outcome"},
      {R"({"defaults": {"banner": {"fill": "high"}}})", "banner.fill"},
      {R"({"defaults": {"banner": {"outcome": "finished"}}})", "unknown key \"outcome\""},
      {R"({"seed": 1.5})", "seed"},
      {R"({"sead": 1})", "unknown key \"sead\""},
      // Finite as a double, but no 32-bit float holds them.
      {R"({"defaults": {"banner": {"loadDelay": 1e39}}})", "defaults.banner.loadDelay does not fit"},
      {R"({"networks": {"Vungle": {"initDelay": -1e39}}})", "networks.Vungle.initDelay does not fit"},
      {R"({"defaults": {"rewarded": {"validFor": 3.5e38}}})", "defaults.rewarded.validFor does not fit"},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier case cannot satisfy a later
    // one.
    std::string error;
    EXPECT_FALSE(ParseConfig(nlohmann::ordered_json::parse(c.json), error).has_value()) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " gave: " << error;
  }
}

// What the game's --ad-networks option uses: a file someone named either takes effect or says exactly
// what is wrong with it, and the behaviour in effect stays as it was.
TEST_F(AdNetworkConfigTest, AFileGivenAtStartTakesEffectOrNamesItsProblem) {
  struct Case {
    const char* name;
    const char* text;     // null: no file at all
    const char* problem;  // null: accepted
  };
  const Case cases[] = {
      {"good", R"({"seed": 5})", nullptr},
      {"float overflow", R"({"defaults": {"interstitial": {"loadDelay": 1e39}}})",
       "defaults.interstitial.loadDelay does not fit a 32-bit float"},
      {"wrong type", R"({"networks": {"InMobi": {"banner": {"fill": "high"}}}})", "networks.InMobi.banner.fill"},
      {"not JSON", "{ not json", "is not valid JSON"},
      {"missing", nullptr, "cannot read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts from the built-in behaviour. Without this, the seed 5 accepted in the
    // first case would still be in force and the unchanged-seed check of the refused cases would
    // fail.
    SetConfig(DefaultConfig());
    const std::string path = c.text != nullptr ? WriteFile(c.text) : dataDir() + "/missing.json";
    const std::optional<std::string> problem = UseConfigFile(path);
    if (c.problem == nullptr) {
      // The message is only evaluated when the expectation fails, and then the optional holds a
      // value, so dereferencing it here is valid.
      EXPECT_FALSE(problem.has_value()) << *problem;
      EXPECT_EQ(Config().seed, 5u);
    } else {
      ASSERT_TRUE(problem.has_value());
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
      // The problem text must also name the file, not just the faulty field.
      EXPECT_NE(problem->find(path), std::string::npos) << *problem;
      EXPECT_EQ(Config().seed, DefaultConfig().seed);
    }
  }
}

// Unlike the route above, a bad file here does not keep the earlier behaviour: after seed 77 was
// in force, both the unparsable and the missing file bring back the built-in seed and leave a log
// entry.
TEST_F(AdNetworkConfigTest, PathSettingReplacesTheResourceAndFallsBackOnBadFiles) {
  SetConfigPath(WriteFile(R"({"seed": 77, "networks": {"InMobi": {"banner": {"failure": "NO_FILL_HERE"}}}})"));
  EXPECT_EQ(Config().seed, 77u);
  EXPECT_EQ(Behaviour(Network::InMobi).format(AdFormat::Banner).failure, "NO_FILL_HERE");

  SetConfigPath(WriteFile("{ not json"));
  EXPECT_EQ(Config().seed, DefaultConfig().seed);
  EXPECT_TRUE(LogHas("is not valid JSON; using built-in behaviour"));

  SetConfigPath(dataDir() + "/missing.json");
  EXPECT_EQ(Config().seed, DefaultConfig().seed);
  EXPECT_TRUE(LogHas("Ad networks: cannot read"));

  SetConfigPath("");
  // This number has to be kept equal to the seed in the shipped resource.
  EXPECT_EQ(Config().seed, 20240611u) << "an empty path goes back to the shipped resource";
}

}  // namespace

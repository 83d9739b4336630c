// The analytics adapter: each operation's SDK event and log line, start-up from the settings
// resource, and the settings' keys kept out of the event file and the log.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "mediation/analytics/cw_game_analytics.h"
#include "mediation/coinwell.h"
#include "platform/analytics/analytics_sdk.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"

namespace {

namespace fs = std::filesystem;
using LumoraInteractive::Coinwell::Coinwell;
using LumoraInteractive::Coinwell::CW_GameAnalytics;
using LumoraInteractive::Shared::AdTypes;
using LumoraInteractive::Shared::Platforms;
using LumoraInteractive::Shared::SharedUtils;
using platform::analytics::AnalyticsSdk;

// Calls the analytics adapter and reads back what it left behind: events from the SDK's file, one
// JSON object per line, and messages from the captured log. Settings come from the current
// resource root, so a test that wants its own must call UseSettingsResource before StartAdapter.
// Events parses the whole file again on each call; a file that does not exist gives an empty list,
// and a malformed line makes the parser throw. The SDK's state is static, shared by all adapters,
// so checks that need a fresh SDK reset it or restart the engine.
std::vector<nlohmann::json> Events() {
  std::vector<nlohmann::json> events;
  std::ifstream in(AnalyticsSdk::FilePath());
  for (std::string line; std::getline(in, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

class GameAnalyticsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SharedUtils::EnableLogs = true;
  }
  // The adapter on a mediator object, initialised from whatever resource root is current.
  CW_GameAnalytics* StartAdapter() {
    auto* adapter = engine::GameObject::Create("Coinwell")->AddComponent<CW_GameAnalytics>();
    adapter->InitializeAnalytics();
    return adapter;
  }
  // A resource root of our own holding only the analytics settings (null text: no resource at all).
  void UseSettingsResource(const char* text) {
    const std::string root = dataDir() + "/resources";
    fs::create_directories(root + "/GameAnalytics");
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything loads it.
    if (text != nullptr) std::ofstream(root + "/GameAnalytics/GameAnalytics.json") << text;
    // The root is switched for null text as well; otherwise the settings under the default root
    // would still be found.
    engine::Resources::SetRoot(root);
  }
};

TEST_F(GameAnalyticsTest, InitialisesTheSdkFromItsSettingsResource) {
  CW_GameAnalytics* adapter = StartAdapter();
  EXPECT_EQ(LogCount("Coinwell: Setting up GameAnalytics !"), 1u);
  ASSERT_TRUE(adapter->GATemplate.has_value());
  EXPECT_TRUE(AnalyticsSdk::IsInitialized());
  engine::Transform* instance = adapter->transform()->Find(CW_GameAnalytics::kInstanceName);
  ASSERT_NE(instance, nullptr);
  EXPECT_NE(instance->gameObject()->GetComponent<platform::analytics::AnalyticsObject>(), nullptr);
}

// Two passes over one table: the first checks what is sent and logged, the second checks the order
// of the two by making the write fail, so that both sides leave a line in the same log.
TEST_F(GameAnalyticsTest, EachOperationSendsItsEventThenLogsItsLine) {
  CW_GameAnalytics* adapter = StartAdapter();
  struct Case {
    const char* name;
    Platforms store;
    std::function<void(CW_GameAnalytics&)> call;
    const char* eventId;
    const char* line;
  };
  const Case cases[] = {
      {"scene", Platforms::Google, [](CW_GameAnalytics& a) { a.SceneLoadEvent("MainMenu"); }, "Start:MainMenu",
       "Coinwell: GameAnalytics: Scene Started -> Scene Name : MainMenu"},
      {"scene with index", Platforms::Google, [](CW_GameAnalytics& a) { a.SceneLoadEvent("GamePlay", 3); },
       "Start:GamePlay:3", "Coinwell: GameAnalytics: Scene Started -> Scene Name : GamePlay | Level : 3"},
      {"level start", Platforms::Google, [](CW_GameAnalytics& a) { a.LevelStartEvent("4"); }, "Start:4",
       "Coinwell: GameAnalytics: Level Start -> Level : 4"},
      {"level win", Platforms::Google, [](CW_GameAnalytics& a) { a.LevelWinEvent("12"); }, "Complete:12",
       "Coinwell: GameAnalytics: Level Win -> Level : 12"},
      {"level fail", Platforms::Google, [](CW_GameAnalytics& a) { a.LevelFailedEvent("4"); }, "Fail:4",
       "Coinwell: GameAnalytics: Level Fail -> Level : 4"},
      {"house icon shown", Platforms::Google,
       [](CW_GameAnalytics& a) { a.CrossPromoAdDisplayed(AdTypes::ICON, "Hero City"); },
       "LumroaAds:ICON:Hero City:Google:Displayed",
       "Coinwell: GameAnalytics: LumoraAds [ICON] : Displayed -> Application Name : Hero City Platform: Google"},
      {"house banner clicked", Platforms::Amazon,
       [](CW_GameAnalytics& a) { a.CrossPromoAdClicked(AdTypes::BANNER, "Hero City"); },
       "LumroaAds:BANNER:Hero City:Amazon:Clicked",
       "Coinwell: GameAnalytics: LumoraAds [BANNER] : Clicked -> Application Name : Hero City Platform: Amazon"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // House-ad events carry the store's name, Google or Amazon, taken from this shared setting, so
    // it is set for each row.
    SharedUtils::Platform = c.store;
    const std::size_t before = Events().size();
    c.call(*adapter);
    const std::vector<nlohmann::json> events = Events();
    ASSERT_EQ(events.size(), before + 1);
    EXPECT_EQ(events.back().at("event_id"), c.eventId);
    // The log is not cleared between rows in this pass; a count of one works because the rows'
    // lines all differ.
    EXPECT_EQ(LogCount(c.line), 1u);
  }

  // The event reaches the SDK before the line is logged: with the file unwritable, the SDK's own
  // warning (once per SDK run, hence the fresh start per case) comes first.
  fs::remove(AnalyticsSdk::FilePath());
  // A directory in the file's place cannot be opened for writing, which forces the failure without
  // touching permissions.
  fs::create_directories(AnalyticsSdk::FilePath());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SharedUtils::Platform = c.store;
    // The order matters: the reset forgets the earlier warning, initialising lets events flow
    // again, and clearing last removes the start-up lines.
    AnalyticsSdk::Reset();
    adapter->InitializeAnalytics();
    engine::Log::ClearCaptured();
    c.call(*adapter);
    std::vector<std::string> texts;
    for (const engine::LogLine& line : engine::Log::Captured()) texts.push_back(line.text);
    const auto warning = std::find_if(texts.begin(), texts.end(), [](const std::string& text) {
      return text.find("Analytics: could not write") != std::string::npos;
    });
    const auto own = std::find(texts.begin(), texts.end(), c.line);
    ASSERT_NE(warning, texts.end());
    // Without this check a log line that never came would be texts.end(), and the warning would
    // then count as earlier.
    ASSERT_NE(own, texts.end());
    EXPECT_LT(warning, own);
  }
}

// A scene index becomes the second part, as text: ("GamePlay", 3) gives "GamePlay" and "3". Level
// events have one part, and their second key is left out altogether, not written empty.
TEST_F(GameAnalyticsTest, ProgressionEventsCarryTheirStatusAndParts) {
  CW_GameAnalytics* adapter = StartAdapter();
  adapter->SceneLoadEvent("GamePlay", 3);
  adapter->LevelWinEvent("12");
  adapter->LevelFailedEvent("4");
  const std::vector<nlohmann::json> events = Events();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].at("status"), "Start");
  EXPECT_EQ(events[0].at("progression01"), "GamePlay");
  EXPECT_EQ(events[0].at("progression02"), "3");
  EXPECT_EQ(events[1].at("status"), "Complete");
  EXPECT_EQ(events[1].at("progression01"), "12");
  EXPECT_FALSE(events[1].contains("progression02"));
  EXPECT_EQ(events[2].at("status"), "Fail");
}

TEST_F(GameAnalyticsTest, WithoutItsSettingsItLogsOneLineAndRecordsNothing) {
  struct Case {
    const char* name;
    const char* text;
    const char* line;
  };
  const Case cases[] = {
      {"missing", nullptr,
       "Coinwell: GameAnalytics settings \"GameAnalytics/GameAnalytics\" not found, analytics is off !"},
      {"unreadable", R"({"GameKey": "gk-4411-in-a-broken-file)",
       "Coinwell: GameAnalytics settings \"GameAnalytics/GameAnalytics\" unreadable, analytics is off !"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row needs an SDK that the row before did not start. Logging is then turned on again and
    // the restart's own lines are dropped, which makes the count of two below exact.
    RestartEngine();
    SharedUtils::EnableLogs = true;
    engine::Log::ClearCaptured();
    UseSettingsResource(c.text);
    CW_GameAnalytics* adapter = StartAdapter();
    EXPECT_FALSE(adapter->GATemplate.has_value());
    EXPECT_FALSE(AnalyticsSdk::IsInitialized());
    EXPECT_EQ(LogCount(c.line), 1u);
    EXPECT_EQ(engine::Log::Captured().size(), 2u);  // the set-up line and this one
    // The unreadable text breaks off inside its key, so an error message that quoted the input
    // would show the key here.
    EXPECT_FALSE(LogHas("gk-4411"));
    adapter->LevelStartEvent("1");
    // The log line does not depend on the SDK: the call is logged as usual while no event file is
    // created.
    EXPECT_EQ(LogCount("Coinwell: GameAnalytics: Level Start -> Level : 1"), 1u);
    EXPECT_FALSE(fs::exists(AnalyticsSdk::FilePath()));
    fs::remove_all(dataDir() + "/resources");
  }
}

TEST_F(GameAnalyticsTest, MissingSettingsDoNotStopTheMediatorsStartUp) {
  UseSettingsResource(nullptr);
  auto* mediator = engine::GameObject::Create("Coinwell")->AddComponent<Coinwell>();
  // The adapter is put into its slot before the start, so InitializeCW meets the absent settings
  // in the middle of its own sequence.
  mediator->_GameAnalytics = mediator->gameObject()->AddComponent<CW_GameAnalytics>();
  mediator->InitializeCW();
  const std::vector<engine::LogLine> lines = engine::Log::Captured();
  std::vector<std::string> texts;
  texts.reserve(lines.size());
  for (const engine::LogLine& line : lines) texts.push_back(line.text);
  const auto missing =
      std::find(texts.begin(), texts.end(),
                "Coinwell: GameAnalytics settings \"GameAnalytics/GameAnalytics\" not found, analytics is off !");
  const auto cached = std::find(texts.begin(), texts.end(), "Coinwell: Caching Placement Data!");
  ASSERT_NE(missing, texts.end());
  ASSERT_NE(cached, texts.end());
  // Caching the placement data comes after analytics in the start-up, so its line proves that the
  // sequence went on past the failure.
  EXPECT_LT(missing, cached);
  EXPECT_TRUE(mediator->IsInitialized);
}

TEST_F(GameAnalyticsTest, KeysNeverReachTheEventFileOrTheLog) {
  UseSettingsResource(R"({"GameKey": "gk-5d1e-private", "SecretKey": "sk-c07a-private", "Build": "1.2.3"})");
  CW_GameAnalytics* adapter = StartAdapter();
  // With the SDK off no event would be written, and the searches below would succeed without
  // having tested anything.
  ASSERT_TRUE(AnalyticsSdk::IsInitialized());
  adapter->SceneLoadEvent("GamePlay", 2);
  adapter->LevelStartEvent("2");
  adapter->LevelWinEvent("2");
  adapter->LevelFailedEvent("2");
  adapter->CrossPromoAdDisplayed(AdTypes::VIDEO, "Hero City");
  adapter->CrossPromoAdClicked(AdTypes::NATIVE, "Hero City");
  const std::string file = *engine::Files::ReadAllText(AnalyticsSdk::FilePath());
  EXPECT_EQ(Events().size(), 6u);
  // Searching for just the first characters of each key also catches a key that was cut short or
  // masked at its end.
  for (const char* key : {"gk-5d1e", "sk-c07a"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(file.find(key), std::string::npos);
    EXPECT_FALSE(LogHas(key));
  }
}

}  // namespace

// The analytics SDK stand-in: what it writes per event, when it refuses, how the file rotates, and
// how its settings resource is read.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "platform/analytics/analytics_sdk.h"
#include "platform/analytics/analytics_settings.h"
#include "tests/common/engine_test.h"

namespace {

namespace fs = std::filesystem;
using platform::analytics::AnalyticsObject;
using platform::analytics::AnalyticsSdk;
using platform::analytics::AnalyticsSettingsLoad;
using platform::analytics::LoadAnalyticsSettings;
using platform::analytics::ProgressionStatus;

// A missing file gives an empty list, because the stream fails on the first read. The newline that
// ends the last line does not add an empty entry.
std::vector<std::string> Lines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Parsing throws on a blank or incomplete line, so using this helper also checks that each line is
// a whole JSON value.
std::vector<nlohmann::json> Events(const std::string& path) {
  std::vector<nlohmann::json> events;
  for (const std::string& line : Lines(path)) events.push_back(nlohmann::json::parse(line));
  return events;
}

class AnalyticsSdkTest : public testing_support::EngineTest {
 protected:
  // The settings are filled in before Initialize is called, since that call takes them from the
  // object.
  void InitializeWith(const std::string& gameKey, const std::string& secretKey, const std::string& build) {
    auto* object = engine::GameObject::Create("GameAnalytics")->AddComponent<AnalyticsObject>();
    object->settings.GameKey = gameKey;
    object->settings.SecretKey = secretKey;
    object->settings.Build = build;
    AnalyticsSdk::Initialize(*object);
  }
};

// Before initialization both kinds of event return false, and the file must not even be created.
TEST_F(AnalyticsSdkTest, RefusesEventsBeforeInitializeAndWritesNothing) {
  EXPECT_FALSE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "MainMenu"));
  EXPECT_FALSE(AnalyticsSdk::AddDesignEvent("LumroaAds:ICON:Hero City:Google:Displayed"));
  EXPECT_FALSE(fs::exists(AnalyticsSdk::FilePath()));
}

// The event id joins the status and the parts with colons, as in "Start:GamePlay:3", and leaves
// out an absent second part, as in "Complete:12". The sequence numbers start at 1.
TEST_F(AnalyticsSdkTest, WritesOneJsonLinePerEventWithoutTheKeys) {
  InitializeWith("gk-7f3a-game-key", "sk-91b2-secret-key", "2.4.1");
  EXPECT_TRUE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "3"));
  EXPECT_TRUE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, "12"));
  EXPECT_TRUE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, "4"));
  EXPECT_TRUE(AnalyticsSdk::AddDesignEvent("LumroaAds:BANNER:Hero City:Amazon:Clicked"));
  // Refused as the service refuses them, without costing a sequence number.
  EXPECT_FALSE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, ""));
  EXPECT_FALSE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Undefined, "4"));
  EXPECT_FALSE(AnalyticsSdk::AddDesignEvent(""));

  const std::vector<nlohmann::json> events = Events(AnalyticsSdk::FilePath());
  // An assertion and not an expectation, because the loop below uses the same index for the events
  // and for the four expected rows.
  ASSERT_EQ(events.size(), 4u);
  struct Expected {
    const char* category;
    const char* eventId;
    const char* status;  // null for design events
    const char* part1;
    const char* part2;  // null when the event has one part
  };
  const Expected expected[] = {
      {"progression", "Start:GamePlay:3", "Start", "GamePlay", "3"},
      {"progression", "Complete:12", "Complete", "12", nullptr},
      {"progression", "Fail:4", "Fail", "4", nullptr},
      {"design", "LumroaAds:BANNER:Hero City:Amazon:Clicked", nullptr, nullptr, nullptr},
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(expected[i].eventId);
    const nlohmann::json& e = events[i];
    EXPECT_EQ(e.at("seq"), i + 1);
    EXPECT_EQ(e.at("build"), "2.4.1");
    EXPECT_EQ(e.at("category"), expected[i].category);
    EXPECT_EQ(e.at("event_id"), expected[i].eventId);
    // Fields that do not apply must be missing from the object, not present as null: design events
    // have no status, and one-part events have no progression02.
    EXPECT_EQ(e.contains("status"), expected[i].status != nullptr);
    if (expected[i].status != nullptr) {
      EXPECT_EQ(e.at("status"), expected[i].status);
    }
    if (expected[i].part1 != nullptr) {
      EXPECT_EQ(e.at("progression01"), expected[i].part1);
    }
    EXPECT_EQ(e.contains("progression02"), expected[i].part2 != nullptr);
    if (expected[i].part2 != nullptr) {
      EXPECT_EQ(e.at("progression02"), expected[i].part2);
    }
  }
  // Searches the raw text and not chosen fields, so a key would be found wherever in the line it
  // was written.
  const std::string text = *engine::Files::ReadAllText(AnalyticsSdk::FilePath());
  EXPECT_EQ(text.find("gk-7f3a-game-key"), std::string::npos);
  EXPECT_EQ(text.find("sk-91b2-secret-key"), std::string::npos);
}

// The second Initialize is ignored, so the build stays at 1.0.0. The byte 0xFF cannot occur in
// UTF-8; it is replaced by the three bytes EF BF BD, the encoding of U+FFFD, and the rest of the
// name is kept.
TEST_F(AnalyticsSdkTest, FirstSettingsStayAndAnInvalidNameStillGivesAnEvent) {
  InitializeWith("a", "b", "1.0.0");
  InitializeWith("c", "d", "9.9.9");
  // The space after the escape matters: C is a hexadecimal digit, so "\xffCity" would be read as a
  // longer escape.
  EXPECT_TRUE(AnalyticsSdk::AddDesignEvent("LumroaAds:ICON:Hero \xff City:Google:Displayed"));
  const std::vector<nlohmann::json> events = Events(AnalyticsSdk::FilePath());
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].at("build"), "1.0.0");
  EXPECT_EQ(events[0].at("event_id"), "LumroaAds:ICON:Hero \xEF\xBF\xBD City:Google:Displayed");
}

TEST_F(AnalyticsSdkTest, RotatesBeforePassingTheCapAndKeepsOneOlderFile) {
  InitializeWith("", "", "1.0.0");
  // Small enough that 40 events overflow the current and the older file together, so rotation
  // happens more than once.
  constexpr std::uintmax_t kCap = 600;
  AnalyticsSdk::SetMaxFileBytes(kCap);
  for (int i = 0; i < 40; ++i) ASSERT_TRUE(AnalyticsSdk::AddDesignEvent("Design:Event:" + std::to_string(i)));

  ASSERT_TRUE(fs::exists(AnalyticsSdk::RotatedFilePath()));
  // A further rotation replaces the older file and does not start a numbered chain. Both files
  // stay within the cap because the size is tested before a line is added, not after.
  EXPECT_FALSE(fs::exists(AnalyticsSdk::RotatedFilePath() + ".1"));
  EXPECT_LE(fs::file_size(AnalyticsSdk::FilePath()), kCap);
  EXPECT_LE(fs::file_size(AnalyticsSdk::RotatedFilePath()), kCap);
  // The two files hold the newest events, in order and without a gap at the seam.
  std::vector<nlohmann::json> kept = Events(AnalyticsSdk::RotatedFilePath());
  // The rotated file was read first because it holds the older events; appending the current file
  // gives one rising sequence.
  for (const nlohmann::json& e : Events(AnalyticsSdk::FilePath())) kept.push_back(e);
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.back().at("seq"), 40);
  for (std::size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i].at("seq"), kept[i - 1].at("seq").get<int>() + 1);
  // Some of the earliest events must be gone, which shows that an older file was really replaced.
  EXPECT_LT(kept.size(), 40u);
}

// The cap is 5 * 1024 * 1024 = 5242880 bytes. With 1024 bytes of room the file starts at 5241856
// and the line fits; with 16 it starts at 5242864 and the line would pass the cap, so the file is
// rotated first.
TEST_F(AnalyticsSdkTest, TheShippedCapIsFiveMegabytes) {
  InitializeWith("", "", "1.0.0");
  constexpr std::uintmax_t kFiveMegabytes = std::uintmax_t{5} * 1024 * 1024;
  struct Case {
    const char* name;
    std::uintmax_t room;  // bytes left under the cap before the event's line
    bool rotated;
  };
  const Case cases[] = {{"the line fits", 1024, false}, {"the line would pass the cap", 16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives each case a start without an older file, so its presence afterwards tells whether this
    // event caused a rotation. Removing a file that does not exist is not an error.
    fs::remove(AnalyticsSdk::RotatedFilePath());
    const std::uintmax_t filled = kFiveMegabytes - c.room;
    // One byte fewer of filler plus the newline makes exactly the wanted size, and the event then
    // starts on a line of its own. The file is filled without going through the SDK, so a count of
    // the bytes it wrote itself would not be enough to pass.
    std::ofstream(AnalyticsSdk::FilePath(), std::ios::binary | std::ios::trunc) << std::string(filled - 1, 'x') << '\n';
    ASSERT_TRUE(AnalyticsSdk::AddDesignEvent("Design:Event"));
    EXPECT_EQ(fs::exists(AnalyticsSdk::RotatedFilePath()), c.rotated);
    if (c.rotated) {
      // The old file moves over whole, and the event that triggered the rotation becomes the only
      // line of the new one.
      EXPECT_EQ(fs::file_size(AnalyticsSdk::RotatedFilePath()), filled);
      EXPECT_EQ(Lines(AnalyticsSdk::FilePath()).size(), 1u);
    } else {
      EXPECT_GT(fs::file_size(AnalyticsSdk::FilePath()), filled);
    }
  }
}

TEST_F(AnalyticsSdkTest, AnUnwritableFileWarnsOncePerRun) {
  InitializeWith("", "", "1.0.0");
  // A directory cannot be opened as a file for writing, so every write fails without any change to
  // permissions.
  fs::create_directories(AnalyticsSdk::FilePath());  // a folder where the file should be
  EXPECT_FALSE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "MainMenu"));
  EXPECT_FALSE(AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "MainMenu"));
  // Both events report failure to the caller, but the log gets one warning, so a lasting problem
  // does not flood it.
  EXPECT_EQ(engine::Log::CountContaining("Analytics: could not write"), 1u);
}

// Points the resource loader at a folder inside the test's data directory, so each test decides
// which settings file exists.
class AnalyticsSettingsTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = dataDir() + "/resources";
    // The folder has to exist beforehand, because opening an output stream creates the file but
    // not its parent folders.
    fs::create_directories(root_ + "/GameAnalytics");
    engine::Resources::SetRoot(root_);
  }
  // Environment variables belong to the whole process. Left in place, the keys set by one test
  // would also be seen by later tests in the same run, such as the one that expects no keys.
  void TearDown() override {
    unsetenv(platform::analytics::kGameKeyVariable);
    unsetenv(platform::analytics::kSecretKeyVariable);
    EngineTest::TearDown();
  }
  void WriteResource(const std::string& text) const {
    std::ofstream(root_ + "/GameAnalytics/GameAnalytics.json") << text;
  }
  std::string root_;
};

// The caller can tell an absent file from one that is there but cannot be used. A number in place
// of a key is refused and not converted to text, and settings are present only when the status is
// Ok.
TEST_F(AnalyticsSettingsTest, ReadsTheResourceAndTellsMissingFromUnreadable) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    AnalyticsSettingsLoad::Status status;
  };
  const Case cases[] = {
      {"missing", nullptr, AnalyticsSettingsLoad::Status::Missing},
      {"ok", R"({"GameKey":"gk","SecretKey":"sk","Build":"3.0"})", AnalyticsSettingsLoad::Status::Ok},
      {"not json", R"({"GameKey":"gk-in-broken-file)", AnalyticsSettingsLoad::Status::Unreadable},
      {"key of the wrong type", R"({"GameKey":17})", AnalyticsSettingsLoad::Status::Unreadable},
      {"not an object", R"(["gk","sk"])", AnalyticsSettingsLoad::Status::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the previous case, so that "missing" holds wherever it stands in the
    // list.
    fs::remove(root_ + "/GameAnalytics/GameAnalytics.json");
    if (c.text != nullptr) WriteResource(c.text);
    const AnalyticsSettingsLoad load = LoadAnalyticsSettings("GameAnalytics/GameAnalytics");
    EXPECT_EQ(load.status, c.status);
    EXPECT_EQ(load.settings.has_value(), c.status == AnalyticsSettingsLoad::Status::Ok);
  }
}

// The two keys come from the environment while Build still comes from the file, so the variables
// replace single fields and not the whole resource.
TEST_F(AnalyticsSettingsTest, EnvironmentKeysWinOverThePlaceholders) {
  WriteResource(R"({"GameKey":"","SecretKey":"","Build":"3.0"})");
  // The last argument makes setenv replace a value that the surrounding environment may already
  // have.
  setenv(platform::analytics::kGameKeyVariable, "gk-from-env", 1);
  setenv(platform::analytics::kSecretKeyVariable, "sk-from-env", 1);
  const AnalyticsSettingsLoad load = LoadAnalyticsSettings("GameAnalytics/GameAnalytics");
  ASSERT_TRUE(load.settings);
  EXPECT_EQ(load.settings->GameKey, "gk-from-env");
  EXPECT_EQ(load.settings->SecretKey, "sk-from-env");
  EXPECT_EQ(load.settings->Build, "3.0");
  EXPECT_TRUE(load.settings->HasKeys());
}

TEST_F(AnalyticsSettingsTest, ShippedResourceCarriesNoKeys) {
  // Leaves the fixture's folder, which holds no settings file in this test and would give Missing
  // instead of the shipped settings.
  engine::Resources::SetRoot("");
  const AnalyticsSettingsLoad load = LoadAnalyticsSettings("GameAnalytics/GameAnalytics");
  ASSERT_TRUE(load.settings);
  EXPECT_FALSE(load.settings->HasKeys());
}

}  // namespace

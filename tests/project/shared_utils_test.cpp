/*
 * Pins down the static helpers of SharedUtils: log output, error words in server replies, stored
 * consent, screen orientation, store links and the project meta file. SharedUtils keeps its state
 * in static fields, so a test sets fields or engine state first, calls a helper, then reads the
 * captured log, the opened links or the return value. Settings reach those fields only when
 * FGLSettings::OverrideSharedData copies them in. The meta file tests use a second fixture that
 * points the resources root into a temporary folder before anything is read.
 */
#include "project/shared_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "project/fgl_settings.h"
#include "tests/common/engine_test.h"

namespace {
using namespace LumoraInteractive::Shared;
namespace fs = std::filesystem;

class SharedUtilsTest : public testing_support::EngineTest {
 protected:
  // Counts captured lines at the information level only, so a message written as a warning or
  // error would be missing from the total. Calling rfind with position 0 tests for a prefix
  // without searching the rest of the text.
  static std::size_t InfoLinesStartingWith(std::string_view prefix) {
    std::size_t n = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) {
      if (line.level == engine::LogLevel::Info && line.text.rfind(prefix, 0) == 0) ++n;
    }
    return n;
  }
  // Makes one call per level for each of the two libraries. The expected totals below rest on
  // this: three lines per prefix, six in all.
  static void LogAllSix() {
    SharedUtils::ShowMessage_CW("m");
    SharedUtils::ShowWarning_CW("w");
    SharedUtils::ShowError_CW("e");
    SharedUtils::ShowMessage_FGL("m");
    SharedUtils::ShowWarning_FGL("w");
    SharedUtils::ShowError_FGL("e");
  }
};

TEST_F(SharedUtilsTest, NothingIsLoggedBeforeSettingsAreCopiedIn) {
  FGLSettings settings;
  settings.EnableLogs = true;
  settings.ProjectID = 42;
  FGLSettings::SetInstanceForTests(settings);
  // Empties the capture so that the check for silence below sees only what LogAllSix writes.
  engine::Log::ClearCaptured();

  // The instance already holds 42, yet -1 is still reported: setting the instance alone does not
  // touch the shared fields.
  EXPECT_EQ(SharedUtils::GetProjectId(), -1);
  LogAllSix();
  EXPECT_TRUE(engine::Log::Captured().empty());

  FGLSettings::OverrideSharedData();
  EXPECT_EQ(SharedUtils::GetProjectId(), 42);
  LogAllSix();
  // All six write at the information level, each with its library's prefix glued to the message.
  EXPECT_EQ(InfoLinesStartingWith("Coinwell: "), 3u);
  EXPECT_EQ(InfoLinesStartingWith("Forgeline: "), 3u);
  EXPECT_EQ(LogCount("Coinwell: w"), 1u);
  EXPECT_EQ(LogCount("Forgeline: e"), 1u);
  // Three and three lines are already accounted for, so a total of six also shows that nothing
  // else was logged since the capture was cleared, at whatever level.
  EXPECT_EQ(engine::Log::Captured().size(), 6u);
}

TEST_F(SharedUtilsTest, FieldsStartFreshInEveryTest) {
  // Paired with the test above, which leaves a project id and logs on: a leak shows up here.
  EXPECT_EQ(SharedUtils::ProjectID, -1);
  EXPECT_FALSE(SharedUtils::EnableLogs);
  EXPECT_TRUE(SharedUtils::Signature.empty());

  // Written directly, before any SharedUtils function has run in this process (ctest starts one per
  // test): the process reset still knows the fields.
  SharedUtils::TestAds = true;
  SharedUtils::Platform = Platforms::Amazon;
  // Both fields were moved off their defaults just above, so reading the defaults afterwards
  // proves that the reset reached them.
  testing_support::ResetProcessState();
  EXPECT_FALSE(SharedUtils::TestAds);
  EXPECT_EQ(SharedUtils::Platform, Platforms::Google);
}

TEST_F(SharedUtilsTest, ReplyErrorWords) {
  struct Case {
    const char* reply;
    bool cw;
    bool fglStrict;   // ignore = false
    bool fglLenient;  // ignore = true
  };
  // Matching ignores case, and the lenient mode forgives only the word "failed": "Hash Mismatch"
  // stays an error with ignore set, while "FAILED" does not. The bare "fail" is no error in either
  // library, and an empty reply is not one either.
  const Case cases[] = {
      {"FAILED", true, true, false},
      {"Query failed: no rows", true, true, false},
      {"Hash Mismatch", true, true, true},
      {"Sorry, try later", true, true, true},
      {"INVALID signature", true, true, true},
      {"{\"Data\":[]}", false, false, false},
      {"", false, false, false},
      {"fail", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SharedUtils::HasError_CW(c.reply), c.cw) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_FGL(c.reply, false), c.fglStrict) << c.reply;
    EXPECT_EQ(SharedUtils::HasError_FGL(c.reply, true), c.fglLenient) << c.reply;
  }
}

TEST_F(SharedUtilsTest, ConsentIsGivenOnlyForStoredOne) {
  EXPECT_FALSE(SharedUtils::GDPRConsent());  // never written
  // The order matters: 3 comes after 1, so an answer remembered from the accepted value would show
  // up as a wrong true.
  const std::pair<int, bool> cases[] = {{2, false}, {0, false}, {1, true}, {3, false}};
  for (const auto& [stored, given] : cases) {
    engine::PlayerPrefs::SetInt("ConsentGiven", stored);
    EXPECT_EQ(SharedUtils::GDPRConsent(), given) << stored;
  }
}

TEST_F(SharedUtilsTest, OrientationFollowsTheScreen) {
  using engine::ScreenOrientation;
  // Only the two portrait values map to Portrait. The others, AutoRotation and Unknown included,
  // fall to Landscape.
  const std::pair<ScreenOrientation, Orientation> cases[] = {
      {ScreenOrientation::Portrait, Orientation::Portrait},
      {ScreenOrientation::PortraitUpsideDown, Orientation::Portrait},
      {ScreenOrientation::LandscapeLeft, Orientation::Landscape},
      {ScreenOrientation::LandscapeRight, Orientation::Landscape},
      {ScreenOrientation::AutoRotation, Orientation::Landscape},
      {ScreenOrientation::Unknown, Orientation::Landscape},
  };
  // The orientation is a static of the engine, so it is saved here and put back at the end. The
  // checks in between are EXPECT, which carries on after a failure, so the restoring line is still
  // reached.
  const ScreenOrientation before = engine::Screen::orientation;
  for (const auto& [screen, expected] : cases) {
    engine::Screen::orientation = screen;
    EXPECT_EQ(SharedUtils::GameOrientation(), expected) << engine::ToString(screen);
  }
  SharedUtils::SetGameOrientation(Orientation::Portrait);
  EXPECT_EQ(SharedUtils::GameOrientation(), Orientation::Portrait);
  SharedUtils::SetGameOrientation(Orientation::Landscape);
  EXPECT_EQ(SharedUtils::GameOrientation(), Orientation::Landscape);
  engine::Screen::orientation = before;
}

TEST_F(SharedUtilsTest, StorePageLinkByPlatform) {
  const std::pair<Platforms, std::string> cases[] = {
      {Platforms::Google, "https://play.google.com/store/apps/details?id=com.example.game"},
      {Platforms::Apple, "itms-apps://itunes.apple.com/app/idcom.example.game"},
      {Platforms::Amazon, "https://www.amazon.com/gp/mas/dl/android?p=com.example.game"},
  };
  for (const auto& [platform, link] : cases) {
    SharedUtils::Platform = platform;
    const std::size_t before = engine::Application::openedURLs().size();
    SharedUtils::OpenAppURL("com.example.game");
    // Must stop the test on failure: back() on an empty list is undefined, and an older entry
    // could otherwise be compared in place of this call's link.
    ASSERT_EQ(engine::Application::openedURLs().size(), before + 1);
    EXPECT_EQ(engine::Application::openedURLs().back(), link);
  }
  // A platform outside the three rows above must open nothing, so the count stays as it was.
  SharedUtils::Platform = static_cast<Platforms>(9);
  const std::size_t before = engine::Application::openedURLs().size();
  SharedUtils::OpenAppURL("com.example.game");
  EXPECT_EQ(engine::Application::openedURLs().size(), before);
}

class ProjectMetaTest : public SharedUtilsTest {
 protected:
  void SetUp() override {
    SharedUtilsTest::SetUp();
    // The meta file sits beside the resources folder's parent; give both a home in the temp folder.
    fs::create_directories(dataDir() + "/resources");
    engine::Resources::SetRoot(dataDir() + "/resources");
  }
  // The temporary stream closes at the end of the statement, so the text is on disk when this
  // returns. Opening truncates, so a second call replaces the earlier meta.
  void WriteMeta(const std::string& text) {
    fs::create_directories(dataDir() + "/ProjectSettings");
    std::ofstream(dataDir() + "/ProjectSettings/ProjectMeta.asset") << text;
  }
};

TEST_F(ProjectMetaTest, AbsentFileMeansNotSynced) {
  // The path must come out the same with and without a trailing slash on the root.
  for (const std::string& root : {dataDir() + "/resources", dataDir() + "/resources/"}) {
    engine::Resources::SetRoot(root);
    EXPECT_EQ(SharedUtils::GetSavePath(), dataDir() + "/ProjectSettings/ProjectMeta.asset") << root;
  }
  EXPECT_FALSE(SharedUtils::GetMeta().has_value());
  EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Google", false));
}

TEST_F(ProjectMetaTest, PresenceOfAnEntryIsTheAnswer) {
  // One entry per list: the project list holds Google, the ad list Apple. The interstitial
  // argument of IsSynced picks the list, false for the first and true for the second.
  ProjectMeta meta(12, "1.0.0", {ProjectComplete("Google", "Project", false)}, {AdComplete("Apple", "Icon", true)});
  WriteMeta(engine::json::ToJson(meta, true));

  struct Case {
    SyncTypes type;
    const char* platform;
    bool interstitial;
    bool synced;
  };
  const Case cases[] = {
      {SyncTypes::Project, "Google", false, true},  // its own flag is false: presence counts
      {SyncTypes::Project, "google", false, false}, {SyncTypes::Project, "Apple", false, false},
      {SyncTypes::Project, "Google", true, false},  // the other list
      {SyncTypes::Icon, "Apple", true, true},       {SyncTypes::Icon, "Apple", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SharedUtils::IsSynced(c.type, c.platform, c.interstitial), c.synced)
        << ToString(c.type) << " " << c.platform << " " << c.interstitial;
  }

  // Read on every access, never cached.
  WriteMeta(engine::json::ToJson(ProjectMeta(12, "1.0.1"), true));
  // The new meta carries no entries, so the same question that was answered true above now gives
  // false.
  EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Google", false));
  EXPECT_EQ(SharedUtils::GetMeta()->ProjectVersion, "1.0.1");
}

TEST_F(ProjectMetaTest, UnreadableFileReadsAsNoMeta) {
  // A file that exists but does not parse must behave like an absent one, without an exception
  // reaching the caller.
  WriteMeta("{ not json");
  EXPECT_FALSE(SharedUtils::GetMeta().has_value());
  EXPECT_FALSE(SharedUtils::IsSynced(SyncTypes::Project, "Google", false));
}

}  // namespace

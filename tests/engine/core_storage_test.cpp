// Persistent settings, whole-file writes, the data folder and resource paths on real files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "tests/common/engine_test.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using CoreStorageTest = testing_support::EngineTest;

TEST_F(CoreStorageTest, AnUnreadablePrefsFileIsIgnoredWithAWarningAndRewrittenOnTheNextSet) {
  struct Row {
    const char* name;
    std::string text;
    bool warns;
  };
  const Row rows[] = {
      {"garbage", "not json at all", true},
      {"truncated", "{\"Sound\": 1, \"Mus", true},
      {"empty", "", true},
      {"an array", "[1, 2, 3]", true},
      {"a number", "42", true},
      {"invalid UTF-8", "{\"\xff\xfe\": 1}", true},
      {"values that are no int", "{\"big\": 4294967296, \"neg\": -3000000000, \"f\": 1.5, \"s\": \"x\"}", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RestartEngine();
    Log::ClearCaptured();
    ASSERT_TRUE(Files::WriteAllTextAtomic(PlayerPrefs::FilePath(), row.text));
    for (const char* key : {"Sound", "big", "neg", "f", "s"}) {
      EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
      EXPECT_EQ(PlayerPrefs::GetInt(key, -7), -7) << key;
    }
    EXPECT_EQ(LogHas("PlayerPrefs file is unreadable and was ignored"), row.warns);
    PlayerPrefs::SetInt("Sound", 1);
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
  }
}

TEST_F(CoreStorageTest, AFailedAtomicWriteLeavesThePreviousFileAndNoTemporary) {
  const std::string path = dataDir() + "/save.txt";
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));

  Files::SetWriteFailureForTests(true);
  std::string error;
  EXPECT_FALSE(Files::WriteAllTextAtomic(path, "new", &error));
  EXPECT_FALSE(error.empty());
  Files::SetWriteFailureForTests(false);
  EXPECT_EQ(Files::ReadAllText(path), std::optional<std::string>("old"));

  // A real failure: the rename cannot replace a folder.
  const std::string folder = dataDir() + "/taken";
  fs::create_directories(folder + "/inside");
  error.clear();
  EXPECT_FALSE(Files::WriteAllTextAtomic(folder, "text", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  for (const auto& entry : fs::directory_iterator(dataDir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Sets an environment variable for one scope; a null value unsets it.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvVar() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST_F(CoreStorageTest, TheDataFolderComesFromXdgDataHomeElseTheHomeFolder) {
  const std::string home = dataDir() + "/home";
  const std::string xdg = dataDir() + "/xdg";
  const std::string product = "/LumoraInteractive/" + Application::productName;
  struct Row {
    const char* xdgValue;
    std::string expected;
  };
  const Row rows[] = {{xdg.c_str(), xdg + product},
                      {nullptr, home + "/.local/share" + product},
                      {"", home + "/.local/share" + product}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xdgValue ? row.xdgValue : "(unset)");
    const EnvVar homeVar("HOME", home.c_str());
    const EnvVar xdgVar("XDG_DATA_HOME", row.xdgValue);
    Application::SetPersistentDataPath("");  // as when no --data-dir was given
    EXPECT_EQ(Application::persistentDataPath(), row.expected);
    EXPECT_TRUE(fs::is_directory(row.expected));
  }
  Application::SetPersistentDataPath(dataDir());
}

TEST_F(CoreStorageTest, ResourcePathsNeverLeaveTheResourcesFolder) {
  const std::string root = dataDir() + "/resources";
  fs::create_directories(root + "/Inside");
  ASSERT_TRUE(Files::WriteAllTextAtomic(root + "/Inside/Settings.json", "{\"a\": 1}"));
  ASSERT_TRUE(Files::WriteAllTextAtomic(dataDir() + "/Secret.json", "{\"b\": 2}"));
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadJson("Inside/Settings").status, JsonResource::Status::Ok);
  for (const std::string& path :
       std::vector<std::string>{"../Secret", "Inside/../../Secret", dataDir() + "/Secret", ""}) {
    EXPECT_FALSE(Resources::FindFile(path, {".json"})) << path;
    EXPECT_EQ(Resources::LoadJson(path).status, JsonResource::Status::Missing) << path;
  }
}

}  // namespace

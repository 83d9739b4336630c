// Persistent settings, whole-file writes, the data folder and resource paths on real files.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "tests/common/engine_test.h"
#include "tests/common/pipe_guard.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

using CoreStorageTest = testing_support::EngineTest;

// Each round plants the text after the restart and before the first PlayerPrefs call, so the
// lookups have to deal with that file and not with settings from the round before.
TEST_F(CoreStorageTest, AnUnreadablePrefsFileIsIgnoredWithAWarningAndRewrittenOnTheNextSet) {
  struct Row {
    const char* name;
    std::string text;
    // False only for the last row: that text parses as a JSON object, so there is nothing to warn
    // about, yet none of its values can be read as an int.
    bool warns;
  };
  // In the last row 4294967296 is 2^32 and -3000000000 lies below -2^31, so both miss the range of
  // a 32-bit int; the other two are a fraction and a string.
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
      // No row contains -7, so getting it back proves that the fallback was used.
      EXPECT_EQ(PlayerPrefs::GetInt(key, -7), -7) << key;
    }
    EXPECT_EQ(LogHas("PlayerPrefs file is unreadable and was ignored"), row.warns);
    PlayerPrefs::SetInt("Sound", 1);
    // The second restart makes the value come back from the rewritten file, which shows that the
    // bad text no longer stands in the way.
    RestartEngine();
    EXPECT_EQ(PlayerPrefs::GetInt("Sound"), 1);
  }
}

// A key that is not valid UTF-8 cannot be stored in the settings file: it is refused with an error
// line, and it must not poison the settings written after it.
TEST_F(CoreStorageTest, AKeyThatIsNotUtf8IsRefusedAndLaterSettingsStillPersist) {
  // One key for each way to break UTF-8: bytes that never occur in it, a continuation byte with no
  // lead, an overlong form of '/', an encoded surrogate (U+D800) and a three-byte sequence cut
  // after two.
  const char* badKeys[] = {"\xff\xfe", "Consent\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE2\x82"};
  for (const char* key : badKeys) {
    SCOPED_TRACE(testing::PrintToString(std::string(key)));
    // Cleared for each key, so the error line found below must come from this key and not from an
    // earlier one.
    Log::ClearCaptured();
    EXPECT_NO_THROW(PlayerPrefs::SetInt(key, 3));
    EXPECT_TRUE(LogHas("PlayerPrefs key is not valid UTF-8 and was not stored"));
    EXPECT_FALSE(PlayerPrefs::HasKey(key));
    EXPECT_EQ(PlayerPrefs::GetInt(key, -1), -1);
    EXPECT_NO_THROW(PlayerPrefs::DeleteKey(key));
    EXPECT_NO_THROW(PlayerPrefs::Save());
  }
  PlayerPrefs::SetInt("ConsentGiven", 1);
  PlayerPrefs::SetInt("Caf\xC3\xA9", 5);  // non-ASCII but valid
  RestartEngine();
  // The fallback 2 differs from the stored 1, so a lost setting can't pass for a kept one.
  EXPECT_EQ(PlayerPrefs::GetInt("ConsentGiven", 2), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Caf\xC3\xA9"), 5);
}

// Reading is for regular files only, and never waits: a folder, a pipe or a device gives no text.
TEST_F(CoreStorageTest, ReadingSomethingThatIsNoRegularFileGivesNothingAndNeverBlocks) {
  const std::string folder = dataDir() + "/folder";
  const std::string fifo = dataDir() + "/pipe";
  const std::string file = dataDir() + "/file.txt";
  fs::create_directories(folder);
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here, so a plain blocking open would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  ASSERT_TRUE(Files::WriteAllTextAtomic(file, "text"));

  struct Row {
    std::string path;
    bool readable;
    // Empty for the readable row: find("") gives 0 and never npos, so the check on the error text
    // then passes whatever it holds.
    const char* why;  // part of the error text
  };
  const Row rows[] = {
      {file, true, ""},
      {folder, false, "not a regular file"},
      {fifo, false, "not a regular file"},
      {"/dev/null", false, "not a regular file"},
      {dataDir() + "/missing", false, "No such file"},
  };
  // Mismatches are collected as text inside the callback and checked once the helper has returned,
  // so one failure shows each path with what was read and the error.
  std::vector<std::string> failures;
  const bool onItsOwn = testing_support::RunWithoutWaitingOnPipe(fifo, [&] {
    for (const Row& row : rows) {
      std::string error;
      const auto text = Files::ReadAllText(row.path, &error);
      const auto bytes = Files::ReadAllBytes(row.path);
      // Both readers must agree with the row, but only the text reader is asked for its error.
      if (text.has_value() != row.readable || bytes.has_value() != row.readable ||
          error.find(row.why) == std::string::npos) {
        failures.push_back(row.path + ": " + text.value_or("<none>") + " / " + error);
      }
    }
  });
  EXPECT_TRUE(onItsOwn) << "a read waited on the pipe";
  EXPECT_EQ(failures, std::vector<std::string>{});
  EXPECT_EQ(Files::ReadAllText(file), std::optional<std::string>("text"));
}

TEST_F(CoreStorageTest, MoveNoReplaceNeverOverwrites) {
  const std::string from = dataDir() + "/from";
  const std::string to = dataDir() + "/to";
  struct Row {
    const char* name;
    // The dangling link matters because an existence check that follows links sees nothing at that
    // name, although the name is taken.
    std::function<void()> prepare;  // what stands at `to` beforehand
    bool moves;
  };
  const Row rows[] = {
      {"free name", [] {}, true},
      {"a file there", [&] { ASSERT_TRUE(Files::WriteAllTextAtomic(to, "older")); }, false},
      {"a folder there", [&] { fs::create_directories(to); }, false},
      {"a dangling link there", [&] { fs::create_symlink(dataDir() + "/nowhere", to); }, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::error_code ec;
    fs::remove_all(to, ec);
    // Written anew in each round, since a successful move takes the source away.
    ASSERT_TRUE(Files::WriteAllTextAtomic(from, "bytes"));
    row.prepare();
    std::string error;
    EXPECT_EQ(Files::MoveNoReplace(from, to, &error), row.moves) << error;
    if (row.moves) {
      EXPECT_FALSE(fs::exists(from));
      EXPECT_EQ(Files::ReadAllText(to), std::optional<std::string>("bytes"));
    } else {
      EXPECT_FALSE(error.empty());
      EXPECT_EQ(Files::ReadAllText(from), std::optional<std::string>("bytes"));
      // A file there still reads "older", while a folder or a dangling link gives no text, so this
      // one check fits all three refusals.
      EXPECT_NE(Files::ReadAllText(to), std::optional<std::string>("bytes"));
    }
  }
  std::string error;
  EXPECT_FALSE(Files::MoveNoReplace(dataDir() + "/absent", dataDir() + "/elsewhere", &error));
  EXPECT_FALSE(error.empty());
}

// A process killed between creating its temporary and renaming it leaves the temporary behind; the
// next write of the same file clears them away, but never a temporary another writer still holds,
// another file's temporaries, or names that only look alike.
TEST_F(CoreStorageTest, WritingAFileRemovesItsStaleTemporaries) {
  const std::string target = dataDir() + "/SavedGame.json";
  std::vector<std::string> stale;
  // "%06d" turns 7 into "000007": six characters and the terminator, which fit the eight bytes.
  // With the mixed-case name below that makes 60 leftovers for one write to clear.
  for (int i = 0; i < 59; ++i) {
    char suffix[8];
    std::snprintf(suffix, sizeof suffix, "%06d", i);
    stale.push_back(target + ".tmp-" + suffix);
  }
  stale.push_back(target + ".tmp-aZ09xY");
  // Near misses: a suffix of three or seven characters, something after the six, a dot among the
  // six, and well-formed temporaries that belong to other targets.
  const std::vector<std::string> kept = {
      target + ".tmp-abc",
      target + ".tmp-abcdefg",
      target + ".tmp-ABCDEF.bak",
      target + ".tmp-ab.def",
      dataDir() + "/Other.json.tmp-ABCDEF",
      dataDir() + "/PlayerPrefs.json.tmp-ABCDEF",
  };
  for (const auto& path : stale) std::ofstream(path) << "{ half";
  for (const auto& path : kept) std::ofstream(path) << "keep";
  fs::create_directories(target + ".tmp-DIR000");  // a folder is no temporary of ours

  // A writer that is still at work holds a lock on its temporary.
  const std::string live = target + ".tmp-LIVE00";
  // An flock belongs to the open file description, so it conflicts with a lock tried through
  // another open even within this process. The descriptor must therefore stay open across the next
  // write; closing it releases the lock.
  const int liveFd = ::open(live.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
  ASSERT_GE(liveFd, 0);
  ASSERT_EQ(::flock(liveFd, LOCK_EX | LOCK_NB), 0);

  ASSERT_TRUE(Files::WriteAllTextAtomic(target, "{}"));
  for (const auto& path : stale) EXPECT_FALSE(fs::exists(path)) << path;
  for (const auto& path : kept) EXPECT_TRUE(fs::exists(path)) << path;
  EXPECT_TRUE(fs::is_directory(target + ".tmp-DIR000"));
  EXPECT_TRUE(fs::exists(live));
  ::close(liveFd);
  EXPECT_EQ(Files::ReadAllText(target), std::optional<std::string>("{}"));

  // Once its writer is gone, the next write clears it too.
  ASSERT_TRUE(Files::WriteAllTextAtomic(target, "{ }"));
  EXPECT_FALSE(fs::exists(live));
}

TEST_F(CoreStorageTest, AFailedAtomicWriteLeavesThePreviousFileAndNoTemporary) {
  const std::string path = dataDir() + "/save.txt";
  ASSERT_TRUE(Files::WriteAllTextAtomic(path, "old"));

  // Switched off again before the second half, so the failure there can come only from the folder
  // in the way.
  Files::SetWriteFailureForTests(true);
  std::string error;
  EXPECT_FALSE(Files::WriteAllTextAtomic(path, "new", &error));
  EXPECT_FALSE(error.empty());
  Files::SetWriteFailureForTests(false);
  EXPECT_EQ(Files::ReadAllText(path), std::optional<std::string>("old"));

  // A real failure: the rename cannot replace a folder.
  const std::string folder = dataDir() + "/taken";
  // The inner folder lets the test see that the failed write left the contents in place too.
  fs::create_directories(folder + "/inside");
  error.clear();
  EXPECT_FALSE(Files::WriteAllTextAtomic(folder, "text", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(fs::is_directory(folder + "/inside"));
  // Runs after both failures and so covers the leftovers of either; temporaries stand next to
  // their target, which makes the top level enough.
  for (const auto& entry : fs::directory_iterator(dataDir())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
  }
}

// Sets an environment variable for one scope; a null value unsets it.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    // Copied at once, because the setenv below may invalidate the pointer from getenv. A variable
    // that was unset leaves old_ without a value, which the destructor tells apart from an empty
    // string.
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
  // A copy would restore the variable a second time, possibly after a later change.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the callers here pass literals.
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
  // An empty XDG_DATA_HOME counts as unset, so the last two rows expect the same folder.
  const Row rows[] = {{xdg.c_str(), xdg + product},
                      {nullptr, home + "/.local/share" + product},
                      {"", home + "/.local/share" + product}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.xdgValue ? row.xdgValue : "(unset)");
    // HOME is set even when XDG_DATA_HOME should win, so a wrong choice shows up as the other
    // path. Both variables go back to their old values at the end of each round.
    const EnvVar homeVar("HOME", home.c_str());
    const EnvVar xdgVar("XDG_DATA_HOME", row.xdgValue);
    // Must come after both variables are set, since the path asked for next is worked out from
    // them.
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
  // This file really exists just outside the root, so Missing below means that the path was not
  // followed, not that there was nothing to find.
  ASSERT_TRUE(Files::WriteAllTextAtomic(dataDir() + "/Secret.json", "{\"b\": 2}"));
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadJson("Inside/Settings").status, JsonResource::Status::Ok);
  // The second path goes down one folder and up two, which ends at the same outside file as the
  // first; the third names it absolutely.
  for (const std::string& path :
       std::vector<std::string>{"../Secret", "Inside/../../Secret", dataDir() + "/Secret", ""}) {
    EXPECT_FALSE(Resources::FindFile(path, {".json"})) << path;
    EXPECT_EQ(Resources::LoadJson(path).status, JsonResource::Status::Missing) << path;
  }
}

TEST_F(CoreStorageTest, ADeeplyNestedResourceIsMalformedNotACrash) {
  const std::string root = dataDir() + "/resources";
  // The brackets balance and the text is valid JSON, so only the depth of 100000 can make it
  // Malformed. A parser that recurses once per level without a limit could run out of stack here.
  const std::string deep = "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"k0\": 1}";
  ASSERT_TRUE(Files::WriteAllTextAtomic(root + "/Deep.json", deep));
  Resources::SetRoot(root);
  EXPECT_EQ(Resources::LoadJson("Deep").status, JsonResource::Status::Malformed);
}

}  // namespace

#include "framework/save_system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "engine/log.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"
#include "tests/common/pipe_guard.h"
#include "tests/framework/session_fixture.h"

namespace {
using namespace LumoraInteractive::Forgeline;
using session_testing::SessionTest;

constexpr const char* kTampered = "Save file modification detected, Resetting your progress !";

// The hash copy of a record with four levels, 250 coins, player 2 and two players. Its digest was
// computed with sha256sum on exactly this text, not by the code under test.
constexpr const char* kGoldenHashCopy = R"({
    "MusicVolume": 1.0,
    "SFXVolume": 1.0,
    "Level": 4,
    "Coins": 250,
    "PlayerId": 2,
    "CanFly": false,
    "PlayersData": [
        {
            "isUnlocked": true
        },
        {
            "isUnlocked": false
        }
    ],
    "LumoraAdsCounter": 3,
    "LumoraAdsConditionalCounter": 1,
    "hashOfSaveData": ""
})";
constexpr const char* kGoldenDigest = "9c07a0627356d48d4ddf65c4eb3f057fa7e91d32e194e1694e5b16ef361d1d20";

// The same record as the file holds it: its own volumes and flight flag, which the digest leaves out.
constexpr const char* kGoldenFile = R"({
    "MusicVolume": 0.7,
    "SFXVolume": 0.5,
    "Level": 4,
    "Coins": 250,
    "PlayerId": 2,
    "CanFly": true,
    "PlayersData": [
        {
            "isUnlocked": true
        },
        {
            "isUnlocked": false
        }
    ],
    "LumoraAdsCounter": 3,
    "LumoraAdsConditionalCounter": 1,
    "hashOfSaveData": "9c07a0627356d48d4ddf65c4eb3f057fa7e91d32e194e1694e5b16ef361d1d20"
})";

// Defaults: sha256sum of the default hash copy's text.
constexpr const char* kDefaultDigest = "26c8bf187b9c6ea2de917a2767fc964777f96ae8426f20f10a82757a26d8d6cd";
constexpr const char* kDefaultFile = R"({
    "MusicVolume": 1.0,
    "SFXVolume": 1.0,
    "Level": 1,
    "Coins": 0,
    "PlayerId": 1,
    "CanFly": false,
    "PlayersData": [],
    "LumoraAdsCounter": 0,
    "LumoraAdsConditionalCounter": 0,
    "hashOfSaveData": "26c8bf187b9c6ea2de917a2767fc964777f96ae8426f20f10a82757a26d8d6cd"
})";

class SaveSystemTest : public SessionTest {
 protected:
  static SaveData GoldenRecord() {
    SaveData s(2, 4, 250, {PlayerData(true), PlayerData(false)}, 3, 1);
    s.MusicVolume = 0.7f;
    s.SFXVolume = 0.5f;
    s.CanFly = true;
    return s;
  }
  // A fresh start of the game: empty record, then the session's first load.
  static void LoadFresh() {
    SaveData::Instance = std::make_unique<SaveData>();
    FGL_SaveSystem::LoadProgress();
  }
  static void ExpectDefaults(const SaveData& s) {
    EXPECT_EQ(s.Level, 1);
    EXPECT_EQ(s.Coins, 0);
    EXPECT_EQ(s.PlayerId, 1);
    EXPECT_FLOAT_EQ(s.MusicVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.SFXVolume, 1.0f);
    EXPECT_FALSE(s.CanFly);
    EXPECT_TRUE(s.PlayersData.empty());
    EXPECT_EQ(s.LumoraAdsCounter, 0);
    EXPECT_EQ(s.LumoraAdsConditionalCounter, 0);
  }
};

TEST_F(SaveSystemTest, DigestOfTheHashCopyMatchesTheOutsideTool) {
  EXPECT_EQ(FGL_SaveSystem::HashGenerator(kGoldenHashCopy), kGoldenDigest);
  SaveData::Instance = std::make_unique<SaveData>(GoldenRecord());
  EXPECT_EQ(FGL_SaveSystem::SaveObjectJSON(), kGoldenHashCopy);
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());
  EXPECT_EQ(ReadSave(), kGoldenFile);
}

TEST_F(SaveSystemTest, FirstStartWritesTheDefaultFile) {
  LoadFresh();
  EXPECT_EQ(SavePath(), dataDir() + "/SavedGame.json");
  EXPECT_EQ(ReadSave(), kDefaultFile);
  EXPECT_EQ(SaveData::Instance->hashOfSaveData, kDefaultDigest);
}

TEST_F(SaveSystemTest, SavedValuesComeBackUnchanged) {
  WriteSave(kGoldenFile);
  LoadFresh();
  const SaveData& s = *SaveData::Instance;
  EXPECT_FLOAT_EQ(s.MusicVolume, 0.7f);
  EXPECT_FLOAT_EQ(s.SFXVolume, 0.5f);
  EXPECT_EQ(s.Level, 4);
  EXPECT_EQ(s.Coins, 250);
  EXPECT_EQ(s.PlayerId, 2);
  EXPECT_TRUE(s.CanFly);
  ASSERT_EQ(s.PlayersData.size(), 2u);
  EXPECT_TRUE(s.PlayersData[0].isUnlocked);
  EXPECT_FALSE(s.PlayersData[1].isUnlocked);
  EXPECT_EQ(s.LumoraAdsCounter, 3);
  EXPECT_EQ(s.LumoraAdsConditionalCounter, 1);
  EXPECT_EQ(LogCount(kTampered), 0u);

  // And a save of what was loaded gives the same bytes again.
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());
  EXPECT_EQ(ReadSave(), kGoldenFile);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST_F(SaveSystemTest, EditsOutsideTheDigestAreAccepted) {
  const std::pair<const char*, const char*> edits[] = {
      {"\"MusicVolume\": 0.7", "\"MusicVolume\": 0.2"},
      {"\"SFXVolume\": 0.5", "\"SFXVolume\": 0.0"},
      {"\"CanFly\": true", "\"CanFly\": false"},
  };
  for (const auto& [from, to] : edits) {
    SCOPED_TRACE(to);
    WriteSave(Replace(kGoldenFile, from, to));
    LoadFresh();
    EXPECT_EQ(SaveData::Instance->Coins, 250);
    EXPECT_EQ(LogCount(kTampered), 0u);
  }
}

TEST_F(SaveSystemTest, EditsToProgressResetEverything) {
  const std::pair<const char*, const char*> edits[] = {
      {"\"Coins\": 250", "\"Coins\": 99999"},
      {"\"Level\": 4", "\"Level\": 10"},
      {"\"isUnlocked\": false", "\"isUnlocked\": true"},
      {"\"LumoraAdsCounter\": 3", "\"LumoraAdsCounter\": 0"},
      {"9c07a0627356d48d", "9C07A0627356D48D"},  // the comparison is case-sensitive
      // No digest at all: the loaded record keeps an empty one, which no record ever hashes to.
      {",\n    \"hashOfSaveData\": \"9c07a0627356d48d4ddf65c4eb3f057fa7e91d32e194e1694e5b16ef361d1d20\"", ""},
  };
  for (const auto& [from, to] : edits) {
    SCOPED_TRACE(from);
    engine::Log::ClearCaptured();
    WriteSave(Replace(kGoldenFile, from, to));
    LoadFresh();
    ExpectDefaults(*SaveData::Instance);
    EXPECT_EQ(ReadSave(), kDefaultFile);
    EXPECT_EQ(WarningCount(kTampered), 1u);
    EXPECT_FALSE(engine::Files::Exists(SavePath() + ".corrupt"));
  }
}

TEST_F(SaveSystemTest, UnreadableFileIsMovedAsideThenReset) {
  const char* cases[] = {
      "{\n    \"Level\": 4,\n    \"Coins\": 2",  // cut short mid-write
      "not json at all",
      "",
      "{ \"Coins\": \"lots\", \"Level\": 4 }",  // wrong type
      "{ \"PlayersData\": [ { \"isUnlocked\": 1 } ] }",
      "{ \"Level\": 3000000000 }",  // does not fit a 32-bit level
      "[1, 2, 3]",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    engine::Log::ClearCaptured();
    engine::Files::Delete(SavePath() + ".corrupt");
    WriteSave(text);
    LoadFresh();
    ExpectDefaults(*SaveData::Instance);
    EXPECT_EQ(ReadSave(), kDefaultFile);
    EXPECT_EQ(engine::Files::ReadAllText(SavePath() + ".corrupt").value_or("<missing>"), text);
    EXPECT_EQ(WarningCount(kTampered), 1u);
  }
}

std::string CorruptCopy(const std::string& savePath, int index) {
  return savePath + ".corrupt" + (index == 0 ? "" : "." + std::to_string(index));
}

// Every unreadable file is kept: the first free name of .corrupt, .corrupt.1 … .corrupt.9, oldest
// first; past ten copies the oldest goes, with a log line, and the rest move up one place.
TEST_F(SaveSystemTest, EveryUnreadableFileIsKeptUpToTenCopies) {
  for (int i = 0; i < 13; ++i) {
    SCOPED_TRACE(i);
    WriteSave("broken " + std::to_string(i));
    LoadFresh();
    ExpectDefaults(*SaveData::Instance);
    EXPECT_EQ(ReadSave(), kDefaultFile);
  }
  // Copies 0, 1 and 2 were dropped in turn; 3 … 12 remain in order.
  for (int slot = 0; slot < 10; ++slot) {
    EXPECT_EQ(engine::Files::ReadAllText(CorruptCopy(SavePath(), slot)).value_or("<missing>"),
              "broken " + std::to_string(slot + 3))
        << slot;
  }
  EXPECT_FALSE(engine::Files::Exists(CorruptCopy(SavePath(), 10)));
  std::size_t dropped = 0;
  for (const engine::LogLine& line : engine::Log::Captured()) {
    dropped += line.text == "Oldest copy of an unreadable save file dropped: " + CorruptCopy(SavePath(), 0) ? 1 : 0;
  }
  EXPECT_EQ(dropped, 3u);
}

TEST_F(SaveSystemTest, ACopyNeverReplacesWhatStandsInItsPlace) {
  struct Row {
    const char* name;
    std::function<void()> prepare;
    int slot;  // where the new copy goes
  };
  const std::string path = SavePath();
  const Row rows[] = {
      {"a folder at the first name", [&] { std::filesystem::create_directories(CorruptCopy(path, 0)); }, 1},
      {"a dangling link at the first name",
       [&] { std::filesystem::create_symlink(dataDir() + "/nowhere", CorruptCopy(path, 0)); }, 1},
      {"copies with a gap go after the newest",
       [&] {
         ASSERT_TRUE(engine::Files::WriteAllTextAtomic(CorruptCopy(path, 0), "old 0"));
         ASSERT_TRUE(engine::Files::WriteAllTextAtomic(CorruptCopy(path, 4), "old 4"));
       },
       5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (int slot = 0; slot < 10; ++slot) std::filesystem::remove_all(CorruptCopy(path, slot));
    row.prepare();
    WriteSave("unreadable");
    LoadFresh();
    EXPECT_EQ(engine::Files::ReadAllText(CorruptCopy(path, row.slot)).value_or("<missing>"), "unreadable");
    EXPECT_EQ(ReadSave(), kDefaultFile);
  }
  EXPECT_EQ(engine::Files::ReadAllText(CorruptCopy(path, 0)), std::optional<std::string>("old 0"));
  EXPECT_EQ(engine::Files::ReadAllText(CorruptCopy(path, 4)), std::optional<std::string>("old 4"));
}

// When the unreadable bytes cannot be kept aside, they stay where they are: the game runs on the
// defaults in memory and no save writes over them in this session.
TEST_F(SaveSystemTest, BytesThatCannotBeKeptAsideAreNeverOverwritten) {
  for (int slot = 0; slot < 10; ++slot) {
    std::filesystem::create_directories(CorruptCopy(SavePath(), slot) + "/inside");
  }
  WriteSave("{ \"Coins\": 250, \"Level\": ");
  LoadFresh();
  ExpectDefaults(*SaveData::Instance);
  EXPECT_EQ(ReadSave(), "{ \"Coins\": 250, \"Level\": ");
  EXPECT_TRUE(LogHas("Unreadable save file could not be moved aside"));
  EXPECT_EQ(WarningCount(kTampered), 0u);

  SaveData::Instance->Coins = 10;
  EXPECT_FALSE(FGL_SaveSystem::SaveProgress());
  EXPECT_EQ(ReadSave(), "{ \"Coins\": 250, \"Level\": ");
  EXPECT_TRUE(LogHas("Game save file not written"));
  for (int slot = 0; slot < 10; ++slot) {
    EXPECT_TRUE(std::filesystem::is_directory(CorruptCopy(SavePath(), slot) + "/inside"));
  }

  // Once there is room again, the next start keeps the bytes and goes on as usual.
  std::filesystem::remove_all(CorruptCopy(SavePath(), 0));
  LoadFresh();
  EXPECT_EQ(ReadSave(), kDefaultFile);
  EXPECT_TRUE(FGL_SaveSystem::SaveProgress());
  bool kept = false;
  for (int slot = 0; slot < 10; ++slot) {
    kept |= engine::Files::ReadAllText(CorruptCopy(SavePath(), slot)) == "{ \"Coins\": 250, \"Level\": ";
  }
  EXPECT_TRUE(kept);
}

// A file that cannot be read says nothing about tampering: the game runs on the defaults in memory
// and leaves it exactly as it is, without waiting on it.
TEST_F(SaveSystemTest, AFileThatCannotBeReadIsLeftAloneAndNotCalledTampered) {
  struct Row {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Row rows[] = {
      {"a folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); }},
      {"a named pipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    engine::Log::ClearCaptured();
    std::filesystem::remove_all(SavePath());
    row.make(SavePath());
    const auto type = std::filesystem::symlink_status(SavePath()).type();
    EXPECT_TRUE(testing_support::RunWithoutWaitingOnPipe(SavePath(), [] { LoadFresh(); }));
    ExpectDefaults(*SaveData::Instance);
    EXPECT_EQ(WarningCount(kTampered), 0u);
    EXPECT_TRUE(LogHas("Game save file could not be read")) << row.name;
    EXPECT_FALSE(FGL_SaveSystem::SaveProgress());
    EXPECT_EQ(std::filesystem::symlink_status(SavePath()).type(), type);
    EXPECT_FALSE(engine::Files::Exists(CorruptCopy(SavePath(), 0)));
  }
}

// Permission denied, as for a player whose file belongs to another account. The load runs in a child
// process without root's rights to read every file.
TEST_F(SaveSystemTest, AFileWithoutReadPermissionIsLeftAloneAndNotCalledTampered) {
  WriteSave(kGoldenFile);
  ASSERT_EQ(::chmod(SavePath().c_str(), 0200), 0);
  ASSERT_EQ(::chmod(dataDir().c_str(), 0777), 0);  // the folder itself stays open to the child

  int results[2];
  ASSERT_EQ(::pipe(results), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(results[0]);
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) _exit(3);
    LoadFresh();
    std::string report;
    report += SaveData::Instance->Coins == 0 && SaveData::Instance->Level == 1 ? "defaults;" : "progress;";
    report += WarningCount(kTampered) == 0 ? "" : "tampered;";
    report += LogHas("Game save file could not be read") ? "error;" : "";
    report += FGL_SaveSystem::SaveProgress() ? "saved;" : "";
    (void)!::write(results[1], report.data(), report.size());
    _exit(0);
  }
  ::close(results[1]);
  std::string report;
  char buffer[256];
  for (ssize_t n; (n = ::read(results[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
  ::close(results[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(report, "defaults;error;");

  ASSERT_EQ(::chmod(SavePath().c_str(), 0644), 0);
  EXPECT_EQ(ReadSave(), kGoldenFile);
  EXPECT_FALSE(engine::Files::Exists(CorruptCopy(SavePath(), 0)));
}

// The volumes and CanFly never touch the digest, so a bad value there costs that value only.
TEST_F(SaveSystemTest, AWronglyTypedFieldOutsideTheDigestTakesItsDefault) {
  struct Row {
    const char* from;
    const char* to;
    const char* field;
  };
  const Row rows[] = {
      {"\"MusicVolume\": 0.7", "\"MusicVolume\": \"loud\"", "MusicVolume"},
      {"\"MusicVolume\": 0.7", "\"MusicVolume\": 1e39", "MusicVolume"},
      {"\"SFXVolume\": 0.5", "\"SFXVolume\": [0.5]", "SFXVolume"},
      {"\"CanFly\": true", "\"CanFly\": 1", "CanFly"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.to);
    engine::Log::ClearCaptured();
    WriteSave(Replace(kGoldenFile, row.from, row.to));
    LoadFresh();
    const SaveData& s = *SaveData::Instance;
    const std::string field = row.field;
    EXPECT_FLOAT_EQ(s.MusicVolume, field == "MusicVolume" ? 1.0f : 0.7f);
    EXPECT_FLOAT_EQ(s.SFXVolume, field == "SFXVolume" ? 1.0f : 0.5f);
    EXPECT_EQ(s.CanFly, field != "CanFly");
    EXPECT_EQ(s.Level, 4);
    EXPECT_EQ(s.Coins, 250);
    EXPECT_EQ(s.PlayerId, 2);
    EXPECT_EQ(s.PlayersData.size(), 2u);
    EXPECT_EQ(WarningCount(kTampered), 0u);
    EXPECT_TRUE(LogHas("Save file field " + field + " has a value of the wrong type and takes its default"));
    EXPECT_FALSE(engine::Files::Exists(CorruptCopy(SavePath(), 0)));
  }
  // A wrong type inside the digest still makes the file unreadable.
  WriteSave(Replace(kGoldenFile, "\"Coins\": 250", "\"Coins\": \"250\""));
  LoadFresh();
  ExpectDefaults(*SaveData::Instance);
  EXPECT_TRUE(engine::Files::Exists(CorruptCopy(SavePath(), 0)));
}

// A save file of a hundred thousand nested arrays is malformed, not a crash at every start.
TEST_F(SaveSystemTest, ADeeplyNestedFileIsMovedAsideInsteadOfCrashing) {
  const std::string deep = "{\"deep\": " + std::string(100000, '[') + std::string(100000, ']') + ", \"k0\": 1}";
  WriteSave(deep);
  LoadFresh();
  ExpectDefaults(*SaveData::Instance);
  EXPECT_EQ(ReadSave(), kDefaultFile);
  EXPECT_EQ(engine::Files::ReadAllText(CorruptCopy(SavePath(), 0)), std::optional<std::string>(deep));
}

std::vector<std::string> Temporaries(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("SavedGame.json.tmp-")) found.push_back(name);
  }
  return found;
}

// A process killed at any point of a save leaves a whole, valid file, and the temporaries of the
// saves it never finished go with the next save.
TEST_F(SaveSystemTest, SavesKilledMidwayLeaveAValidFileAndTheNextSaveClearsTheirTemporaries) {
  SaveData::Instance = std::make_unique<SaveData>(GoldenRecord());
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());
  std::size_t leftBehind = 0;
  for (int round = 0; round < 30; ++round) {
    int beats[2];
    ASSERT_EQ(::pipe(beats), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(beats[0]);
      for (int i = 0;; ++i) {
        SaveData::Instance->Coins = i;
        FGL_SaveSystem::SaveProgress();
        if (::write(beats[1], "s", 1) != 1) _exit(1);
      }
    }
    ::close(beats[1]);
    char beat = 0;
    for (int saves = 0; saves < 1 + round % 3; ++saves) ASSERT_EQ(::read(beats[0], &beat, 1), 1);
    ::kill(child, SIGKILL);  // somewhere in the next save
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(beats[0]);
    leftBehind = std::max(leftBehind, Temporaries(dataDir()).size());
  }
  RecordProperty("temporaries_left_by_kills", static_cast<int>(leftBehind));

  LoadFresh();
  EXPECT_EQ(LogCount(kTampered), 0u);
  EXPECT_FALSE(engine::Files::Exists(CorruptCopy(SavePath(), 0)));
  EXPECT_EQ(SaveData::Instance->Level, 4);
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());
  EXPECT_EQ(Temporaries(dataDir()), std::vector<std::string>{});
}

TEST_F(SaveSystemTest, FailedWriteKeepsThePreviousFile) {
  SaveData::Instance = std::make_unique<SaveData>(GoldenRecord());
  ASSERT_TRUE(FGL_SaveSystem::SaveProgress());

  engine::Files::SetWriteFailureForTests(true);
  SaveData::Instance->Coins = 1;
  EXPECT_FALSE(FGL_SaveSystem::SaveProgress());
  engine::Files::SetWriteFailureForTests(false);

  EXPECT_EQ(ReadSave(), kGoldenFile);
  bool loggedError = false;
  for (const engine::LogLine& line : engine::Log::Captured()) {
    loggedError |=
        line.level == engine::LogLevel::Error && line.text.rfind("Game save file could not be written", 0) == 0;
  }
  EXPECT_TRUE(loggedError);

  // The next start still finds intact progress.
  LoadFresh();
  EXPECT_EQ(SaveData::Instance->Coins, 250);
  EXPECT_EQ(LogCount(kTampered), 0u);
}

TEST_F(SaveSystemTest, LoadMessagesGoThroughTheFrameworkLog) {
  FGLSettings settings;
  settings.EnableLogs = true;
  FGLSettings::SetInstanceForTests(settings);
  FGLSettings::OverrideSharedData();

  engine::Files::SetWriteFailureForTests(true);
  LoadFresh();
  // Nothing was created, so nothing claims it was.
  EXPECT_EQ(LogCount("Forgeline: Game save file successfully created at: " + SavePath()), 0u);
  engine::Files::SetWriteFailureForTests(false);

  LoadFresh();
  EXPECT_EQ(LogCount("Forgeline: Game save file successfully created at: " + SavePath()), 1u);
  LoadFresh();
  EXPECT_EQ(LogCount("Forgeline: Game save file successfully loaded from: " + SavePath()), 1u);
}

TEST_F(SaveSystemTest, DeleteRemovesOnlyTheFile) {
  LoadFresh();
  SaveData::Instance->Coins = 40;
  FGL_SaveSystem::DeleteProgress();
  EXPECT_FALSE(engine::Files::Exists(SavePath()));
  EXPECT_EQ(SaveData::Instance->Coins, 40);
  FGL_SaveSystem::DeleteProgress();  // nothing there: still fine
}

// The signature is the project's credential: the session's start-up and save paths, with every log
// on, never print it or write it anywhere.
TEST_F(SaveSystemTest, SignatureNeverReachesLogsOrFiles) {
  FGLSettings settings = FGLSettings::Instance();
  settings.UserSignature = "credential-" + std::string(30, 'z');
  settings.EnableLogs = true;
  FGLSettings::SetInstanceForTests(settings);

  GameManager::Instance().InitializeGame();
  WriteSave(Replace(kGoldenFile, "\"Coins\": 250", "\"Coins\": 1"));
  LoadFresh();
  WriteSave("broken");
  LoadFresh();
  EXPECT_EQ(LumoraInteractive::Shared::SharedUtils::Signature, settings.UserSignature);
  ASSERT_FALSE(engine::Log::Captured().empty());
  EXPECT_FALSE(LogHas(settings.UserSignature));
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dataDir())) {
    if (!entry.is_regular_file()) continue;
    const std::string text = engine::Files::ReadAllText(entry.path().string()).value_or("");
    EXPECT_EQ(text.find(settings.UserSignature), std::string::npos) << entry.path();
  }
}

}  // namespace

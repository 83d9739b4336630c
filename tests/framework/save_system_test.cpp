#include "framework/save_system.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files.h"
#include "engine/log.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"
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

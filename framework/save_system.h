#pragma once
// FGL_SaveSystem: loading, saving, deleting and digesting the save file "SavedGame.json" in the
// persistent data folder.
//
// The digest is SHA-256 over the pretty JSON of the hash copy (SaveData::SaveObjectCreator), written
// as 64 lowercase hex characters. On load a digest that does not match means the file was edited or
// damaged: progress goes back to the defaults, the file is rewritten and a warning is logged.
//
// Writes replace the file atomically (temporary file, flush, rename): a crash or a full disk mid-write
// never leaves a half-written file that the next start would read as tampered. A failed write logs an
// error and leaves the previous file as it was. A file that is not JSON, or whose values have the
// wrong types, is moved aside as "SavedGame.json.corrupt" before the reset, so nothing is lost
// without a trace.

#include <string>
#include <string_view>

#include "framework/save_data.h"

namespace LumoraInteractive::Forgeline {

class FGL_SaveSystem {
 public:
  static constexpr const char* FileName = "SavedGame.json";
  static constexpr const char* CorruptSuffix = ".corrupt";

  // Writes SaveData::Instance with a fresh digest. False (and an error logged) when the write failed
  // or there is no record.
  static bool SaveProgress();
  // Reads the file into SaveData::Instance (made with defaults if empty) and verifies it; with no file
  // it writes the current record.
  static void LoadProgress();
  static void DeleteProgress();

  [[nodiscard]] static std::string HashGenerator(std::string_view saveContent);
  [[nodiscard]] static std::string SaveObjectJSON();
  [[nodiscard]] static std::string GetSavePath();
};

}  // namespace LumoraInteractive::Forgeline

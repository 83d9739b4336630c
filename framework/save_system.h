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
// error and leaves the previous file as it was.
//
// A file that is not JSON (nested deeper than 256 levels counts as not JSON), or whose progress
// values have the wrong types, is moved aside before the reset, so nothing is lost without a trace:
// to "SavedGame.json.corrupt", then ".corrupt.1" … ".corrupt.9", never replacing what has the name;
// with all ten taken the oldest copy is dropped (with a warning) and the rest move down one name. A
// wrongly typed volume or CanFly, which the digest leaves out, takes its default with a warning and
// the rest of the file is read as usual.
//
// A file that cannot be read (no permission, a folder, a named pipe: only regular files are opened,
// never waiting) is no sign of tampering, and an unreadable file that cannot be moved aside must not
// be lost: in both cases the game runs on the defaults in memory with an error line, and the file is
// left as it is - no save of the session writes over it, until DeleteProgress or the next load.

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

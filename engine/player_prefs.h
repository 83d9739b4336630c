#pragma once
// Persisted integer settings by key, kept as a JSON object in "PlayerPrefs.json" in the persistent
// data folder. SetInt and DeleteKey write through at once (temporary file, flush, rename): nothing in
// the game calls Save, and a consent answer must survive a killed process. A key that is not valid
// UTF-8 is refused with an error line (the file could not hold it); nothing here throws.

#include <string>

namespace engine {

class PlayerPrefs {
 public:
  [[nodiscard]] static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  [[nodiscard]] static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
  [[nodiscard]] static std::string FilePath();
};

}  // namespace engine

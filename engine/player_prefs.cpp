/*
 * Serves integer settings from an in-memory map that mirrors one JSON file. Lookups and changes
 * alike start from Loaded, which reads the file on first use and again whenever its path differs,
 * so callers need no set-up step. A change edits the map first and then has Persist rewrite the
 * whole file from it. If that write fails, the error is logged and the new value still holds in
 * memory.
 */
#include "engine/player_prefs.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/process_wide.h"

namespace engine {
namespace {

struct PrefsState {
  std::string loadedFrom;  // the file the cache belongs to; a changed data folder reloads
  std::map<std::string, int> values;
};

PrefsState& State() {
  static ProcessWide<PrefsState> state("engine.PlayerPrefs");
  return *state;
}

PrefsState& Loaded() {
  PrefsState& s = State();
  const std::string path = PlayerPrefs::FilePath();
  if (s.loadedFrom == path) return s;
  // Recorded before the read, so a missing or unreadable file leaves an empty map that later calls
  // reuse instead of trying the disk again. Persist also writes to this path.
  s.loadedFrom = path;
  s.values.clear();
  const auto text = Files::ReadAllText(path);
  if (!text) return s;
  nlohmann::ordered_json json;
  if (!json::Parse(*text, json).ok() || !json.is_object()) {
    Log::Warning("PlayerPrefs file is unreadable and was ignored: " + path);
    return s;
  }
  for (auto it = json.begin(); it != json.end(); ++it) {
    // Only whole numbers that fit an int are settings; anything else was not written by SetInt.
    const auto& v = it.value();
    // Unsigned must be tested first, because is_number_integer is true for unsigned values too.
    // The parser stores 7 as unsigned and -7 as signed; 3000000000 exceeds the int maximum of
    // 2147483647 and is skipped rather than wrapped.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) s.values[it.key()] = static_cast<int>(u);
    } else if (v.is_number_integer()) {
      const auto i = v.get<std::int64_t>();
      if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) {
        s.values[it.key()] = static_cast<int>(i);
      }
    }
  }
  return s;
}

void Persist(const PrefsState& s) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : s.values) json[key] = value;
  std::string error;
  if (!Files::WriteAllTextAtomic(s.loadedFrom, json::Dump(json, /*pretty=*/true), &error)) {
    Log::Error("PlayerPrefs could not be written to " + s.loadedFrom + ": " + error);
  }
}

}  // namespace

std::string PlayerPrefs::FilePath() { return Application::persistentDataPath() + "/PlayerPrefs.json"; }

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  const PrefsState& s = Loaded();
  auto it = s.values.find(key);
  return it == s.values.end() ? defaultValue : it->second;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
  // The file is JSON, whose keys are UTF-8: any other key could never be read back.
  if (!json::IsValidUtf8(key)) {
    Log::Error("PlayerPrefs key is not valid UTF-8 and was not stored: " + json::ToValidUtf8(key));
    return;
  }
  PrefsState& s = Loaded();
  s.values[key] = value;
  Persist(s);
}

bool PlayerPrefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void PlayerPrefs::DeleteKey(const std::string& key) {
  PrefsState& s = Loaded();
  // Erasing an absent key changes nothing, so the file is left alone.
  if (s.values.erase(key) > 0) Persist(s);
}

void PlayerPrefs::DeleteAll() {
  PrefsState& s = Loaded();
  s.values.clear();
  Persist(s);
}

void PlayerPrefs::Save() { Persist(Loaded()); }

}  // namespace engine

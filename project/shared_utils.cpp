/*
 * Holds the settings the libraries share as static fields, together with the helpers that read
 * them: prefixed logging, error detection in server replies, store links, screen orientation and
 * the project meta file. The fields start at fixed defaults, and ResetForTests() puts those back
 * through the reset registry. Log output depends on EnableLogs and store links on Platform.
 * IsSynced() goes through GetMeta(), which reads the file anew on each call, so an edit on disk
 * shows up at the next query.
 */
#include "project/shared_utils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/json/json_record.h"
#include "engine/log.h"
#include "engine/player_prefs.h"
#include "engine/process_wide.h"

namespace LumoraInteractive::Shared {

// These starting values are repeated in ResetForTests(); change both together, or a reset will
// leave a state that differs from a fresh start.
std::int32_t SharedUtils::ProjectID = -1;
std::string SharedUtils::Signature;
bool SharedUtils::EnableLogs = false;
bool SharedUtils::TestAds = false;
Brands SharedUtils::Brand = Brands::Tidewater;
Platforms SharedUtils::Platform = Platforms::Google;
ProjectCategory SharedUtils::Category = ProjectCategory::Action;

namespace {

// Registered at start-up rather than on first use: tests write these fields directly.
[[maybe_unused]] const bool g_resetRegistered = (SharedUtils::EnsureResetRegistered(), true);

constexpr std::string_view kCoinwellPrefix = "Coinwell: ";
constexpr std::string_view kForgelinePrefix = "Forgeline: ";

// All six Show functions end here, so warnings and errors are also written at Info level, and
// nothing is written while EnableLogs is false.
void WriteLine(std::string_view prefix, std::string_view message) {
  SharedUtils::EnsureResetRegistered();
  if (!SharedUtils::EnableLogs) return;
  std::string line;
  line.reserve(prefix.size() + message.size());
  line.append(prefix).append(message);
  engine::Log::Info(line);
}

std::string Lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Looks for the words as substrings of text that must already be lower case. Skipping "failed"
// leaves the other three active: "failed: invalid id" still counts as an error because of
// "invalid".
bool ContainsAny(const std::string& lowered, bool skipFailed) {
  constexpr std::array<std::string_view, 4> kWords{"failed", "sorry", "invalid", "mismatch"};
  for (std::string_view word : kWords) {
    if (skipFailed && word == "failed") continue;
    if (lowered.find(word) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

// The function-local static makes repeated calls harmless: the hook is constructed on the first
// call only.
void SharedUtils::EnsureResetRegistered() {
  static const engine::ResetHook reset("project.SharedUtils", &SharedUtils::ResetForTests);
}

void SharedUtils::ResetForTests() {
  ProjectID = -1;
  Signature.clear();
  EnableLogs = false;
  TestAds = false;
  Brand = Brands::Tidewater;
  Platform = Platforms::Google;
  Category = ProjectCategory::Action;
}

std::int32_t SharedUtils::GetProjectId() { return ProjectID; }
Platforms SharedUtils::GetCurrentPlatform() { return Platform; }

void SharedUtils::ShowMessage_CW(std::string_view message) { WriteLine(kCoinwellPrefix, message); }
void SharedUtils::ShowWarning_CW(std::string_view message) { WriteLine(kCoinwellPrefix, message); }
void SharedUtils::ShowError_CW(std::string_view message) { WriteLine(kCoinwellPrefix, message); }
void SharedUtils::ShowMessage_FGL(std::string_view message) { WriteLine(kForgelinePrefix, message); }
void SharedUtils::ShowWarning_FGL(std::string_view message) { WriteLine(kForgelinePrefix, message); }
void SharedUtils::ShowError_FGL(std::string_view message) { WriteLine(kForgelinePrefix, message); }

bool SharedUtils::HasError_CW(std::string_view query) { return ContainsAny(Lowered(query), false); }

bool SharedUtils::HasError_FGL(std::string_view query, bool ignore) { return ContainsAny(Lowered(query), ignore); }

// A key that was never stored reads as 0, so consent counts as not given until exactly 1 is saved.
bool SharedUtils::GDPRConsent() { return engine::PlayerPrefs::GetInt("ConsentGiven", 0) == 1; }

Orientation SharedUtils::GameOrientation() {
  switch (engine::Screen::orientation) {
    case engine::ScreenOrientation::Portrait:
    case engine::ScreenOrientation::PortraitUpsideDown:
      return Orientation::Portrait;
    // Any engine orientation other than the two portrait ones is reported as Landscape.
    default:
      return Orientation::Landscape;
  }
}

// Reading and writing back can lose detail: PortraitUpsideDown reads as Portrait and is then set
// as plain Portrait.
void SharedUtils::SetGameOrientation(Orientation orientation) {
  engine::Screen::orientation = orientation == Orientation::Portrait ? engine::ScreenOrientation::Portrait
                                                                     : engine::ScreenOrientation::LandscapeLeft;
}

void SharedUtils::OpenAppURL(const std::string& appID) {
  std::string_view prefix;
  switch (GetCurrentPlatform()) {
    case Platforms::Google:
      prefix = GooglePlayAppPrefix;
      break;
    case Platforms::Apple:
      prefix = AppStoreAppPrefix;
      break;
    case Platforms::Amazon:
      prefix = AmazonAppPrefix;
      break;
    default:
      // The enum can hold a number outside its members; without a known store no link is opened.
      return;
  }
  engine::Application::OpenURL(std::string(prefix) + appID);
}

std::string SharedUtils::GetSavePath() {
  // The meta file sits beside the data folder, not in it: "/game/resources" gives
  // "/game/ProjectSettings/ProjectMeta.asset" where the separator is "/".
  std::filesystem::path dataFolder(engine::Application::dataPath());
  // "…/resources/" names the same folder as "…/resources"; its parent is still the project folder.
  if (!dataFolder.has_filename()) dataFolder = dataFolder.parent_path();
  const std::string parent = dataFolder.parent_path().string();
  return parent + "/ProjectSettings" + std::string(1, std::filesystem::path::preferred_separator) + "ProjectMeta.asset";
}

std::optional<ProjectMeta> SharedUtils::GetMeta() {
  const std::string path = GetSavePath();
  if (!engine::Files::Exists(path)) return std::nullopt;
  const std::optional<std::string> text = engine::Files::ReadAllText(path);
  // The file can exist and still fail to be read; that too counts as having no meta.
  if (!text) return std::nullopt;
  ProjectMeta meta;
  // A hand-edited or half-synced meta file must not take the caller down; it reads as "no meta".
  if (!engine::json::FromJsonOverwrite(*text, meta).ok()) return std::nullopt;
  return meta;
}

// Without a readable meta file nothing counts as synced. The platform is compared as exact text,
// so "google" does not match an entry stored as "Google".
bool SharedUtils::IsSynced(SyncTypes syncType, const std::string& platform, bool isInterstitial) {
  const std::optional<ProjectMeta> meta = GetMeta();
  if (!meta) return false;
  const std::string wanted = ToString(syncType);
  // The parameter is generic because the two lists hold unrelated record types that share only
  // these field names.
  auto matches = [&](const auto& entry) { return entry.SyncType == wanted && entry.Platform == platform; };
  // The flag selects the list to search: AdCompleted when true, CheckList otherwise. The other
  // list is not consulted, even when nothing matches.
  if (isInterstitial) return std::any_of(meta->AdCompleted.begin(), meta->AdCompleted.end(), matches);
  return std::any_of(meta->CheckList.begin(), meta->CheckList.end(), matches);
}

}  // namespace LumoraInteractive::Shared

#pragma once
// What the framework, the ad mediator and the cross-promotion library have in common: the project
// identity as the libraries see it, their log functions, the reply error test used on every project
// server answer, the consent flag, the screen orientation and the store link opener.
//
// The identity fields keep their start values until FGLSettings::OverrideSharedData() copies the
// project settings in; the libraries read these fields, never the settings asset. Logging is off until
// then as well, so nothing a library does before start-up leaks into the log.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "project/project_meta.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Shared {

class SharedUtils {
 public:
  using SyncTypes = ::LumoraInteractive::Shared::SyncTypes;

  // --- identity (filled by FGLSettings::OverrideSharedData) ---
  // Defined in shared_utils.cpp, beside the reset that puts them back: whoever touches one of them
  // links that file, so no test can change a field that the reset registry does not know about.
  static std::int32_t ProjectID;  // starts at -1: the server has assigned no id
  static std::string Signature;   // the developer's credential: never logged
  static bool EnableLogs;         // gate of the six log functions
  static bool TestAds;            // ask the ad networks for test ads
  static Brands Brand;
  static Platforms Platform;
  static ProjectCategory Category;

  [[nodiscard]] static std::int32_t GetProjectId();
  [[nodiscard]] static Platforms GetCurrentPlatform();

  // --- logging: one information-level line "<prefix><message>", only while EnableLogs ---
  static void ShowMessage_CW(std::string_view message);  // "Coinwell: "
  static void ShowWarning_CW(std::string_view message);
  static void ShowError_CW(std::string_view message);
  static void ShowMessage_FGL(std::string_view message);  // "Forgeline: "
  static void ShowWarning_FGL(std::string_view message);
  static void ShowError_FGL(std::string_view message);

  // --- project server replies ---
  // Whether a reply reports an error: "failed", "sorry", "invalid" or "mismatch" anywhere in it,
  // ignoring case. The framework's test skips "failed" when `ignore` is set (placements and network
  // data answer "failed" for an empty list).
  [[nodiscard]] static bool HasError_CW(std::string_view query);
  [[nodiscard]] static bool HasError_FGL(std::string_view query, bool ignore);

  // --- device ---
  // True exactly when the persisted setting "ConsentGiven" is 1 (2 undecided, 0 refused, absent 0).
  [[nodiscard]] static bool GDPRConsent();
  // Portrait for the two portrait reports of the screen, Landscape for everything else.
  [[nodiscard]] static Orientation GameOrientation();
  static void SetGameOrientation(Orientation orientation);
  // Opens the store page of another app on the current platform's store.
  static void OpenAppURL(const std::string& appID);

  // --- editor-side sync bookkeeping ---
  // "<parent of the data folder>/ProjectSettings/ProjectMeta.asset".
  [[nodiscard]] static std::string GetSavePath();
  // Read fresh on every call; empty when the file is absent or unreadable.
  [[nodiscard]] static std::optional<ProjectMeta> GetMeta();
  // Whether the meta file has an entry for this kind of data and platform; the entry's own flag is not
  // consulted, its presence is the answer.
  [[nodiscard]] static bool IsSynced(SyncTypes syncType, const std::string& platform, bool isInterstitial);

  // Puts every field back to its start value; registered with the reset registry on first use.
  static void ResetForTests();
  static void EnsureResetRegistered();

  // Store page link prefixes by platform.
  static constexpr std::string_view GooglePlayAppPrefix = "https://play.google.com/store/apps/details?id=";
  static constexpr std::string_view AppStoreAppPrefix = "itms-apps://itunes.apple.com/app/id";
  static constexpr std::string_view AmazonAppPrefix = "https://www.amazon.com/gp/mas/dl/android?p=";
};

}  // namespace LumoraInteractive::Shared

#pragma once
// The analytics SDK's settings object: the keys that identify the game to the analytics service and
// the build the events are reported under. It is a data resource ("GameAnalytics/GameAnalytics").
//
// The keys are credentials. The shipped resource carries empty placeholders; a build that reports for
// real takes them from the environment (SKYLINE_ANALYTICS_GAME_KEY, SKYLINE_ANALYTICS_SECRET_KEY),
// which wins over the resource, so no key ever has to sit in the repository. Nothing here or in the SDK
// prints, logs or writes a key: the settings have no text form, and a resource that fails to parse is
// reported without the parser's message (which quotes the text around the fault).

#include <cstdint>
#include <optional>
#include <string>

namespace platform::analytics {

inline constexpr const char* kGameKeyVariable = "SKYLINE_ANALYTICS_GAME_KEY";
inline constexpr const char* kSecretKeyVariable = "SKYLINE_ANALYTICS_SECRET_KEY";

struct AnalyticsSettings {
  std::string GameKey;    // credential: never logged or written
  std::string SecretKey;  // credential: never logged or written
  std::string Build;      // reported with every event; empty means the application's version

  [[nodiscard]] bool HasKeys() const { return !GameKey.empty() && !SecretKey.empty(); }
};

struct AnalyticsSettingsLoad {
  enum class Status : std::int32_t { Ok = 0, Missing = 1, Unreadable = 2 };
  Status status = Status::Missing;
  std::optional<AnalyticsSettings> settings;  // set exactly when Ok
};

// Reads the settings resource at `resourcePath`, then lays the environment's keys over it.
[[nodiscard]] AnalyticsSettingsLoad LoadAnalyticsSettings(const std::string& resourcePath);

}  // namespace platform::analytics

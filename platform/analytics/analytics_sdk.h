#pragma once
// The analytics SDK stand-in. The game reports progression events (a status and one or two parts)
// and design events (an id of ":"-joined parts); the SDK appends each one as a JSON line to
// "analytics.jsonl" in the persistent data folder, rotated by size (see JsonLinesFile). Nothing is
// sent anywhere: a desktop build keeps its analytics on the device.
//
//   AnalyticsSdk::Initialize(object);                       // once, from the settings object's instance
//   AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, "GamePlay", "3");
//   AnalyticsSdk::AddDesignEvent("LumroaAds:ICON:Hero City:Google:Displayed");
//
// A line reads {"seq":1,"ts":1767000000,"build":"1.0.0","category":"progression",
// "event_id":"Start:GamePlay:3","status":"Start","progression01":"GamePlay","progression02":"3"}.
// Texts are written as given (invalid UTF-8 bytes become U+FFFD, so one bad name never costs the
// event). The settings' keys are never part of a line.
//
// Before Initialize, and for an empty first part or design id, an event is refused (false) and nothing is
// written, as the real service refuses it. A file that cannot be written logs one warning per run.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "platform/analytics/analytics_settings.h"

namespace platform::analytics {

// The SDK's progression statuses, with the numbers the service uses.
enum class ProgressionStatus : std::int32_t { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
std::string ToString(ProgressionStatus status);

// The settings object's instance in the scene; the SDK initialises from it.
class AnalyticsObject : public engine::Component {
 public:
  AnalyticsSettings settings;
};

class AnalyticsSdk {
 public:
  static constexpr std::uintmax_t kDefaultMaxFileBytes = std::uintmax_t{5} * 1024 * 1024;
  static constexpr const char* kFileName = "analytics.jsonl";

  // Takes the settings from the instance. A second call is ignored: the first settings stay.
  static void Initialize(const AnalyticsObject& instance);
  [[nodiscard]] static bool IsInitialized();

  static bool AddProgressionEvent(ProgressionStatus status, std::string_view progression01);
  static bool AddProgressionEvent(ProgressionStatus status, std::string_view progression01,
                                  std::string_view progression02);
  static bool AddDesignEvent(std::string_view eventId);

  [[nodiscard]] static std::string FilePath();           // "<persistent data>/analytics.jsonl"
  [[nodiscard]] static std::string RotatedFilePath();    // the one older file kept, "<FilePath>.1"
  static void SetMaxFileBytes(std::uintmax_t maxBytes);  // tests use a small cap

  // Back to "not initialised", the default cap and a fresh sequence; registered with the reset
  // registry on first use.
  static void Reset();
};

}  // namespace platform::analytics

#pragma once
// Local date and time as the notification service hands it to the platform: ISO 8601 with the
// local offset, "2026-12-25T06:30:00+01:00". The time zone is the process's (TZ), the instant comes
// from engine::Clock, so tests pin both.

#include <chrono>
#include <optional>
#include <string>

namespace platform::native {

using TimePoint = std::chrono::system_clock::time_point;

// Whole seconds, in the local zone, with the zone's offset at that instant.
[[nodiscard]] std::string FormatLocalIso8601(TimePoint when);
// Reads "YYYY-MM-DDThh:mm:ss" followed by "Z" or "+hh:mm" / "-hh:mm"; nullopt for anything else.
[[nodiscard]] std::optional<TimePoint> ParseIso8601(const std::string& text);

}  // namespace platform::native

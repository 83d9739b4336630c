/*
 * Converts between instants and ISO 8601 text, writing in the process's local zone but reading
 * with the offset the text carries, so a string written in one zone gives the same instant when
 * read in another.
 */
#include "platform/native/local_time.h"

#include <cstdio>
#include <ctime>

namespace platform::native {

std::string FormatLocalIso8601(TimePoint when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&t, &local);
  const long offset = local.tm_gmtoff;  // seconds east of UTC
  // The sign is printed apart from the magnitude, since dividing a negative offset would put a
  // minus in both fields: -12600 seconds becomes '-', 3 and 30, so "-03:30".
  const long absOffset = offset < 0 ? -offset : offset;
  char text[96];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, offset < 0 ? '-' : '+',
                absOffset / 3600, (absOffset % 3600) / 60);
  return text;
}

std::optional<TimePoint> ParseIso8601(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, used = 0;
  // Requiring exactly 19 characters rejects short fields such as "2026-1-5T6:30:00", which still
  // fill all six numbers.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%n", &year, &month, &day, &hour, &minute, &second, &used) !=
          6 ||
      used != 19) {
    return std::nullopt;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  long offset = 0;
  const std::string zone = text.substr(19);
  if (zone == "Z") {
    offset = 0;
  } else {
    int oh = 0, om = 0, zoneUsed = 0;
    char sign = 0;
    if (zone.size() != 6 || std::sscanf(zone.c_str(), "%c%2d:%2d%n", &sign, &oh, &om, &zoneUsed) != 3 ||
        zoneUsed != 6 || (sign != '+' && sign != '-') || oh > 14 || om > 59) {
      return std::nullopt;
    }
    offset = (sign == '-' ? -1L : 1L) * (oh * 3600L + om * 60L);
  }
  std::tm utc{};
  utc.tm_year = year - 1900;
  utc.tm_mon = month - 1;
  utc.tm_mday = day;
  utc.tm_hour = hour;
  utc.tm_min = minute;
  utc.tm_sec = second;
  // timegm takes the fields as UTC whatever TZ is; subtracting the offset then gives the instant,
  // so 06:30 at +01:00 is 05:30 UTC.
  const std::time_t asUtc = timegm(&utc);
  return std::chrono::system_clock::from_time_t(asUtc - offset);
}

}  // namespace platform::native

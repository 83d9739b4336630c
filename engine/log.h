#pragma once
// The engine's log sink: information, warning and error lines go to stderr and, when a log file is
// set, to that file too. Every message is one line: control characters in it are written as escapes
// (\n, \x1b), so outside text cannot forge lines. Tests turn on capture and read the lines back.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel : int { Info = 0, Warning = 1, Error = 2 };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  static void SetLogFile(const std::string& path);  // empty closes it
  static void SetEchoToStderr(bool echo);

  // Capture keeps every line in memory until cleared; the test fixture turns it on.
  static void SetCapture(bool capture);
  static std::vector<LogLine> Captured();
  static void ClearCaptured();
  [[nodiscard]] static std::size_t Count(std::string_view text);  // lines equal to text
  [[nodiscard]] static std::size_t CountContaining(std::string_view fragment);
  [[nodiscard]] static bool Contains(std::string_view fragment);
};

std::string ToString(LogLevel level);

}  // namespace engine

/*
 * Turns each message into a single line and hands it to up to three outputs: stderr, a log file
 * and a list in memory. The level methods end in Write, which escapes the text and then checks
 * each output's own switch, so turning one off leaves the others working. The switches, the open
 * file and the captured lines are one shared state behind one mutex.
 */
#include "engine/log.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>

#include "engine/enum_names.h"

namespace engine {
namespace {

// The mutex is not recursive: code that holds it must not call a Log method that locks it again.
struct LogState {
  std::mutex mutex;
  std::ofstream file;
  bool echo = true;
  bool capture = false;
  std::vector<LogLine> captured;
};

// Built on first use, so code that logs during static initialization finds it ready.
LogState& State() {
  static LogState state;
  return state;
}

// One message is one line wherever it goes, so text from outside (a link, a server reply) cannot
// forge further lines: control characters (C0, DEL, and C1 as UTF-8) become visible escapes.
std::string OneLine(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  static constexpr char kHex[] = "0123456789abcdef";
  auto escape = [&](unsigned code) {
    out += "\\x";
    out += kHex[(code >> 4) & 0xf];
    out += kHex[code & 0xf];
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto ch = static_cast<unsigned char>(text[i]);
    if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\t') {
      out += "\\t";
    } else if (ch < 0x20 || ch == 0x7f) {
      escape(ch);
    } else if (ch == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      // U+0080 to U+009F are two bytes in UTF-8, c2 and then the code itself, so only the second
      // is written and ++i steps past it: c2 9b becomes \x9b.
      escape(static_cast<unsigned char>(text[++i]));
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

}  // namespace

constexpr std::array<EnumMember<LogLevel>, 3> kLogLevelNames{{
    {LogLevel::Info, "Info"},
    {LogLevel::Warning, "Warning"},
    {LogLevel::Error, "Error"},
}};

std::string ToString(LogLevel level) { return NameIn(kLogLevelNames, level); }

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view raw) {
  const std::string text = OneLine(raw);
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  static constexpr const char* kTags[] = {"[info] ", "[warning] ", "[error] "};
  // The level's number is the index, so kTags must keep the order of LogLevel.
  const char* tag = kTags[static_cast<int>(level)];
  if (s.echo) {
    std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(text.size()), text.data());
  }
  if (s.file.is_open()) {
    s.file << tag << text << '\n';
    s.file.flush();
  }
  if (s.capture) s.captured.push_back({level, text});
}

void Log::SetLogFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return;
  std::error_code ec;
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A failure lands in ec instead of throwing; it then shows as a file that does not open.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  s.file.open(path, std::ios::app);
  // Printed directly, since Error would lock the mutex already held here.
  if (!s.file.is_open()) std::fprintf(stderr, "[error] Log file could not be opened: %s\n", path.c_str());
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

void Log::SetCapture(bool capture) {
  std::lock_guard lock(State().mutex);
  State().capture = capture;
}

std::vector<LogLine> Log::Captured() {
  std::lock_guard lock(State().mutex);
  // The copy is made before the lock is released, so the caller can read it while others log.
  return State().captured;
}

void Log::ClearCaptured() {
  std::lock_guard lock(State().mutex);
  State().captured.clear();
}

std::size_t Log::Count(std::string_view text) {
  std::lock_guard lock(State().mutex);
  std::size_t n = 0;
  for (const LogLine& line : State().captured) n += line.text == text ? 1 : 0;
  return n;
}

std::size_t Log::CountContaining(std::string_view fragment) {
  std::lock_guard lock(State().mutex);
  std::size_t n = 0;
  for (const LogLine& line : State().captured) n += line.text.find(fragment) != std::string::npos ? 1 : 0;
  return n;
}

bool Log::Contains(std::string_view fragment) { return CountContaining(fragment) > 0; }

}  // namespace engine

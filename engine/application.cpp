/*
 * Holds the program's process-wide state (data folder, opened links, link switch, quit flag) in
 * one lazily built struct that the static methods reach through State(). A link passes a scheme
 * and host check, is recorded, and is handed to a child process only if opening was switched on.
 * Quit only raises a flag, so the main loop has to poll quitRequested() and end by itself.
 */
#include "engine/application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/enum_names.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"

// POSIX leaves this declaration to the program; passing it on gives the spawned child this
// process's environment.
extern char** environ;

namespace engine {
namespace {
struct AppState {
  std::string dataDir;
  std::vector<std::string> opened;
  bool openingEnabled = false;
  bool quit = false;
};
AppState& State() {
  // Built on the first call, together with the hook that ties Application::Reset to the
  // process-wide reset.
  static AppState state;
  static const ResetHook reset("engine.Application", &Application::Reset);
  return state;
}

std::string DefaultDataDir() {
  std::string base;
  // A variable that is set but empty counts as unset. With only HOME=/home/u and the default
  // names, the result is "/home/u/.local/share/LumoraInteractive/Skyline Heroes".
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::string(home) + "/.local/share";
  } else {
    base = ".";
  }
  return base + "/" + Application::companyName + "/" + Application::productName;
}
// Schemes match in any case; a web link must name a host.
bool IsOpenableLink(const std::string& url) {
  const std::size_t sep = url.find("://");
  if (sep == std::string::npos || sep == 0) return false;
  std::string scheme = url.substr(0, sep);
  // The cast to unsigned char matters because tolower is undefined for negative char values.
  for (char& ch : scheme) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  // Store links return before the host check, which applies to web links only.
  if (scheme == "market" || scheme == "itms-apps") return true;
  if (scheme != "http" && scheme != "https") return false;
  // The authority ends at the first '/', '?' or '#'. With none of them the count becomes huge and
  // substr stops at the end of the string.
  std::string authority = url.substr(sep + 3, url.find_first_of("/?#", sep + 3) - (sep + 3));
  // Cuts through the last '@', so user info can't pass for a host: "u@host:80" becomes "host:80"
  // here and "host" once the port is cut.
  if (const std::size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
  std::string host = authority;
  if (!host.empty() && host.front() == '[') {
    // "[::1]:80" becomes "[::1]". Without a ']', npos + 1 wraps to 0, the host becomes empty and
    // the size test rejects it.
    host = host.substr(0, host.find(']') + 1);  // an IPv6 literal and its brackets
    return host.size() > 2 && host.back() == ']';
  }
  host = host.substr(0, host.find(':'));
  return !host.empty();
}
}  // namespace

std::string Application::persistentDataPath() {
  AppState& s = State();
  // The default is worked out once and kept, so later changes to companyName or productName don't
  // move the folder.
  if (s.dataDir.empty()) s.dataDir = DefaultDataDir();
  std::error_code ec;
  // The error_code overload reports failure without throwing; the path is returned either way.
  std::filesystem::create_directories(s.dataDir, ec);
  return s.dataDir;
}

// An empty path makes the next persistentDataPath() call go back to the default.
void Application::SetPersistentDataPath(const std::string& path) { State().dataDir = path; }

std::string Application::dataPath() { return Resources::Root(); }

bool Application::OpenURL(const std::string& url) {
  if (!IsOpenableLink(url)) {
    Log::Warning("Refusing to open a link that is not http, https, market or itms-apps: " + url);
    return false;
  }
  AppState& s = State();
  // Recorded before the switch is checked, so openedURLs() also lists links that were never
  // launched.
  s.opened.push_back(url);
  if (!s.openingEnabled) return true;
  pid_t pid = 0;
  // argv needs pointers to non-const char, and a local string provides writable storage for the
  // program name.
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  // Returns an error number directly and searches PATH for the program.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open for " + url);
    return false;
  }
  // Reap it in the background: xdg-open returns quickly once the browser is told.
  std::thread([pid] {
    // The pid was captured by value because this detached thread can outlive the OpenURL call.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

const std::vector<std::string>& Application::openedURLs() { return State().opened; }
void Application::SetUrlOpeningEnabled(bool enabled) { State().openingEnabled = enabled; }
void Application::Quit() { State().quit = true; }
bool Application::quitRequested() { return State().quit; }

void Application::Reset() {
  // dataDir is left alone, so a chosen data folder survives a reset.
  AppState& s = State();
  s.opened.clear();
  s.quit = false;
  s.openingEnabled = false;
  Screen::orientation = ScreenOrientation::LandscapeLeft;
  targetFrameRate = 60;
}

constexpr std::array<EnumMember<ScreenOrientation>, 6> kScreenOrientationNames{{
    {ScreenOrientation::Unknown, "Unknown"},
    {ScreenOrientation::Portrait, "Portrait"},
    {ScreenOrientation::PortraitUpsideDown, "PortraitUpsideDown"},
    {ScreenOrientation::LandscapeLeft, "LandscapeLeft"},
    {ScreenOrientation::LandscapeRight, "LandscapeRight"},
    {ScreenOrientation::AutoRotation, "AutoRotation"},
}};

std::string ToString(ScreenOrientation orientation) { return NameIn(kScreenOrientationNames, orientation); }

}  // namespace engine

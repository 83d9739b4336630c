#pragma once
// The application's identity, folders and outside links, and the screen.

#include <string>
#include <vector>

namespace engine {

class Application {
 public:
  // The persistent data folder: set from --data-dir, else $XDG_DATA_HOME/LumoraInteractive/<product>
  // (with ~/.local/share when XDG_DATA_HOME is unset). Created on first use.
  static std::string persistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
  static std::string dataPath();  // the resources folder

  static inline std::string identifier = "com.lumorainteractive.skylineheroes";
  static inline std::string productName = "Skyline Heroes";
  static inline std::string companyName = "LumoraInteractive";
  static inline std::string version = "1.0.0";
  static inline int targetFrameRate = 60;

  // Opens http, https, market and itms-apps links (schemes in any case; a web link needs a host);
  // others are logged and ignored. Links are spawned
  // with xdg-open (an argument vector, never a shell) only when opening is enabled (the windowed game
  // enables it); every accepted link is recorded for tests.
  static bool OpenURL(const std::string& url);
  static const std::vector<std::string>& openedURLs();
  static void SetUrlOpeningEnabled(bool enabled);

  static void Quit();
  [[nodiscard]] static bool quitRequested();

  static void Reset();
};

enum class ScreenOrientation : int {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};
std::string ToString(ScreenOrientation orientation);

class Screen {
 public:
  static inline ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  static inline int width = 1280;
  static inline int height = 720;
};

}  // namespace engine

#pragma once
// One run of the game, from the parsed command line to the exit status. main() only parses options.
//
// Windowed (the default) the game opens its window and runs until it is closed or `seconds` pass;
// headless it runs for `seconds` (3 s), frames paced to the wall clock. With
// a script (game/automation/script.h) the script drives the run: it ends with the script, `seconds`
// (when given) is a cap, and the exit status is the script's: 0 ran to its end, 1 an expectation or
// command failed, 2 the script does not parse (nothing has run then).

#include <cstdint>
#include <optional>
#include <string>

#include "framework/framework_enums.h"

namespace game {

struct GameOptions {
  std::string dataDir;
  bool headless = false;
  int width = 1280;  // the window's
  int height = 720;
  std::string screenshot;  // a PNG of the frame at screenshotAt seconds (needs a window)
  float screenshotAt = 1.0f;
  std::optional<float> seconds;  // the run's length, or with a script its cap
  std::string logFile;
  std::string adNetworks;
  std::string regionUrl;
  std::string serverUrl;
  bool offline = false;
  std::optional<std::uint32_t> seed;  // the engine's random source and the simulated ad networks
  std::string script;
  std::string orientation;  // "landscape" or "portrait"; empty keeps the default
  std::string platform;     // "Google", "Apple" or "Amazon"; empty keeps the project setting
  std::string scene;        // the scene to open instead of the launch scene
  LumoraInteractive::Forgeline::GameMode gameMode = LumoraInteractive::Forgeline::GameMode::LevelMode;
  bool paced = false;  // a scripted run keeps every frame to 1/60 s of wall-clock time
};

inline constexpr float kDefaultSeconds = 3.0f;

int RunGame(const GameOptions& options);

}  // namespace game

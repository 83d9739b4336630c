// Skyline Heroes: the game's entry point.
//
// Until the playable scenes land, the windowed game shows the renderer's test scene
// (examples/render_demo/); `--headless` runs the frame loop without a window for a few seconds and
// says so, exercising the engine, the data folder and the resource tree.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/window_service.h"
#include "engine/render/windowed_run.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "examples/render_demo/render_demo.h"
#include "framework/game_manager.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "platform/ads/ad_network_sim.h"
#include "project/fgl_initializer.h"
#include "project/server_settings.h"

namespace {

// The first scene's server sync, until the splash scene carries it; the session manager's first use
// makes the mediator that the sync starts.
void StartSession() {
  (void)LumoraInteractive::Forgeline::GameManager::Instance();
  engine::GameObject::Create("FGL_Initializer")->AddComponent<LumoraInteractive::Forgeline::FGL_Initializer>();
}

struct WindowArgs {
  int width = 1280;
  int height = 720;
  std::string screenshot;
  float screenshotAt = 1.0f;
  std::optional<float> seconds;
};

int RunWindowed(const WindowArgs& args) {
  engine::Engine engine(engine::EngineOptions{false});
  engine::WindowOptions window;
  window.width = args.width;
  window.height = args.height;
  if (!engine::WindowService::Get().Open(window)) return 1;  // it logged why
  engine::Application::SetUrlOpeningEnabled(true);
  StartSession();
  render_demo::Build();
  const auto start = std::chrono::steady_clock::now();
  const int status = engine::RunWindowed(engine, {args.seconds, args.screenshot, args.screenshotAt});
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info("Ran " + std::to_string(engine::Time::frameCount) + " frames in " + std::to_string(elapsed) +
                    " s. Bye.");
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skyline Heroes"};
  std::string dataDir;
  bool headless = false;
  float seconds = 3.0f;
  WindowArgs windowArgs;
  std::string logFile;
  std::string adNetworks;
  std::string regionUrl;
  app.add_option("--data-dir", dataDir, "Folder for the save file and settings");
  app.add_flag("--headless", headless, "Run without a window, GL or audio device");
  CLI::Option* secondsOption =
      app.add_option("--seconds", seconds, "How long the run lasts (headless: 3 s; windowed: until closed)")
          ->check(CLI::PositiveNumber);
  app.add_option("--width", windowArgs.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", windowArgs.height, "Window height in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--screenshot", windowArgs.screenshot, "Write the frame to this PNG file, then end");
  app.add_option("--screenshot-at", windowArgs.screenshotAt, "When to take the screenshot, in seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--log-file", logFile, "Also write the log to this file");
  app.add_option("--ad-networks", adNetworks, "Behaviour of the simulated ad networks (JSON)")
      ->check(CLI::ExistingFile);
  app.add_option("--region-url", regionUrl, "Address of the region lookup used by the consent step");
  std::string serverUrl;
  bool offline = false;
  auto* serverOption = app.add_option("--server", serverUrl,
                                      "Address of the project server (default: the local one, http://127.0.0.1:8765/)");
  app.add_flag("--offline", offline, "Run without a project server: its requests fail at once")->excludes(serverOption);
  CLI11_PARSE(app, argc, argv);

  if (!logFile.empty()) engine::Log::SetLogFile(logFile);
  if (!dataDir.empty()) engine::Application::SetPersistentDataPath(dataDir);
  if (!adNetworks.empty()) {
    // A behaviour file someone named must be right: running every network on full fill instead
    // would hide the mistake.
    if (const auto problem = platform::ads::UseConfigFile(adNetworks)) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      return 2;
    }
  }
  if (!regionUrl.empty()) LumoraInteractive::Coinwell::RegionLookupSettings::SetUrl(regionUrl);
  if (offline) LumoraInteractive::Shared::ServerSettings::SetOffline(true);
  if (!serverUrl.empty()) LumoraInteractive::Shared::ServerSettings::SetBaseURL(serverUrl);
  if (!headless) {
    if (secondsOption->count() > 0) windowArgs.seconds = seconds;
    engine::Log::Info("Skyline Heroes " + engine::Application::version +
                      ": showing the renderer's test scene until the playable scenes are built.");
    engine::Log::Info("Data folder: " + engine::Application::persistentDataPath());
    engine::Log::Info("Resources: " + engine::Resources::Root());
    return RunWindowed(windowArgs);
  }
  if (!windowArgs.screenshot.empty()) {
    engine::Log::Error("--screenshot needs a window: drop --headless");
    return 2;
  }
  engine::Log::Info("Skyline Heroes " + engine::Application::version + ": the playable scenes are not built yet; "
                    "running the frame loop headless for a few seconds.");
  engine::Log::Info("Data folder: " + engine::Application::persistentDataPath());
  engine::Log::Info("Resources: " + engine::Resources::Root());

  engine::Engine engine(engine::EngineOptions{true});
  StartSession();
  const float frame = 1.0f / static_cast<float>(engine::Application::targetFrameRate);
  const auto start = std::chrono::steady_clock::now();
  auto next = start;
  while (engine::Time::unscaledTime < seconds && !engine::Application::quitRequested()) {
    engine.Step(frame);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frame));
    std::this_thread::sleep_until(next);
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info("Ran " + std::to_string(engine::Time::frameCount) + " frames in " + std::to_string(elapsed) +
                    " s. Bye.");
  return 0;
}

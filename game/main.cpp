// Skyline Heroes: the game's entry point.
//
// Until the playable scenes land, the game runs its frame loop headless for a few seconds and says
// so, so that `make play` already exercises the engine, the data folder and the resource tree.

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "framework/game_manager.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "platform/ads/ad_network_sim.h"
#include "project/fgl_initializer.h"
#include "project/server_settings.h"

int main(int argc, char** argv) {
  CLI::App app{"Skyline Heroes"};
  std::string dataDir;
  bool headless = true;
  float seconds = 3.0f;
  std::string logFile;
  std::string adNetworks;
  std::string regionUrl;
  app.add_option("--data-dir", dataDir, "Folder for the save file and settings");
  app.add_flag("--headless", headless, "Run without a window, GL or audio device (the only mode until the scenes land)");
  app.add_option("--seconds", seconds, "How long the headless run lasts")->check(CLI::PositiveNumber);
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
  engine::Log::Info("Skyline Heroes " + engine::Application::version + ": the playable scenes are not built yet; "
                    "running the frame loop headless for a few seconds.");
  engine::Log::Info("Data folder: " + engine::Application::persistentDataPath());
  engine::Log::Info("Resources: " + engine::Resources::Root());

  engine::Engine engine(engine::EngineOptions{true});
  // The first scene's server sync, until the splash scene carries it; the session manager's first use
  // makes the mediator that the sync starts.
  (void)LumoraInteractive::Forgeline::GameManager::Instance();
  engine::GameObject::Create("FGL_Initializer")->AddComponent<LumoraInteractive::Forgeline::FGL_Initializer>();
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

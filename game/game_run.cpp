#include "game/game_run.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>
#include <variant>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/render/renderer.h"
#include "engine/render/window_service.h"
#include "engine/render/windowed_run.h"
#include "engine/resources.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/game_manager.h"
#include "game/automation/runner.h"
#include "game/automation/script.h"
#include "game/scenes.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "platform/ads/ad_network_sim.h"
#include "platform/controls/engine_controls.h"
#include "project/fgl_settings.h"
#include "project/server_settings.h"
#include "project/shared_enums.h"
#include "project/shared_utils.h"

namespace game {
namespace {

namespace Shared = LumoraInteractive::Shared;

std::optional<automation::Script> LoadScript(const std::string& path) {
  std::string error;
  const auto text = engine::Files::ReadAllText(path, &error);
  if (!text) {
    std::fprintf(stderr, "Script %s cannot be read: %s\n", path.c_str(), error.c_str());
    return std::nullopt;
  }
  auto parsed = automation::ParseScript(*text);
  if (const auto* problem = std::get_if<automation::ParseError>(&parsed)) {
    std::fprintf(stderr, "Script %s does not parse: %s\n", path.c_str(), problem->message.c_str());
    return std::nullopt;
  }
  return std::get<automation::Script>(std::move(parsed));
}

// The store and the screen, before the session object copies the identity and picks the fader.
void ApplyDevice(const GameOptions& options) {
  if (!options.platform.empty()) {
    const auto platform = Shared::ParsePlatforms(options.platform);
    if (platform) LumoraInteractive::Forgeline::FGLSettings::Instance().Platform = *platform;
  }
  if (options.orientation == "portrait") {
    Shared::SharedUtils::SetGameOrientation(Shared::Orientation::Portrait);
    engine::Screen::width = 720;
    engine::Screen::height = 1280;
  } else if (options.orientation == "landscape") {
    Shared::SharedUtils::SetGameOrientation(Shared::Orientation::Landscape);
  }
}

void Seed(std::uint32_t seed) {
  engine::Random::InitState(seed);
  platform::ads::SimConfig config = platform::ads::Config();
  config.seed = seed;
  platform::ads::SetConfig(config);
}

// The unscripted run: frames paced to the wall clock for the given time.
void RunFor(engine::Engine& engine, float seconds) {
  const float frame = 1.0f / static_cast<float>(engine::Application::targetFrameRate);
  auto next = std::chrono::steady_clock::now();
  while (engine::Time::unscaledTime < seconds && !engine::Application::quitRequested()) {
    engine.Step(frame);
    next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(frame));
    std::this_thread::sleep_until(next);
  }
}

int RunScript(engine::Engine& engine, const automation::Script& script, const GameOptions& options) {
  automation::ScriptRunner runner(engine, std::cout, std::cerr);
  const bool windowed = engine::WindowService::OpenWindow() != nullptr;
  // The script's keys move the hero as a player's would, with or without a window.
  platform::UseEngineControls();
  if (windowed) {
    runner.SetScreenshotter([](const std::string& file, std::string& error) {
      if (engine::Renderer::Screenshot(file)) return true;
      error = "the screenshot could not be written to " + file;
      return false;
    });
  }
  // --screenshot in a scripted run: the frame at --screenshot-at, taken as the script goes on.
  bool shot = options.screenshot.empty();
  bool shotFailed = false;
  runner.SetBeforeFrame([&] {
    if (shot || engine::Time::unscaledTime < options.screenshotAt) return;
    shot = true;
    shotFailed = !engine::Renderer::Screenshot(options.screenshot);
  });
  automation::RunLimits limits;
  if (options.seconds) limits.capSeconds = *options.seconds;
  limits.paced = options.paced;
  // The script begins in the launch scene: its load completes at the end of the first frame.
  engine.Step(automation::ScriptRunner::kFrame);
  int status = runner.Run(script, limits);
  if (!shot || shotFailed) {
    engine::Log::Error(shot ? "The screenshot " + options.screenshot + " could not be written"
                            : "Screenshot not taken: the run ended before " + std::to_string(options.screenshotAt) +
                                  " s");
    if (status == 0) status = 1;
  }
  return status;
}

}  // namespace

int RunGame(const GameOptions& options) {
  // A script that does not parse stops the run before anything has touched the data folder.
  std::optional<automation::Script> script;
  if (!options.script.empty()) {
    script = LoadScript(options.script);
    if (!script) return 2;
  }

  if (!options.logFile.empty()) engine::Log::SetLogFile(options.logFile);
  if (!options.dataDir.empty()) engine::Application::SetPersistentDataPath(options.dataDir);
  if (!options.adNetworks.empty()) {
    // A behaviour file someone named must be right: running every network on full fill instead
    // would hide the mistake.
    if (const auto problem = platform::ads::UseConfigFile(options.adNetworks)) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      return 2;
    }
  }
  if (!options.regionUrl.empty()) LumoraInteractive::Coinwell::RegionLookupSettings::SetUrl(options.regionUrl);
  if (options.offline) Shared::ServerSettings::SetOffline(true);
  if (!options.serverUrl.empty()) Shared::ServerSettings::SetBaseURL(options.serverUrl);
  // expect-log reads every line of the run.
  if (script) engine::Log::SetCapture(true);
  if (options.headless && !options.screenshot.empty()) {
    engine::Log::Error("--screenshot needs a window: drop --headless");
    return 2;
  }

  engine::Engine engine(engine::EngineOptions{options.headless});
  if (!options.headless) {
    engine::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    if (!engine::WindowService::Get().Open(window)) return 1;  // it logged why
    engine::Application::SetUrlOpeningEnabled(true);
  }
  if (options.seed) Seed(*options.seed);
  ApplyDevice(options);

  const std::string launch = RegisterGameScenes(SceneSetup{options.gameMode});
  const std::string first = options.scene.empty() ? launch : options.scene;
  engine::Log::Info("Skyline Heroes " + engine::Application::version + ": opening " + first + ".");
  engine::Log::Info("Data folder: " + engine::Application::persistentDataPath());
  engine::Log::Info("Resources: " + engine::Resources::Root());
  // The session object's first use makes the persistent fade system and mediator every scene needs.
  (void)LumoraInteractive::Forgeline::GameManager::Instance();
  engine::SceneManager::LoadScene(first);

  int status = 0;
  const auto start = std::chrono::steady_clock::now();
  if (script) {
    status = RunScript(engine, *script, options);
  } else if (!options.headless) {
    status = engine::RunWindowed(engine, {options.seconds, options.screenshot, options.screenshotAt});
  } else {
    RunFor(engine, options.seconds.value_or(kDefaultSeconds));
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  engine::Log::Info("Ran " + std::to_string(engine::Time::frameCount) + " frames in " + std::to_string(elapsed) +
                    " s. Bye.");
  return status;
}

}  // namespace game

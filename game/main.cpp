// Skyline Heroes: the game's entry point. It reads the command line and hands the run to
// game/game_run.h; scripted runs are described in game/automation/script.h.

#include <CLI/CLI.hpp>

#include <map>
#include <string>

#include "game/game_run.h"

int main(int argc, char** argv) {
  using LumoraInteractive::Forgeline::GameMode;
  // Options are bound by reference, so a successful parse fills these variables in place and the
  // defaults stay where an option is absent. The seconds and seed locals exist because GameOptions
  // holds those two as std::optional, set after the parse.
  CLI::App app{"Skyline Heroes"};
  game::GameOptions options;
  float seconds = game::kDefaultSeconds;
  std::uint32_t seed = 0;
  app.add_option("--data-dir", options.dataDir, "Folder for the save file and settings");
  app.add_flag("--headless", options.headless, "Run without a window, GL or audio device");
  CLI::Option* secondsOption =
      app.add_option("--seconds", seconds,
                     "How long the run lasts (headless: 3 s; windowed: until closed); with --script, a cap")
          ->check(CLI::PositiveNumber);
  app.add_option("--width", options.width, "Window width in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--height", options.height, "Window height in pixels")->check(CLI::Range(64, 16384));
  app.add_option("--screenshot", options.screenshot,
                 "Write the frame to this PNG file (needs a window); an unscripted run then ends");
  // Zero is accepted here, unlike for --seconds, so a screenshot can be asked for at the very
  // start.
  app.add_option("--screenshot-at", options.screenshotAt, "When to take the screenshot, in seconds")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--log-file", options.logFile, "Also write the log to this file");
  app.add_option("--ad-networks", options.adNetworks, "Behaviour of the simulated ad networks (JSON)")
      ->check(CLI::ExistingFile);
  app.add_option("--region-url", options.regionUrl, "Address of the region lookup used by the consent step");
  auto* serverOption = app.add_option("--server", options.serverUrl,
                                      "Address of the project server (default: the local one, http://127.0.0.1:8765/)");
  // Giving this together with --server is a parse error, so RunGame is not handed both.
  app.add_flag("--offline", options.offline, "Run without a project server: its requests fail at once")
      ->excludes(serverOption);
  CLI::Option* seedOption =
      app.add_option("--seed", seed, "Seed of the engine's random source and of the simulated ad networks");
  // No file check here: a script that cannot be read ends the run with the parse-error status, 2.
  app.add_option("--script", options.script, "Drive the run by this automation script; the run ends with it");
  app.add_option("--orientation", options.orientation, "Screen orientation")
      ->check(CLI::IsMember({"landscape", "portrait"}));
  app.add_option("--platform", options.platform, "Store the game is built for")
      ->check(CLI::IsMember({"Google", "Apple", "Amazon"}));
  app.add_option("--scene", options.scene, "Open this scene instead of the launch scene")
      ->check(CLI::IsMember(
          {"SplashScreen", "MainMenu", "LevelSelection", "PlayerSelection", "LoadingScreen", "GamePlay"}));
  // The transformer turns the typed name into the enum value before it is stored; a name outside
  // the map is a parse error.
  app.add_option("--game-mode", options.gameMode, "What a gameplay scene opened directly plays")
      ->transform(CLI::CheckedTransformer(std::map<std::string, GameMode>{{"LevelMode", GameMode::LevelMode},
                                                                          {"SurvivalMode", GameMode::SurvivalMode}}));
  app.add_flag("--paced", options.paced, "Keep every scripted frame to 1/60 s of wall-clock time");
  // On a parse error, and on --help, this macro prints the message and returns from main with
  // CLI11's exit code, so no run starts.
  CLI11_PARSE(app, argc, argv);

  // Only an option that was typed is copied. Without --seconds the local still holds 3, but
  // options.seconds stays empty, which lets RunGame tell "not given" from an explicit 3.
  if (secondsOption->count() > 0) options.seconds = seconds;
  // Counting, not testing the value, lets --seed 0 through as a real seed.
  if (seedOption->count() > 0) options.seed = seed;
  return game::RunGame(options);
}

// The city sandbox: the open city, the HUD and the hero at the start point, to play with the feel of
// moving about. Windowed by default (keyboard, mouse, game controller, the on-screen controls);
// --offscreen draws without a display (SDL's offscreen driver) for scripted screenshots; --measure
// prints the movement readings (feel_probe.h) and ends.
//
//   city_sandbox [--offscreen] [--script FILE] [--seconds S] [--screenshot FILE --at S] [--traffic N]
//                [--log] [--touch] [--measure]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <variant>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window_service.h"
#include "engine/render/windowed_run.h"
#include "examples/city_sandbox/feel_probe.h"
#include "examples/city_sandbox/sandbox.h"
#include "game/automation/runner.h"
#include "game/automation/script.h"
#include "platform/controls/touch_controls.h"

// Returns 0 after measuring, 1 when the window does not open and 2 when the script can't be read
// or parsed; otherwise the result of the windowed run or of the script runner.
int main(int argc, char** argv) {
  CLI::App app("City sandbox");
  bool offscreen = false, measure = false, log = false, touch = false;
  std::string script, screenshot;
  float seconds = 0.0f, at = 1.0f;
  int traffic = 24, width = 1280, height = 720;
  app.add_flag("--offscreen", offscreen, "draw without a display");
  app.add_flag("--measure", measure, "print the movement readings and end");
  app.add_flag("--log", log, "a line of speeds twice a second");
  app.add_flag("--touch", touch, "show the on-screen controls from the start");
  app.add_option("--script", script, "an automation script to play");
  app.add_option("--seconds", seconds, "end after this long (a cap with a script)");
  app.add_option("--screenshot", screenshot, "a PNG of the frame at --at seconds");
  app.add_option("--at", at, "when to take the screenshot");
  app.add_option("--traffic", traffic, "traffic cars");
  app.add_option("--width", width);
  app.add_option("--height", height);
  // The macro returns from main by itself on a bad argument or on --help, so nothing below runs
  // then.
  CLI11_PARSE(app, argc, argv);

  // Handled before the engine and the window are made, because MeasureFeel creates engines of its
  // own and needs no display. The other options have no effect in this mode.
  if (measure) {
    for (const city_sandbox::Reading& r : city_sandbox::MeasureFeel()) {
      std::printf("%-48s %9.2f %s\n", r.name.c_str(), r.value, r.unit.c_str());
    }
    return 0;
  }

  // Must come before the window opens, since SDL picks its video driver when video starts. This
  // replaces a value set by the caller, while the audio driver below is only filled in when unset,
  // so a caller can still choose one.
  if (offscreen) setenv("SDL_VIDEODRIVER", "offscreen", 1);
  if (std::getenv("SDL_AUDIODRIVER") == nullptr) setenv("SDL_AUDIODRIVER", "dummy", 1);
  engine::Engine engine(engine::EngineOptions{false});
  engine::WindowOptions window;
  window.width = width;
  window.height = height;
  window.title = "Skyline Heroes city sandbox";
  window.vsync = !offscreen;
  if (!engine::WindowService::Get().Open(window)) return 1;
  city_sandbox::SandboxOptions options;
  options.trafficCars = traffic;
  options.feelLog = log;
  // The returned handles are not kept: the engine owns the objects.
  city_sandbox::Build(options);
  if (touch) platform::TouchControls::Get().Show();

  // --screenshot and --at are used only in this branch; a scripted run takes its pictures through
  // the screenshotter set below.
  if (script.empty()) {
    engine::WindowedRunOptions run;
    // Zero, the default of --seconds, leaves the run's own setting as it is.
    if (seconds > 0.0f) run.seconds = seconds;
    run.screenshot = screenshot;
    run.screenshotAt = at;
    return engine::RunWindowed(engine, run);
  }
  std::ifstream in(script);
  // Checked only now, so a wrong path is reported after the window has opened and the city is
  // built.
  if (!in) {
    std::fprintf(stderr, "No script at %s\n", script.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = game::automation::ParseScript(text.str());
  // get_if gives null unless parsing failed. Leaving here on an error keeps the std::get at the
  // end from throwing.
  if (const auto* problem = std::get_if<game::automation::ParseError>(&parsed)) {
    std::fprintf(stderr, "Script %s does not parse: %s\n", script.c_str(), problem->message.c_str());
    return 2;
  }
  game::automation::ScriptRunner runner(engine, std::cout, std::cerr);
  // Tells the runner whether the file was written; the error text is filled in only on failure.
  runner.SetScreenshotter([](const std::string& file, std::string& error) {
    if (engine::Renderer::Screenshot(file)) return true;
    error = "the screenshot could not be written to " + file;
    return false;
  });
  game::automation::RunLimits limits;
  if (seconds > 0.0f) limits.capSeconds = seconds;
  return runner.Run(std::get<game::automation::Script>(parsed), limits);
}

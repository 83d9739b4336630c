// The render demo on its own: opens the window and shows the test scene until closed or Esc.
// `--screenshot FILE [--screenshot-at SECONDS]` writes one frame and ends, as the game does.
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/window_service.h"
#include "engine/render/windowed_run.h"
#include "examples/render_demo/render_demo.h"

int main(int argc, char** argv) {
  engine::WindowedRunOptions run;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--screenshot" && i + 1 < argc) {
      run.screenshot = argv[++i];
    } else if (arg == "--screenshot-at" && i + 1 < argc) {
      char* end = nullptr;
      run.screenshotAt = std::strtof(argv[++i], &end);
      if (end == argv[i] || *end != '\0' || !(run.screenshotAt >= 0.0f)) {
        engine::Log::Error("--screenshot-at needs a number of seconds, not " + std::string(argv[i]));
        return 2;
      }
    } else {
      engine::Log::Error("Unknown argument: " + arg);
      return 2;
    }
  }
  engine::Engine engine(engine::EngineOptions{false});
  if (!engine::WindowService::Get().Open({})) return 1;
  render_demo::Build();
  return engine::RunWindowed(engine, run);
}

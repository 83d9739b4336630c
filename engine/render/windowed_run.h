#pragma once
// The windowed game's frame loop: measured frame times into Engine::Step until the game quits (Esc,
// closing the window) or `seconds` of real time pass. When the swap does not wait for v-sync, the
// loop holds itself to Application::targetFrameRate. With a screenshot path it writes the frame at
// `screenshotAt` seconds and then ends (unless `seconds` keeps it going), for CI pictures.

#include <optional>
#include <string>

#include "engine/engine.h"

namespace engine {

struct WindowedRunOptions {
  std::optional<float> seconds;
  std::string screenshot;
  float screenshotAt = 1.0f;
};

// The exit status: 0, or 1 when the screenshot could not be written or no window is open.
int RunWindowed(Engine& engine, const WindowedRunOptions& options);

}  // namespace engine

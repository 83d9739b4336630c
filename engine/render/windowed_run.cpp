/*
 * Steps the engine in a window opened beforehand until the game quits, the time limit passes or a
 * lone screenshot is taken, and returns 0 or 1 as the exit status. Each step receives the measured
 * length of the previous pass, waiting included.
 */
#include "engine/render/windowed_run.h"

#include <chrono>
#include <string>
#include <thread>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/render/renderer.h"
#include "engine/render/window_service.h"
#include "engine/time.h"

namespace engine {

int RunWindowed(Engine& engine, const WindowedRunOptions& options) {
  WindowService* window = WindowService::OpenWindow();
  if (window == nullptr) {
    Log::Error("The windowed run needs an open window");
    return 1;
  }
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  auto next = last;
  float dt = 1.0f / static_cast<float>(std::max(Application::targetFrameRate, 1));
  int status = 0;
  // An empty path counts as already taken, which also silences the check at the end.
  bool shot = options.screenshot.empty();
  while (!Application::quitRequested() && !(options.seconds && Time::unscaledTime >= *options.seconds)) {
    engine.Step(dt);
    if (!shot && Time::unscaledTime >= options.screenshotAt) {
      shot = true;
      if (!Renderer::Screenshot(options.screenshot)) status = 1;
      if (!options.seconds) break;
    }
    if (!window->vsync() && Application::targetFrameRate > 0) {
      // Deadlines build on the previous deadline, so small oversleeps do not add up: at 50 frames
      // per second they stay 20 ms apart.
      next += std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / Application::targetFrameRate));
      const auto now = Clock::now();
      if (next < now) next = now;  // behind: no catching up in a burst
      std::this_thread::sleep_until(next);
    }
    const auto now = Clock::now();
    dt = std::chrono::duration<float>(now - last).count();
    last = now;
  }
  if (!shot) {
    Log::Error("Screenshot not taken: the run ended before " + std::to_string(options.screenshotAt) + " s");
    status = 1;
  }
  return status;
}

}  // namespace engine

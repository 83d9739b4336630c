// The render demo on its own: opens the window and shows the test scene until closed or Esc.
#include "engine/engine.h"
#include "engine/render/window_service.h"
#include "engine/render/windowed_run.h"
#include "examples/render_demo/render_demo.h"

int main() {
  engine::Engine engine(engine::EngineOptions{false});
  if (!engine::WindowService::Get().Open({})) return 1;
  render_demo::Build();
  return engine::RunWindowed(engine, {});
}

// Frames per second of the renderer offscreen (SDL_VIDEODRIVER=offscreen, Mesa's llvmpipe here) at
// 1280 × 720, v-sync off, the frame presented as the game presents it and then waited for: the
// offscreen surface's swap does not make the rasteriser draw the frame (a window's does), and
// without the wait a frame that nothing reads back is partly never drawn, which flatters the
// figures of a still scene:
//   BM_RenderFrame/N/1   N lit meshes (boxes, spheres and capsules under the sun with shadows and fog)
//                        seen by a camera, and a full HUD (panels, labels, buttons, a filled bar)
//   BM_RenderFrame/N/0   the same without the HUD
//   BM_RenderFrame/N/1/M with the HUD, and M meshes moving every frame, so the sun's shadow map is
//                        drawn again each frame where they are (in a still scene it is kept)
//   BM_RenderFrame/N/1/M/L   and L point lights over the field (lamps on a grid, range 8)
//   BM_RenderFrame/N/1/M/L/S and the camera moving sideways at S units a second, as it follows a
//                            running hero: the kept shadow map is drawn again at each of its steps
// Counters: fps (frames per second of wall time), cpu_ms (processor time of all threads per frame)
// and the draw calls of one frame.

#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "bench/frame_counters.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window_service.h"
#include "engine/ui/ui.h"
#include "engine/ui/ui_builder.h"

namespace {

using namespace engine;

using bench::ProcessCpuSeconds;

Transform* g_camera = nullptr;

std::vector<Transform*> BuildScene(int meshes, int movers) {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform()->SetPosition({0, 25, -60});
  cam->transform()->LookAt(glm::vec3(0, 0, 10));
  cam->AddComponent<Camera>();
  g_camera = cam->transform();
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, -30, 0});
  sun->AddComponent<Light>();
  RenderSettings::fog = true;
  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, {0.4f, 0.6f, 0.4f, 1});
  ground->transform()->SetLocalScale({20, 1, 20});
  const PrimitiveType types[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Capsule};
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(meshes))));
  std::vector<Transform*> moving;
  // Movers come from the front rows, spread across them, well inside the shadowed area.
  int stride = movers > 0 ? std::max(1, std::min(meshes, side * 4) / movers) : 1;
  if (stride % 3 == 0) ++stride;  // all three shapes among them
  for (int i = 0; i < meshes; ++i) {
    const glm::vec4 color(0.3f + 0.7f * static_cast<float>(i % 7) / 7.0f, 0.5f,
                          0.3f + 0.7f * static_cast<float>(i % 5) / 5.0f, 1);
    GameObject* go = CreatePrimitive(types[i % 3], color);
    const float x = (static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * 2.2f;
    const int row = i / side;
    const float z = static_cast<float>(row) * 2.2f - 20.0f;
    go->transform()->SetPosition({x, 1.0f, z});
    if (static_cast<int>(moving.size()) < movers && (i + side / 2) % stride == 0) moving.push_back(go->transform());
  }
  return moving;
}

void BuildLamps(int lamps) {
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(lamps))));
  for (int i = 0; i < lamps; ++i) {
    GameObject* go = GameObject::Create("Lamp");
    const int row = i / side;
    go->transform()->SetPosition({(static_cast<float>(i % side) - static_cast<float>(side) * 0.5f) * 10.0f, 4.0f,
                                  static_cast<float>(row) * 10.0f - 20.0f});
    auto* light = go->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 8.0f;
    light->color = {1.0f, 0.8f, 0.5f, 1.0f};
    light->intensity = 1.5f;
  }
}

void BuildHud() {
  GameObject* canvasGo = GameObject::CreateWith<RectTransform>("HUD");
  canvasGo->AddComponent<Canvas>();
  Transform* hud = canvasGo->transform();
  for (int i = 0; i < 12; ++i) {
    const float x = static_cast<float>(i % 4) * 0.25f;
    const int row = i / 4;
    const float y = static_cast<float>(row) * 0.1f;
    ui_builder::Box("Panel", hud, {x + 0.01f, y + 0.01f}, {x + 0.24f, y + 0.09f}, {0, 0, 0, 0.5f});
    ui_builder::Label("Label", hud, {x + 0.02f, y + 0.01f}, {x + 0.24f, y + 0.09f}, 20, TextAnchor::MiddleLeft,
                      {1, 1, 1, 1}, "Coins <color=#ffd24aff>" + std::to_string(i * 137) + "</color>");
  }
  for (int i = 0; i < 4; ++i) {
    const float x = 0.75f + static_cast<float>(i % 2) * 0.12f;
    const int row = i / 2;
    const float y = 0.8f + static_cast<float>(row) * 0.1f;
    ui_builder::TextButton("Button", hud, {x, y}, {x + 0.11f, y + 0.08f}, {0.2f, 0.4f, 0.9f, 0.9f}, "Pause", 18,
                           {1, 1, 1, 1});
  }
  Image* bar = ui_builder::Box("Health", hud, {0.3f, 0.92f}, {0.7f, 0.96f}, {0.9f, 0.2f, 0.2f, 1});
  bar->type = ImageType::Filled;
  bar->SetFillAmount(0.7f);
  ui_builder::Label("Timer", hud, {0.4f, 0.85f}, {0.6f, 0.91f}, 28, TextAnchor::MiddleCenter, {1, 1, 1, 1}, "02:17");
}

void BM_RenderFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  Log::SetEchoToStderr(false);
  {
    Engine engine(EngineOptions{false});
    WindowOptions options;
    options.vsync = false;
    options.hidden = true;
    if (!WindowService::Get().Open(options)) {
      state.SkipWithError("no window");
      return;
    }
    const std::vector<Transform*> moving =
        BuildScene(static_cast<int>(state.range(0)), static_cast<int>(state.range(2)));
    if (state.range(1) != 0) BuildHud();
    BuildLamps(static_cast<int>(state.range(3)));
    const auto cameraSpeed = static_cast<float>(state.range(4));
    engine.Step(1.0f / 60.0f);
    float t = 0.0f;
    const double cpuBefore = ProcessCpuSeconds();
    for (auto _ : state) {
      // Each mover goes round a small circle of its own, a step of a few shadow texels a frame.
      t += 1.0f / 60.0f;
      if (cameraSpeed != 0.0f) {
        // Back and forth over 20 units, so the view stays over the field.
        const float x = std::fmod(t * cameraSpeed, 40.0f);
        g_camera->SetPosition({x < 20.0f ? x - 10.0f : 30.0f - x, 25.0f, -60.0f});
      }
      for (std::size_t k = 0; k < moving.size(); ++k) {
        const float a = t * 3.0f + static_cast<float>(k);
        moving[k]->SetPosition(moving[k]->position() + 0.05f * glm::vec3(std::cos(a), 0.0f, std::sin(a)));
      }
      engine.Step(1.0f / 60.0f);
      Renderer::Finish();
    }
    const double cpuSpent = ProcessCpuSeconds() - cpuBefore;
    const RenderStats& stats = WindowService::Get().renderer()->stats();
    bench::SetFrameCounters(state, cpuSpent, stats);
    state.counters["lights"] = stats.localLights;
    state.counters["lit"] = stats.locallyLit;
  }
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_RenderFrame)
    ->Args({0, 0, 0, 0, 0})
    ->Args({200, 1, 0, 0, 0})
    ->Args({2000, 1, 0, 0, 0})
    ->Args({2000, 0, 0, 0, 0})
    ->Args({200, 1, 1, 0, 0})
    ->Args({2000, 1, 1, 0, 0})
    ->Args({2000, 1, 30, 0, 0})
    ->Args({2000, 1, 0, 100, 0})
    ->Args({2000, 1, 30, 100, 0})
    ->Args({2000, 1, 30, 0, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

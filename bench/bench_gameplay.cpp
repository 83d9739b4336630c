// Frames of the gameplay scene's city offscreen (SDL_VIDEODRIVER=offscreen, Mesa's llvmpipe here) at
// 1280 × 720, v-sync off, each a whole engine frame: the traffic's physics, the HUD with its
// minimap, the sun's shadows and the frame presented as the game presents it.
//   BM_CityFrame/24   the city with its 24 traffic cars, the on-foot camera behind a stand-in hero at
//                     the start point looking north over the river, the gameplay HUD
//   BM_CityFrame/0    the same streets without traffic
//   BM_GamePlayFrame  the game's own "GamePlay" scene as a player plays it: level 4 (Crossfire) with
//                     the city's traffic, the three heroes, the level controller's HUD over the
//                     gameplay HUD, the hero at the first point and the two gunmen shooting at him
// Counters: fps, cpu_ms (processor time of all threads per frame), the draw calls, meshes and
// triangles of one frame. With SKYLINE_BENCH_SHOT=/path.png the last frame is saved there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>

#include "bench/frame_counters.h"
#include "engine/application.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/window_service.h"
#include "engine/scene_manager.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "framework/framework_enums.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "game/automation/runner.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_world.h"
#include "game/scenes/gameplay_scene.h"
#include "gameplay/prefabs/hud_prefab.h"
#include "platform/action_controller/action_camera.h"
#include "platform/minimap/minimap.h"

namespace {

using namespace engine;

using bench::ProcessCpuSeconds;

// Runs the benchmark's frames and sets its counters; the last frame goes to SKYLINE_BENCH_SHOT.
void Measure(benchmark::State& state, Engine& engine) {
  const double cpuBefore = ProcessCpuSeconds();
  for (auto _ : state) {
    engine.Step(1.0f / 60.0f);
    // The offscreen swap does not make the software rasteriser finish the frame: wait for it.
    Renderer::Finish();
  }
  const double cpuSpent = ProcessCpuSeconds() - cpuBefore;
  Renderer* renderer = WindowService::Get().renderer();
  const RenderStats& stats = renderer->stats();
  bench::SetFrameCounters(state, cpuSpent, stats);
  if (const char* shot = std::getenv("SKYLINE_BENCH_SHOT"); shot != nullptr && *shot != '\0') {
    Renderer::Screenshot(shot);
  }
}

bool OpenWindow(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  WindowOptions options;
  options.vsync = false;
  options.hidden = true;
  if (WindowService::Get().Open(options)) return true;
  state.SkipWithError("no window");
  return false;
}

void BM_CityFrame(benchmark::State& state) {
  Log::SetEchoToStderr(false);
  {
    Engine engine(EngineOptions{false});
    if (!OpenWindow(state)) return;
    game::CityWorldOptions cityOptions;
    cityOptions.trafficCars = static_cast<int>(state.range(0));
    game::CityWorld city = game::BuildCityWorld(cityOptions);
    gameplay_prefabs::Hud hud = gameplay_prefabs::BuildHud();
    // A stand-in for the hero: what the on-foot camera follows and the minimap centres on.
    GameObject* hero = CreatePrimitive(PrimitiveType::Capsule, glm::vec4(0.2f, 0.3f, 0.8f, 1.0f), "Hero");
    hero->transform()->SetPosition(game::city::StartPoint() + glm::vec3(0.0f, 1.0f, 0.0f));
    hero->transform()->SetEulerAngles(glm::vec3(0.0f, 180.0f, 0.0f));
    auto* rig = hud.manager->ActionCameraObject->GetComponent<platform::action_controller::ActionCamera>();
    rig->target = hero->transform();
    rig->SetYaw(180.0f);
    hud.manager->map->SetTarget(hero);
    for (const glm::vec3& at : {glm::vec3(0.0f, 0.0f, 60.0f), glm::vec3(-40.0f, 0.0f, -30.0f)}) {
      GameObject* marker = GameObject::Create("Objective");
      marker->transform()->SetPosition(game::city::StartPoint() + at);
      marker->AddComponent<platform::minimap::MapItem>();
    }
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);  // the rig settles, the traffic moves off
    Measure(state, engine);
  }
  Log::SetEchoToStderr(true);
}
BENCHMARK(BM_CityFrame)->Arg(24)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void PressButton(const char* name) {
  GameObject* go = GameObject::Find(name);
  if (auto* button = go != nullptr ? go->GetComponent<Button>() : nullptr) button->Click();
}

void BM_GamePlayFrame(benchmark::State& state) {
  namespace FG = LumoraInteractive::Forgeline;
  Log::SetEchoToStderr(false);
  const std::filesystem::path data = std::filesystem::temp_directory_path() / "skyline-bench-gameplay";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  {
    Engine engine(EngineOptions{false});
    if (!OpenWindow(state)) return;
    Application::SetPersistentDataPath(data.string());
    FG::FGL_SaveSystem::LoadProgress();
    FG::SaveData::Instance->Level = 4;
    FG::FGL_SaveSystem::SaveProgress();
    SceneManager::Register("GamePlay", [] { (void)game::BuildGameplayScene(FG::GameMode::LevelMode); });
    (void)FG::GameManager::Instance();
    SceneManager::LoadScene("GamePlay");
    for (int i = 0; i < 3; ++i) engine.Step(1.0f / 60.0f);
    PressButton("HideLevelBrief");
    engine.Step(1.0f / 60.0f);
    // At the corner the gunmen come out: the frames measured are a fight among the traffic.
    GameObject* hero = game::automation::ScriptRunner::Resolve("hero");
    GameObject* point = game::automation::ScriptRunner::Resolve("objective");
    if (hero == nullptr || point == nullptr) {
      state.SkipWithError("level 4 did not start");
      return;
    }
    hero->transform()->SetPosition(point->transform()->position());
    for (int i = 0; i < 30; ++i) engine.Step(1.0f / 60.0f);
    Measure(state, engine);
  }
  Log::SetEchoToStderr(true);
  std::filesystem::remove_all(data);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

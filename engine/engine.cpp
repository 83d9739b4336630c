#include "engine/engine.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/log.h"
#include "engine/time.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

Engine::Engine(EngineOptions options) : options_(options) {
  if (g_current != nullptr) {
    std::fprintf(stderr, "engine: a second Engine was created while one is alive\n");
    std::abort();
  }
  g_current = this;
  Time::Reset();
  scheduler_ = std::make_unique<Scheduler>();
  world_ = std::make_unique<World>();
  scenes_ = std::make_unique<SceneManagerState>();
}

Engine::~Engine() {
  // Routine frames go first, while every object their locals may touch still exists; the second
  // clear takes whatever the objects' OnDestroy started.
  scheduler_->Clear();
  world_->DestroyEverything();
  scheduler_->Clear();
  // Services go in reverse creation order: later ones may rely on earlier ones.
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) {
    for (auto s = services_.begin(); s != services_.end(); ++s) {
      if (s->second.get() == *it) {
        services_.erase(s);
        break;
      }
    }
  }
  serviceOrder_.clear();
  world_.reset();
  scheduler_.reset();
  scenes_.reset();
  g_current = nullptr;
}

Engine& Engine::Current() {
  if (g_current == nullptr) {
    std::fprintf(stderr, "engine: no Engine exists\n");
    std::abort();
  }
  return *g_current;
}

bool Engine::Exists() { return g_current != nullptr; }

template <class Fn>
void Engine::ForEachService(Fn&& fn) {
  // A service may create another one during its call; the newcomer joins from the next frame.
  const std::vector<EngineService*> services = serviceOrder_;
  for (EngineService* s : services) fn(*s);
}

void Engine::Step(float realDt) {
  // One bad reading of the frame clock must not poison the clocks for good: such a frame counts as
  // instant, with one warning per run of bad frames.
  if (!std::isfinite(realDt) || realDt < 0.0f) {
    if (!badFrameTime_)
      Log::Warning("Frame time " + std::to_string(realDt) +
                   " s is not a finite, non-negative number; the frame counts as 0 s.");
    badFrameTime_ = true;
    realDt = 0.0f;
  } else {
    badFrameTime_ = false;
  }
  inStep_ = true;
  // The whole frame walks objects: a DestroyImmediate anywhere in it frees memory at its end only.
  std::optional<detail::CallbackScope> inFrame(std::in_place);

  const float scaled = realDt * Time::timeScale;
  Time::unscaledDeltaTime = realDt;
  Time::deltaTime = scaled;
  Time::timeAsDouble += scaled;
  Time::unscaledTimeAsDouble += realDt;
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  ++Time::frameCount;

  // 1. input and outside work
  ForEachService([](EngineService& s) { s.EarlyFrame(); });
  scheduler_->ResumePolled();

  // 2. Start
  world_->RunPendingStarts();

  // 3. fixed steps
  fixedAccumulator_ += scaled;
  const double fixedDt = Time::fixedDeltaTime;
  int steps = 0;
  while (fixedDt > 0.0 && fixedAccumulator_ + 1e-7 >= fixedDt && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixedDt;
    ++steps;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::fixedTime += Time::fixedDeltaTime;
    world_->RunFixedUpdate();
    ForEachService([](EngineService& s) { s.FixedStep(); });
    scheduler_->ResumeFixed();
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;
  }
  // A frame that owes more than the cap drops the rest rather than spiralling.
  if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ >= fixedDt) fixedAccumulator_ = 0.0;

  // 4. Start of components created in the fixed steps, then Update
  world_->RunPendingStarts();
  world_->RunUpdate();

  // 5. routines, then delayed calls
  scheduler_->ResumeFrame();
  scheduler_->RunInvokes();

  // 6. animation
  ForEachService([](EngineService& s) { s.Animate(); });

  // 7. LateUpdate and rendering
  world_->RunLateUpdate();
  ForEachService([](EngineService& s) { s.Render(); });

  // 8. end of frame; the records of routines the flush stopped go with their objects
  world_->FlushDestroyed();
  scheduler_->Sweep();
  ForEachService([](EngineService& s) { s.EndFrame(); });
  inFrame.reset();
  scenes_->EndFrame(*world_, realDt);
  inStep_ = false;
}

}  // namespace engine

#pragma once
// The engine: one instance at a time owns the world, the scheduler, the scenes and the services
// (physics, animation, UI, audio, web...). Engine::Step(realDt) advances one frame in a fixed order
// that every test can rely on:
//   1. services' EarlyFrame (input, web requests polled), then routines waiting on polled work;
//   2. Start of every component that has not started;
//   3. fixed steps as many as the scaled time owes (at most 8 a frame), each: FixedUpdate, the
//      services' FixedStep (physics step and trigger callbacks), routines waiting for the fixed update;
//      inside a fixed step Time::deltaTime equals Time::fixedDeltaTime;
//   4. Start of components created during the fixed steps; Update;
//   5. routines (next-frame, timed and predicate waits), then delayed and repeating calls that are due;
//   6. services' Animate (animators advance and fire their events);
//   7. LateUpdate; services' Render;
//   8. end of frame: OnDisable/OnDestroy of destroyed objects and their memory, then a pending scene load.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene_manager.h"
#include "engine/scheduler.h"
#include "engine/world.h"

namespace engine {

// A subsystem that takes part in the frame loop. Services are created on first use, per engine, and
// called in creation order within each phase.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void EarlyFrame() {}
  virtual void FixedStep() {}
  virtual void Animate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

struct EngineOptions {
  bool headless = true;  // no window, no GL, silent audio
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();  // the live engine; aborts when there is none
  static bool Exists();

  void Step(float realDt);

  World& world() { return *world_; }
  Scheduler& scheduler() { return *scheduler_; }
  SceneManagerState& scenes() { return *scenes_; }
  [[nodiscard]] const EngineOptions& options() const { return options_; }
  [[nodiscard]] bool inStep() const { return inStep_; }

  template <class S>
  S& Service() {
    auto it = services_.find(typeid(S));
    if (it != services_.end()) return static_cast<S&>(*it->second);
    auto owned = std::make_unique<S>();
    S& ref = *owned;
    serviceOrder_.push_back(owned.get());
    services_.emplace(typeid(S), std::move(owned));
    return ref;
  }
  template <class S>
  S* FindService() {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

 private:
  template <class Fn>
  void ForEachService(Fn&& fn);

  EngineOptions options_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<World> world_;
  std::unique_ptr<SceneManagerState> scenes_;
  std::unordered_map<std::type_index, std::unique_ptr<EngineService>> services_;
  std::vector<EngineService*> serviceOrder_;
  double fixedAccumulator_ = 0.0;
  bool inStep_ = false;
  bool badFrameTime_ = false;  // the last frame time was refused
};

}  // namespace engine

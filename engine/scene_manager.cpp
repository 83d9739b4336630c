#include "engine/scene_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/world.h"

namespace engine {

void AsyncOperation::await_suspend(Routine::HandleType h) {
  WaitAwaiter wait{WaitKind::Until, 0.0, [done = done_] { return *done; }};
  wait.await_suspend(h);
}

void SceneManagerState::Register(const std::string& name, SceneBuilder builder) {
  builders_[name] = std::move(builder);
}

bool SceneManagerState::IsRegistered(const std::string& name) const { return builders_.count(name) > 0; }

void SceneManagerState::LoadScene(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
    return;
  }
  pending_ = name;
  pendingRequest_ = nextRequest_++;
}

std::shared_ptr<AsyncOperation> SceneManagerState::LoadSceneAsync(const std::string& name) {
  if (!IsRegistered(name)) {
    Log::Error("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings.");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->scene_ = name;
  auto it = loadTimes_.find(name);
  op->loadTime_ = it != loadTimes_.end() ? it->second : defaultLoadTime_;
  op->request_ = nextRequest_++;
  asyncQueue_.push_back(op);
  return op;
}

void SceneManagerState::EndFrame(World& world, float unscaledDt) {
  // A plain load replaces the background loads asked for before it (they are first in the queue).
  while (!pending_.empty() && !asyncQueue_.empty() && asyncQueue_.front()->request_ < pendingRequest_) {
    std::shared_ptr<AsyncOperation> replaced = std::move(asyncQueue_.front());
    asyncQueue_.pop_front();
    Log::Info("Scene '" + replaced->scene_ + "' was not activated: a later load of '" + pending_ + "' replaced it.");
    replaced->progress_ = 1.0f;
    *replaced->done_ = true;
  }
  // Background loads finish one after another in the order they were asked for; only the first one
  // advances, so a later request never strands an earlier operation that a routine awaits.
  if (!asyncQueue_.empty()) {
    AsyncOperation& op = *asyncQueue_.front();
    op.elapsed_ += unscaledDt;
    const float fraction = op.loadTime_ <= 0.0f ? 1.0f : std::min(1.0f, op.elapsed_ / op.loadTime_);
    op.progress_ = 0.9f * fraction;
    if (fraction >= 1.0f && op.allowSceneActivation) {
      std::shared_ptr<AsyncOperation> done = std::move(asyncQueue_.front());
      asyncQueue_.pop_front();
      pending_.clear();  // the background load wins over an older plain load
      Activate(world, done->scene_);
      done->progress_ = 1.0f;
      *done->done_ = true;
      return;
    }
  }
  if (!pending_.empty()) {
    const std::string name = std::move(pending_);
    pending_.clear();
    Activate(world, name);
  }
}

void SceneManagerState::Activate(World& world, const std::string& name) {
  // Everything but the persistent set goes, including objects made before any scene was loaded and
  // objects that an OnDestroy of the unloading scene creates (they still belong to that scene).
  for (int round = 0; round < 4; ++round) {
    bool destroyed = false;
    for (GameObject* root : world.Roots()) {
      if (world.SceneOf(*root) == kPersistentScene) continue;
      world.Destroy(*root);
      destroyed = true;
    }
    world.FlushDestroyed();
    if (!destroyed) break;
  }
  active_ = Scene{name, world.BeginScene()};
  const SceneBuilder builder = builders_[name];  // the builder may register scenes, itself included
  {
    World::BuildScope build(world);
    builder();
  }
  sceneLoaded.Invoke(active_);
}

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
  Engine::Current().scenes().Register(name, std::move(builder));
}
void SceneManager::LoadScene(const std::string& name) { Engine::Current().scenes().LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  return Engine::Current().scenes().LoadSceneAsync(name);
}
Scene SceneManager::GetActiveScene() { return Engine::Current().scenes().GetActiveScene(); }
void SceneManager::SetLoadTime(const std::string& name, float seconds) {
  Engine::Current().scenes().SetLoadTime(name, seconds);
}
void SceneManager::SetDefaultLoadTime(float seconds) { Engine::Current().scenes().SetDefaultLoadTime(seconds); }
Event<const Scene&>& SceneManager::sceneLoaded() { return Engine::Current().scenes().sceneLoaded; }

}  // namespace engine

#pragma once
// Scenes by name. A scene is a builder that creates its objects and sets their fields, as the editor
// would. LoadScene replaces every non-persistent object at the end of the frame; LoadSceneAsync loads
// over a per-scene load time and holds at 0.9 until allowSceneActivation is set. Of a plain load and a
// background load, the one asked for later wins: a background load that a later plain load replaces
// finishes without activating its scene, so whatever awaits it goes on.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/event.h"
#include "engine/game_object.h"

namespace engine {

struct Scene {
  std::string name;
  SceneId id = 0;
  [[nodiscard]] bool IsValid() const { return id != 0; }
};

class AsyncOperation {
 public:
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool isDone() const { return *done_; }
  bool allowSceneActivation = true;
  [[nodiscard]] const std::string& sceneName() const { return scene_; }

  // co_await op waits until the load has finished. The compiler may await a copy of the operation
  // (`co_await *op` copies with some compilers), so the wait reads a flag that copies share.
  bool await_ready() const noexcept { return *done_; }
  void await_suspend(Routine::HandleType h);
  void await_resume() const noexcept {}

 private:
  friend class SceneManagerState;
  std::string scene_;
  float progress_ = 0.0f;
  float elapsed_ = 0.0f;
  float loadTime_ = 0.0f;
  std::shared_ptr<bool> done_ = std::make_shared<bool>(false);
  std::uint64_t request_ = 0;  // when it was asked for, among every load request
};

using SceneBuilder = std::function<void()>;

// Per-engine scene state; the static SceneManager below is the game's door to it.
class SceneManagerState {
 public:
  void Register(const std::string& name, SceneBuilder builder);
  [[nodiscard]] bool IsRegistered(const std::string& name) const;
  void LoadScene(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  [[nodiscard]] Scene GetActiveScene() const { return active_; }
  void SetLoadTime(const std::string& name, float seconds) { loadTimes_[name] = seconds; }
  void SetDefaultLoadTime(float seconds) { defaultLoadTime_ = seconds; }

  // Called by the engine at the end of each frame.
  void EndFrame(World& world, float unscaledDt);

  Event<const Scene&> sceneLoaded;

 private:
  void Activate(World& world, const std::string& name);
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::unordered_map<std::string, float> loadTimes_;
  float defaultLoadTime_ = 0.1f;
  std::string pending_;
  std::uint64_t pendingRequest_ = 0;
  std::uint64_t nextRequest_ = 1;
  std::deque<std::shared_ptr<AsyncOperation>> asyncQueue_;
  Scene active_{"", 0};
};

class SceneManager {
 public:
  static void Register(const std::string& name, SceneBuilder builder);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
  static void SetLoadTime(const std::string& name, float seconds);
  static void SetDefaultLoadTime(float seconds);
  static Event<const Scene&>& sceneLoaded();
};

}  // namespace engine

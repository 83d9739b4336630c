#pragma once
// World: owns every game object of one engine and carries out the object lifecycle — creation and
// the build scope, activation, enabling, destruction at the end of the frame, scene membership.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class World {
 public:
  // Logged when destroy callbacks keep destroying (or creating) objects past the round limit of a
  // flush or of the engine's teardown.
  static constexpr const char* kRoundLimitWarning =
      "Destroy callbacks did not settle within the round limit: what OnDisable/OnDestroy kept destroying or "
      "creating is left for the next frame (at shutdown it is freed without callbacks).";

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // While a build scope is open, AddComponent only attaches; when the outermost scope closes, Awake
  // then OnEnable run component by component in hierarchy order, liveness re-checked before each.
  class BuildScope {
   public:
    explicit BuildScope(World& world);
    ~BuildScope();
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };
  [[nodiscard]] bool building() const { return buildDepth_ > 0; }

  GameObject* CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  Component* Attach(GameObject& go, std::unique_ptr<Component> component, bool hasUpdate, bool hasFixedUpdate,
                    bool hasLateUpdate);
  void SetActive(GameObject& go, bool active);
  void SetEnabled(Component& component, bool enabled);
  void Destroy(Object& object);
  void DestroyImmediate(Object& object);
  void DontDestroyOnLoad(GameObject& go);
  void OnParentChanged(GameObject& go);  // re-computes activeInHierarchy below go

  [[nodiscard]] std::vector<GameObject*> AliveObjects() const;
  [[nodiscard]] std::vector<GameObject*> Roots() const;  // alive roots in creation order

  // Scenes: every root belongs to one. Objects created at run time go to the active scene.
  [[nodiscard]] SceneId activeScene() const { return activeScene_; }
  SceneId BeginScene();              // a new scene id, made active
  void DestroyScene(SceneId scene);  // every root of that scene, as Destroy does
  [[nodiscard]] SceneId SceneOf(const GameObject& go) const;

  // Frame phases, called by the engine.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();  // OnDisable/OnDestroy of destroyed objects, then their memory
  void DestroyEverything();

 private:
  void WakeComponent(Component& c);
  void EnableComponentIfNeeded(Component& c);
  void DisableComponentIfNeeded(Component& c);
  void RunComponentDestroy(Component& c);  // OnDisable/OnDestroy of one component, its routines and calls
  void PropagateActive(GameObject& go, bool parentActive);
  void MarkDeadRecursive(GameObject& go);
  void RunDestroyCallbacks(GameObject& go);
  // One round limit of destroy callbacks; false when callbacks were still destroying at the limit.
  [[nodiscard]] bool FlushRounds();
  void EndBuild();
  template <class Fn>
  void WalkBehaviours(std::vector<Component*>& list, Fn&& call);

  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order
  std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_;
  std::vector<Handle> startQueue_;
  std::vector<Handle> pendingWake_;
  std::vector<GameObject*> pendingObjectFrees_;  // destroyed objects waiting for the end of the frame
  std::vector<Component*> destroyedComponents_;
  int buildDepth_ = 0;
  bool roundLimitWarned_ = false;  // the last flush hit its round limit, and said so
  SceneId activeScene_ = 0;
  SceneId nextScene_ = 1;
  std::uint64_t nextCreationOrder_ = 1;
};

}  // namespace engine

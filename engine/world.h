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

  // While the engine walks objects, memory is never freed under the walk's feet.
  void SetInFrame(bool inFrame) { inFrame_ = inFrame; }

 private:
  void WakeComponent(Component& c);
  void EnableComponentIfNeeded(Component& c);
  void DisableComponentIfNeeded(Component& c);
  void RunComponentDestroy(Component& c);  // OnDisable/OnDestroy of one component, its routines and calls
  void PropagateActive(GameObject& go, bool parentActive);
  void MarkDeadRecursive(GameObject& go);
  void RunDestroyCallbacks(GameObject& go);
  void FreeObject(GameObject* go);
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
  bool inFrame_ = false;
  bool listsDirty_ = false;
  SceneId activeScene_ = 0;
  SceneId nextScene_ = 1;
  std::uint64_t nextCreationOrder_ = 1;
};

}  // namespace engine

#pragma once
// GameObject: a named node of the scene with a Transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace engine {

class World;
World& CurrentWorld();

// Which set of objects a root belongs to: a loaded scene, or the persistent set that survives loads.
using SceneId = int;
constexpr SceneId kPersistentScene = -1;

class GameObject final : public Object {
 public:
  // Creates an active object. Without a parent it belongs to the active scene.
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  // Creates an object whose transform is of another kind (a RectTransform for UI).
  template <class TTransform>
  static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

  static GameObject* Find(std::string_view name);  // active objects only
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  [[nodiscard]] Transform* transform() const { return transform_; }
  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  [[nodiscard]] bool CompareTag(std::string_view t) const { return tag == t; }
  [[nodiscard]] SceneId scene() const;

  // Adds a component. Inside a scene or prefab build it only attaches (Awake and OnEnable run when the
  // build ends); otherwise Awake and OnEnable run inside this call.
  template <class T, class... Args>
  T* AddComponent(Args&&... args);

  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  [[nodiscard]] std::uint64_t creationOrder() const { return creationOrder_; }

 private:
  friend class World;
  friend class Transform;
  GameObject(std::string name, std::unique_ptr<Transform> transform);
  static GameObject* CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform);
  Component* Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasFixedUpdate, bool hasLateUpdate);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  SceneId rootScene_ = 0;  // meaningful for roots; children take their root's
  std::uint64_t creationOrder_ = 0;
  bool freeing_ = false;  // its memory goes in the end-of-frame pass now running
};

// `name` is moved on; the check misreads the call, whose arguments depend on TTransform.
template <class TTransform>
// NOLINTNEXTLINE(performance-unnecessary-value-param)
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  return CreateWithTransform(std::move(name), parent, std::make_unique<TTransform>());
}

// Whether T declares (or inherits from a class below Component) the named hook. Only components that
// have an Update are walked each frame.
#define ENGINE_DECLARES_HOOK(T, Hook) (!std::is_same_v<decltype(&T::Hook), void (Component::*)()>)

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has its transform from creation; use CreateWith");
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  return static_cast<T*>(Attach(std::move(component), ENGINE_DECLARES_HOOK(T, Update),
                                ENGINE_DECLARES_HOOK(T, FixedUpdate), ENGINE_DECLARES_HOOK(T, LateUpdate)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!IsAlive() || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& c : components_) {
    if (!c->IsAlive()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (int i = 0; i < transform_->childCount(); ++i) {
    transform_->GetChild(i)->gameObject()->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
    if (T* found = t->gameObject()->GetComponent<T>()) return found;
  }
  return nullptr;
}

// Component's forwards to its object.
template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

// Finds over every loaded scene and the persistent set. Components attached but not yet awake are seen.
std::vector<GameObject*> AllGameObjects();  // alive objects in creation order

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  for (GameObject* go : AllGameObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    if (T* t = go->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (GameObject* go : AllGameObjects()) {
    if (!includeInactive && !go->activeInHierarchy()) continue;
    for (T* t : go->GetComponents<T>()) out.push_back(t);
  }
  return out;
}

// Destroys at once as far as the game can see (handles empty, finds skip it, no more callbacks);
// OnDisable/OnDestroy run and memory is freed at the end of the frame. With a delay, in scaled time.
void Destroy(Object* object, float delay = 0.0f);
template <class T>
void Destroy(const Ref<T>& ref, float delay = 0.0f) {
  Destroy(static_cast<Object*>(ref.get()), delay);
}
// Runs OnDisable/OnDestroy now and takes the object out of the hierarchy. Its memory goes at once
// when called from plain code outside a frame, otherwise at the end of the frame, so the engine walk
// or the hook that called it never reads a freed object.
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(Object* object);

}  // namespace engine

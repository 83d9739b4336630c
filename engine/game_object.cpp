/*
 * Implements the non-template half of GameObject and the free functions that list, destroy and
 * keep objects. Creation, attaching, activation and destruction are forwarded to the World of the
 * current Engine, so they need a running engine. Lookups scan the World's list of alive objects,
 * and a delayed destroy goes through the engine's scheduler instead.
 */
#include "engine/game_object.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

World& CurrentWorld() { return Engine::Current().world(); }

GameObject::GameObject(std::string n, std::unique_ptr<Transform> transform) : name(std::move(n)) {
  // Taken before the move, which leaves the unique_ptr null. The transform is owned as the first
  // component, so GetComponent can find it too.
  transform_ = transform.get();
  components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return CreateWithTransform(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWithTransform(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  return CurrentWorld().CreateObject(std::move(name), parent, std::move(transform));
}

Component* GameObject::Attach(std::unique_ptr<Component> component, bool hasUpdate, bool hasFixedUpdate,
                              bool hasLateUpdate) {
  return CurrentWorld().Attach(*this, std::move(component), hasUpdate, hasFixedUpdate, hasLateUpdate);
}

void GameObject::SetActive(bool active) { CurrentWorld().SetActive(*this, active); }

SceneId GameObject::scene() const { return CurrentWorld().SceneOf(*this); }

GameObject* GameObject::Find(std::string_view name) {
  // When names repeat, the first match in creation order wins.
  for (GameObject* go : CurrentWorld().AliveObjects()) {
    if (go->activeInHierarchy_ && go->name == name) return go;
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : CurrentWorld().AliveObjects()) {
    if (go->activeInHierarchy_ && go->tag == tag) return go;
  }
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  for (GameObject* go : CurrentWorld().AliveObjects()) {
    if (go->activeInHierarchy_ && go->tag == tag) out.push_back(go);
  }
  return out;
}

std::vector<GameObject*> AllGameObjects() { return CurrentWorld().AliveObjects(); }

void Destroy(Object* object, float delay) {
  // Null and already destroyed objects are ignored, so a second call does nothing.
  if (object == nullptr || !object->IsAlive()) return;
  if (delay > 0.0f) {
    // The scheduler gets a handle because the object may be gone before the delay ends. At time 10
    // a delay of 2.5 is due at 12.5.
    Engine::Current().scheduler().AddDelayedDestroy(object->handle(), Time::timeAsDouble + delay);
    return;
  }
  CurrentWorld().Destroy(*object);
}

void DestroyImmediate(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  CurrentWorld().DestroyImmediate(*object);
}

void DontDestroyOnLoad(Object* object) {
  if (object == nullptr || !object->IsAlive()) return;
  // A component stands for its whole object here.
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    CurrentWorld().DontDestroyOnLoad(*go);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    CurrentWorld().DontDestroyOnLoad(*c->gameObject());
  }
}

}  // namespace engine

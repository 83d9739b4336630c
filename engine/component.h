#pragma once
// Components: the behaviours attached to game objects. Override the hooks you need; the engine calls
// them in the order of its frame loop (see engine.h).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] const std::string& name() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  // Behaviour switch. Disabling stops Update and calls OnDisable; routines and delayed calls go on.
  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const { return enabledState_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Lifecycle hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}

  // Routines. Starting one on an inactive object logs an error and returns an empty handle.
  Coroutine StartCoroutine(Routine routine);
  void StopCoroutine(const Coroutine& coroutine);
  void StopAllCoroutines();

  // Delayed and repeating calls in scaled time, keyed by the member function so that the same
  // function can be asked about or cancelled. A call is made at most once per frame, so a delay of 0
  // runs in the next delayed-call phase and a repeat rate of 0 repeats every frame.
  template <class T>
  void Invoke(void (T::*method)(), float delay);
  template <class T>
  void InvokeRepeating(void (T::*method)(), float delay, float repeatRate);
  template <class T>
  [[nodiscard]] bool IsInvoking(void (T::*method)()) const;
  [[nodiscard]] bool IsInvoking() const;
  template <class T>
  void CancelInvoke(void (T::*method)());
  void CancelInvoke();

  // The key of a delayed call's member function; the same key events bind by.
  using MethodKey = ::engine::MethodKey;

 private:
  friend class World;
  friend class GameObject;
  void ScheduleInvoke(MethodKey key, std::function<void(Component&)> call, float delay, float repeatRate);
  [[nodiscard]] bool HasInvoke(const MethodKey* key) const;
  void RemoveInvokes(const MethodKey* key);

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;        // what the component asks for
  bool awoken_ = false;        // Awake has run
  bool enabledState_ = false;  // OnEnable has run and OnDisable has not since
  bool started_ = false;       // Start has run
  bool startQueued_ = false;
  bool pendingWake_ = false;  // attached during a build, waiting for the build to end
  bool destroyQueued_ = false;
  bool freeing_ = false;  // its memory goes in the end-of-frame pass now running
  bool hasUpdate_ = false, hasFixedUpdate_ = false, hasLateUpdate_ = false;
};

// The call names only the method; the scheduler passes the owner, so no call needs memory of its own.
template <class T>
void Component::Invoke(void (T::*method)(), float delay) {
  ScheduleInvoke(
      KeyOf(method), [method](Component& self) { (static_cast<T&>(self).*method)(); }, delay, -1.0f);
}

template <class T>
void Component::InvokeRepeating(void (T::*method)(), float delay, float repeatRate) {
  ScheduleInvoke(
      KeyOf(method), [method](Component& self) { (static_cast<T&>(self).*method)(); }, delay, repeatRate);
}

template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
  const MethodKey key = KeyOf(method);
  return HasInvoke(&key);
}

template <class T>
void Component::CancelInvoke(void (T::*method)()) {
  const MethodKey key = KeyOf(method);
  RemoveInvokes(&key);
}

}  // namespace engine

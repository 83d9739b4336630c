#include "engine/world.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {
// Destroy callbacks may destroy (or create) further objects; these bound how long a flush, and the
// engine's teardown, keep going after them.
constexpr int kFlushRounds = 16;
constexpr int kTeardownRounds = 4;
}  // namespace

World::World() = default;
World::~World() { DestroyEverything(); }

World::BuildScope::BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }
World::BuildScope::~BuildScope() {
  if (--world_.buildDepth_ == 0) world_.EndBuild();
}

GameObject* World::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  Transform* t = transform.get();
  std::unique_ptr<GameObject> owned(new GameObject(std::move(name), std::move(transform)));
  GameObject* go = owned.get();
  go->creationOrder_ = nextCreationOrder_++;
  t->gameObject_ = go;
  t->awoken_ = true;
  t->started_ = true;
  go->rootScene_ = activeScene_;
  objects_.push_back(std::move(owned));
  if (parent != nullptr && parent->IsAlive()) {
    t->parent_ = parent;
    parent->children_.push_back(t);
    go->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
  }
  t->OnParentChanged(false);  // a RectTransform lays itself out in its parent at once
  return go;
}

Component* World::Attach(GameObject& go, std::unique_ptr<Component> component, bool hasUpdate, bool hasFixedUpdate,
                         bool hasLateUpdate) {
  Component* c = component.get();
  c->gameObject_ = &go;
  c->hasUpdate_ = hasUpdate;
  c->hasFixedUpdate_ = hasFixedUpdate;
  c->hasLateUpdate_ = hasLateUpdate;
  go.components_.push_back(std::move(component));
  if (!go.IsAlive()) {
    // Never woken, so no callbacks are owed; its memory goes with the object's.
    c->MarkDead();
    c->destroyQueued_ = true;
    return c;
  }
  if (hasUpdate) updaters_.push_back(c);
  if (hasFixedUpdate) fixedUpdaters_.push_back(c);
  if (hasLateUpdate) lateUpdaters_.push_back(c);
  if (building()) {
    c->pendingWake_ = true;
    pendingWake_.push_back(c->handle());
  } else {
    WakeComponent(*c);
  }
  return c;
}

void World::WakeComponent(Component& c) {
  if (!c.IsAlive() || !c.gameObject_->activeInHierarchy_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    {
      const detail::CallbackScope inCallback;
      c.Awake();
    }
    if (!c.IsAlive()) return;
  }
  EnableComponentIfNeeded(c);
}

void World::EnableComponentIfNeeded(Component& c) {
  if (!c.IsAlive() || !c.awoken_ || !c.enabled_ || c.enabledState_ || !c.gameObject_->activeInHierarchy_) return;
  c.enabledState_ = true;
  if (!c.started_ && !c.startQueued_) {
    c.startQueued_ = true;
    startQueue_.push_back(c.handle());
  }
  const detail::CallbackScope inCallback;
  c.OnEnable();
}

void World::DisableComponentIfNeeded(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  const detail::CallbackScope inCallback;
  c.OnDisable();
}

void World::RunComponentDestroy(Component& c) {
  c.destroyQueued_ = true;
  DisableComponentIfNeeded(c);
  if (c.awoken_) {
    const detail::CallbackScope inCallback;
    c.OnDestroy();
  }
  detail::StopRoutinesOfDestroyed(c);
  c.RemoveInvokes(nullptr);
}

void World::SetEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (!c.IsAlive()) return;
  if (enabled) {
    if (!c.pendingWake_) WakeComponent(c);
  } else {
    DisableComponentIfNeeded(c);
  }
}

void World::SetActive(GameObject& go, bool active) {
  if (go.activeSelf_ == active) return;
  go.activeSelf_ = active;
  if (!go.IsAlive()) return;
  const Transform* parent = go.transform_->parent_;
  PropagateActive(go, parent == nullptr || parent->gameObject()->activeInHierarchy_);
}

void World::OnParentChanged(GameObject& go) {
  const Transform* parent = go.transform_->parent_;
  PropagateActive(go, parent == nullptr || parent->gameObject()->activeInHierarchy_);
}

void World::PropagateActive(GameObject& go, bool parentActive) {
  const bool now = parentActive && go.activeSelf_ && go.IsAlive();
  if (now == go.activeInHierarchy_) return;
  go.activeInHierarchy_ = now;
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (!c.IsAlive() || &c == go.transform_) continue;
    if (now) {
      if (!c.pendingWake_) WakeComponent(c);
    } else {
      DisableComponentIfNeeded(c);
      detail::StopRoutinesOf(c);
    }
    if (go.activeInHierarchy_ != now) return;  // a callback flipped this object again; that call finished the walk
  }
  const std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) {
    if (child->IsAlive()) PropagateActive(*child->gameObject(), go.activeInHierarchy_);
  }
}

void World::EndBuild() {
  std::vector<Handle> pending = std::move(pendingWake_);
  pendingWake_.clear();
  struct Item {
    std::vector<std::uint64_t> key;
    Component* component;  // valid until the first Awake below
    Handle handle;         // what the wake loop goes by, since an Awake may destroy any of them
  };
  std::vector<Item> items;
  items.reserve(pending.size());
  for (const Handle& h : pending) {
    auto* c = static_cast<Component*>(detail::ResolveObject(h));
    if (c == nullptr) continue;
    Item item{{}, c, h};
    // Hierarchy order (depth first, an object's components before its children): the root's
    // creation order, then sibling index + 1 at each level, then 0 and the component's place.
    std::vector<std::uint64_t> path;
    const Transform* t = c->gameObject_->transform_;
    while (t->parent_ != nullptr) {
      path.push_back(static_cast<std::uint64_t>(t->GetSiblingIndex()) + 1);
      t = t->parent_;
    }
    item.key.push_back(t->gameObject()->creationOrder_);
    item.key.insert(item.key.end(), path.rbegin(), path.rend());
    item.key.push_back(0);
    const auto& comps = c->gameObject_->components_;
    for (std::size_t i = 0; i < comps.size(); ++i) {
      if (comps[i].get() == c) item.key.push_back(i);
    }
    items.push_back(std::move(item));
  }
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
  for (Item& item : items) item.component->pendingWake_ = false;
  for (const Item& item : items) {
    if (auto* c = static_cast<Component*>(detail::ResolveObject(item.handle))) WakeComponent(*c);
  }
}

void World::Destroy(Object& object) {
  if (!object.IsAlive()) return;
  if (auto* go = dynamic_cast<GameObject*>(&object)) {
    MarkDeadRecursive(*go);
    pendingObjectFrees_.push_back(go);
    return;
  }
  auto* c = dynamic_cast<Component*>(&object);
  if (c == nullptr) return;
  SKYLINE_ASSERT(c != c->gameObject_->transform_,
                 "Destroy called on the Transform of GameObject '" + c->gameObject_->name + "' (instance id " +
                     std::to_string(c->GetInstanceID()) + "); destroy the GameObject instead");
  if (c == c->gameObject_->transform_) {
    Log::Error("Destroying the transform component is not permitted. Destroy the GameObject instead.");
    return;
  }
  c->MarkDead();
  destroyedComponents_.push_back(c);
}

void World::MarkDeadRecursive(GameObject& go) {
  go.MarkDead();
  for (auto& c : go.components_) {
    if (c->IsAlive()) c->MarkDead();
  }
  for (Transform* child : go.transform_->children_) {
    if (child->gameObject()->IsAlive()) MarkDeadRecursive(*child->gameObject());
  }
}

void World::RunDestroyCallbacks(GameObject& go) {
  for (std::size_t i = 0; i < go.components_.size(); ++i) {
    Component& c = *go.components_[i];
    if (&c == go.transform_ || c.destroyQueued_) continue;
    RunComponentDestroy(c);
  }
  if (go.transform_->children_.empty()) return;  // most objects are leaves: no copy to make
  const std::vector<Transform*> children = go.transform_->children_;
  for (Transform* child : children) RunDestroyCallbacks(*child->gameObject());
}

void World::DestroyImmediate(Object& object) {
  if (!object.IsAlive()) return;
  auto* go = dynamic_cast<GameObject*>(&object);
  auto* c = dynamic_cast<Component*>(&object);
  Destroy(object);
  if (go != nullptr) {
    RunDestroyCallbacks(*go);
    go->transform_->DetachFromParent();  // out of the hierarchy now, even when its memory has to wait
  } else if (c != nullptr && !c->IsAlive()) {
    RunComponentDestroy(*c);
  }
  if (!detail::CallbackScope::Active()) FlushDestroyed();
}

void World::DontDestroyOnLoad(GameObject& go) {
  // Keeping a child would keep its whole root (and so a second copy of the scene on every reload).
  if (go.transform_->parent_ != nullptr) {
    Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  go.rootScene_ = kPersistentScene;
}

SceneId World::SceneOf(const GameObject& go) const { return go.transform_->root()->gameObject()->rootScene_; }

SceneId World::BeginScene() {
  activeScene_ = nextScene_++;
  return activeScene_;
}

void World::DestroyScene(SceneId scene) {
  for (GameObject* root : Roots()) {
    if (root->rootScene_ == scene) Destroy(*root);
  }
}

std::vector<GameObject*> World::AliveObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  for (const auto& go : objects_) {
    if (go->IsAlive()) out.push_back(go.get());
  }
  return out;
}

std::vector<GameObject*> World::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& go : objects_) {
    if (go->IsAlive() && go->transform_->parent_ == nullptr) out.push_back(go.get());
  }
  return out;
}

void World::RunPendingStarts() {
  // Components created inside a Start wait for the next pass.
  std::vector<Handle> queue = std::move(startQueue_);
  startQueue_.clear();
  for (const Handle& h : queue) {
    auto* c = static_cast<Component*>(detail::ResolveObject(h));
    if (c == nullptr) continue;
    c->startQueued_ = false;
    if (!c->enabledState_ || c->started_) continue;
    c->started_ = true;
    const detail::CallbackScope inCallback;
    c->Start();
  }
}

template <class Fn>
void World::WalkBehaviours(std::vector<Component*>& list, Fn&& call) {
  // A copy, because hooks add to the list during the walk: those objects wait for the next frame.
  const std::vector<Component*> snapshot = list;  // NOLINT(performance-unnecessary-copy-initialization)
  const detail::CallbackScope inCallback;
  for (Component* c : snapshot) {
    if (c->IsAlive() && c->enabledState_ && c->started_) call(c);
  }
}

void World::RunFixedUpdate() {
  WalkBehaviours(fixedUpdaters_, [](Component* c) { c->FixedUpdate(); });
}
void World::RunUpdate() {
  WalkBehaviours(updaters_, [](Component* c) { c->Update(); });
}
void World::RunLateUpdate() {
  WalkBehaviours(lateUpdaters_, [](Component* c) { c->LateUpdate(); });
}

void World::FlushDestroyed() {
  // One warning per run of flushes that hit the limit, not one a frame while a callback keeps it up.
  const bool settled = FlushRounds();
  if (!settled && !roundLimitWarned_) Log::Warning(kRoundLimitWarning);
  roundLimitWarned_ = !settled;
}

bool World::FlushRounds() {
  for (int round = 0; round < kFlushRounds; ++round) {
    if (pendingObjectFrees_.empty() && destroyedComponents_.empty()) return true;
    std::vector<GameObject*> objects = std::move(pendingObjectFrees_);
    pendingObjectFrees_.clear();
    std::vector<Component*> components = std::move(destroyedComponents_);
    destroyedComponents_.clear();

    for (Component* c : components) {
      if (!c->destroyQueued_) RunComponentDestroy(*c);
    }
    for (GameObject* go : objects) RunDestroyCallbacks(*go);

    // What goes is marked on the objects themselves: the pass stays linear in what it frees.
    for (Component* c : components) c->freeing_ = true;
    std::vector<GameObject*> stack(objects.begin(), objects.end());
    while (!stack.empty()) {
      GameObject* go = stack.back();
      stack.pop_back();
      if (go->freeing_) continue;
      go->freeing_ = true;
      for (auto& c : go->components_) c->freeing_ = true;
      for (Transform* child : go->transform_->children_) stack.push_back(child->gameObject());
    }
    auto gone = [](const Component* c) { return c->freeing_; };
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(lateUpdaters_, gone);

    for (Component* c : components) {
      if (c->gameObject_->freeing_) continue;  // freed with its object below
      auto& comps = c->gameObject_->components_;
      std::erase_if(comps, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    for (GameObject* go : objects) {
      if (go->freeing_) go->transform_->DetachFromParent();
    }
    // Children first, so no freed transform is ever reached through a live parent.
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& p) {
      if (!p->freeing_) return false;
      p->transform_->children_.clear();
      p->transform_->parent_ = nullptr;
      return true;
    });
  }
  return pendingObjectFrees_.empty() && destroyedComponents_.empty();
}

void World::DestroyEverything() {
  for (int round = 0; round < kTeardownRounds && !objects_.empty(); ++round) {
    for (GameObject* root : Roots()) Destroy(*root);
    (void)FlushRounds();  // the next round takes up what this one left
  }
  if (!objects_.empty()) Log::Warning(kRoundLimitWarning);
  // Whatever is still queued points into the objects freed here.
  pendingObjectFrees_.clear();
  destroyedComponents_.clear();
  objects_.clear();
  updaters_.clear();
  fixedUpdaters_.clear();
  lateUpdaters_.clear();
}

}  // namespace engine

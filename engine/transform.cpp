/*
 * Stores each pose relative to its parent and works out world values on demand by walking up the
 * parent chain, with nothing cached. World setters convert to local values and pass through the
 * local setters, whose call to Changed carries the news down to observers. A link is held at both
 * ends, in parent_ and in the parent's children_, so both change together. The upward walks rely
 * on reaching a root, which is why SetParent refuses cycles.
 */
#include "engine/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/world.h"

namespace engine {

glm::quat Euler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

// Takes apart the product Euler builds, so the two must keep the same order. As asin gives x
// between -90 and 90, an input of (100, 0, 0) comes back as (80, 180, 180), the same rotation in
// other numbers.
glm::vec3 ToEulerDegrees(const glm::quat& rotation) {
  const glm::mat3 g = glm::mat3_cast(glm::normalize(rotation));
  auto m = [&g](int row, int col) { return g[col][row]; };  // glm is column-major
  float x, y, z;
  const float sx = -m(1, 2);
  // Near straight up or down, y and z turn about the same axis and the atan2 arguments below
  // shrink towards zero. So z is fixed at 0 and y carries the whole turn.
  if (std::fabs(sx) > 0.99999f) {
    x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    z = 0.0f;
    y = std::atan2(-m(2, 0), m(0, 0));
  } else {
    x = std::asin(sx);
    z = std::atan2(m(1, 0), m(1, 1));
    y = std::atan2(m(0, 2), m(2, 2));
  }
  glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
  for (int i = 0; i < 3; ++i) {
    deg[i] = std::fmod(deg[i], 360.0f);
    if (deg[i] < 0.0f) deg[i] += 360.0f;
    // Adding 360 to a tiny negative angle such as -0.00001 rounds to 360 in float, so it is folded
    // to 0.
    if (deg[i] >= 359.9999f) deg[i] = 0.0f;
  }
  return deg;
}

Transform::~Transform() {
  if (observer_ != nullptr) {
    Observer* o = observer_;
    // Cleared before the call, so the shared count has dropped and the observer finds itself
    // already detached.
    SetObserver(nullptr);
    o->OnTransformDestroyed(*this);
  }
}

void Transform::SetObserver(Observer* observer) {
  // Only a step between none and some moves the count; swapping one observer for another leaves
  // it.
  if ((observer_ == nullptr) != (observer == nullptr)) observed_ += observer != nullptr ? 1 : -1;
  observer_ = observer;
}

void Transform::Changed() {
  if (observed_ == 0) return;
  if (observer_ != nullptr) observer_->OnTransformChanged(*this);
  for (Transform* child : children_) child->Changed();
}

void Transform::SetLocalPosition(const glm::vec3& local) {
  localPosition_ = local;
  Changed();
}

void Transform::SetLocalRotation(const glm::quat& local) {
  localRotation_ = local;
  Changed();
}

void Transform::SetLocalScale(const glm::vec3& local) {
  localScale_ = local;
  Changed();
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

glm::vec3 Transform::position() const {
  if (parent_ == nullptr) return localPosition_;
  return glm::vec3(parent_->localToWorldMatrix() * glm::vec4(localPosition_, 1.0f));
}

void Transform::SetPosition(const glm::vec3& world) {
  if (parent_ == nullptr) {
    SetLocalPosition(world);
    return;
  }
  SetLocalPosition(glm::vec3(glm::inverse(parent_->localToWorldMatrix()) * glm::vec4(world, 1.0f)));
}

glm::quat Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(const glm::quat& world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * world : world);
}

glm::vec3 Transform::lossyScale() const { return parent_ ? parent_->lossyScale() * localScale_ : localScale_; }

void Transform::LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp) {
  const glm::vec3 delta = worldPoint - position();
  if (glm::dot(delta, delta) < 1e-12f) return;
  const glm::vec3 dir = glm::normalize(delta);
  glm::vec3 up = worldUp;
  // An up vector almost along the view leaves no sideways axis to build from. With the default up,
  // looking straight up or down uses +Z instead.
  if (std::fabs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
  SetRotation(glm::quatLookAtLH(dir, up));
}

void Transform::Translate(const glm::vec3& delta, bool inWorldSpace) {
  // A local delta is rotated but not scaled, so (0, 0, 1) moves one world unit forward whatever
  // the scale.
  SetPosition(position() + (inWorldSpace ? delta : rotation() * delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace) {
  const glm::quat q = Euler(eulerDegrees);
  if (inWorldSpace) {
    SetRotation(q * rotation());
  } else {
    SetLocalRotation(localRotation_ * q);
  }
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(glm::inverse(localToWorldMatrix()) * glm::vec4(world, 1.0f));
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

void Transform::DetachFromParent() {
  if (parent_ == nullptr) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent != nullptr && !parent->IsAlive()) {
    Log::Error("Cannot make '" + name() + "' a child of a destroyed object");
    return;
  }
  // IsChildOf counts the transform itself, so this also stops an object becoming its own parent.
  // Both refusals come before anything is changed.
  if (parent != nullptr && parent->IsChildOf(this)) {
    Log::Error("Cannot make '" + name() + "' a child of its own descendant");
    return;
  }
  World& world = CurrentWorld();
  const SceneId scene = world.SceneOf(*gameObject());
  // Read before detaching, because these walk the old parent chain and would give other values
  // once parent_ changes.
  const glm::vec3 pos = position();
  const glm::quat rot = rotation();
  const glm::vec3 scale = lossyScale();
  DetachFromParent();
  if (parent != nullptr) {
    parent_ = parent;
    parent->children_.push_back(this);
  } else {
    gameObject()->rootScene_ = scene;
  }
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    const glm::vec3 parentScale = parent_ ? parent_->lossyScale() : glm::vec3(1.0f);
    // Divides out the new parent's scale: world scale 6 under a parent of 2 is stored as 3. An
    // axis where the parent is 0 keeps the world value, avoiding a division by zero.
    localScale_ = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : scale.x,
                            parentScale.y != 0 ? scale.y / parentScale.y : scale.y,
                            parentScale.z != 0 ? scale.z / parentScale.z : scale.z);
  }
  // Whatever stayed, the parent chain changed: physics finds the collider's body again.
  Changed();
  OnParentChanged(worldPositionStays);
  world.OnParentChanged(*gameObject());
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) {
    Log::Error("Transform child out of bounds");
    return nullptr;
  }
  return children_[static_cast<std::size_t>(index)];
}

// Takes the first living match at each level and does not go back: with two children named "Panel"
// where only the second holds "Title", "Panel/Title" gives null. An empty path returns this
// transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const Transform* child : current->children_) {
      if (child->IsAlive() && child->gameObject()->name == part) {
        next = child;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // Clamped after the removal, so the index is the final place: moving A to 2 in A, B, C gives B,
  // C, A. SetAsLastSibling passes one too many and relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? static_cast<int>(parent_->children_.size()) : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

}  // namespace engine

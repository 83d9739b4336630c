#pragma once
// Transform: position, rotation and scale, local to the parent, and the hierarchy itself.
// Axes follow the game's convention: +Z forward, +Y up, +X right.
//
// The local pose is reached through accessors so that every change is seen: a transform whose world
// pose, scale or parent changes (its own or through an ancestor) tells its observer, which is how
// physics re-syncs only the colliders that moved instead of walking the whole scene on every query.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/component.h"

namespace engine {

// Rotation from Euler angles in degrees, applied Z, then X, then Y.
glm::quat Euler(const glm::vec3& degrees);
glm::vec3 ToEulerDegrees(const glm::quat& rotation);  // each angle in [0, 360)

class Transform : public Component {
 public:
  // Told of changes to one transform. At most one observer per transform.
  class Observer {
   public:
    // The world pose, the lossy scale or the parent chain of `t` changed.
    virtual void OnTransformChanged(Transform& t) = 0;
    // `t` is being freed; the observer must forget it.
    virtual void OnTransformDestroyed(Transform& t) = 0;

   protected:
    ~Observer() = default;
  };

  ~Transform() override;

  [[nodiscard]] const glm::vec3& localPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& local);
  [[nodiscard]] const glm::quat& localRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& local);
  [[nodiscard]] const glm::vec3& localScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& local);

  [[nodiscard]] glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  [[nodiscard]] glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  [[nodiscard]] glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
  [[nodiscard]] glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(Euler(degrees)); }
  [[nodiscard]] glm::vec3 lossyScale() const;

  [[nodiscard]] glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
  [[nodiscard]] glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  [[nodiscard]] glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
  void LookAt(const Transform& target) { LookAt(target.position()); }
  void Translate(const glm::vec3& delta, bool inWorldSpace = false);
  void Rotate(const glm::vec3& eulerDegrees, bool inWorldSpace = false);

  [[nodiscard]] glm::mat4 localToWorldMatrix() const;
  [[nodiscard]] glm::vec3 TransformPoint(const glm::vec3& local) const;
  [[nodiscard]] glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  [[nodiscard]] glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }
  [[nodiscard]] glm::vec3 InverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
  }

  // Hierarchy. Children are kept in sibling order, which is also the UI's drawing order.
  [[nodiscard]] Transform* parent() const { return parent_; }
  [[nodiscard]] Transform* root() const;
  void SetParent(Transform* parent, bool worldPositionStays = true);
  [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
  [[nodiscard]] Transform* GetChild(int index) const;
  // A direct child by name, or a path of names separated by '/'. Skips destroyed children.
  [[nodiscard]] Transform* Find(std::string_view path) const;
  [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;
  [[nodiscard]] int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  [[nodiscard]] Observer* observer() const { return observer_; }
  void SetObserver(Observer* observer);

 protected:
  // A RectTransform re-computes its layout here.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class World;
  friend class GameObject;
  void DetachFromParent();
  // Tells the observers of this transform and of everything below it.
  void Changed();
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Observer* observer_ = nullptr;
  // How many transforms anywhere have an observer: with none, a change walks nothing.
  static inline int observed_ = 0;
};

}  // namespace engine

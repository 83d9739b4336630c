#pragma once
// Transform: position, rotation and scale, local to the parent, and the hierarchy itself.
// Axes follow the game's convention: +Z forward, +Y up, +X right.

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
  glm::vec3 localPosition{0.0f};
  glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale{1.0f};

  [[nodiscard]] glm::vec3 position() const;
  void SetPosition(const glm::vec3& world);
  [[nodiscard]] glm::quat rotation() const;
  void SetRotation(const glm::quat& world);
  [[nodiscard]] glm::vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(const glm::vec3& degrees) { SetRotation(Euler(degrees)); }
  [[nodiscard]] glm::vec3 localEulerAngles() const { return ToEulerDegrees(localRotation); }
  void SetLocalEulerAngles(const glm::vec3& degrees) { localRotation = Euler(degrees); }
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

 protected:
  // A RectTransform re-computes its layout here.
  virtual void OnParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class World;
  friend class GameObject;
  void DetachFromParent();
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine

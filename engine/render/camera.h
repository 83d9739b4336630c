#pragma once
// Camera: a perspective view from its object's transform, looking along +Z. Cameras draw in order of
// `depth` (lower first); each clears to its background colour or, with ClearFlags::Depth, keeps what
// the cameras before it drew. The follow, orbit and third-person cameras only move the transform.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

enum class CameraClearFlags : std::int32_t { SolidColor = 2, Depth = 3, Nothing = 4 };
std::string ToString(CameraClearFlags flags);

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0.0f;

  // The enabled camera tagged "MainCamera", else the first enabled one; null when there is none.
  static Camera* main();

  [[nodiscard]] glm::mat4 worldToCameraMatrix() const;
  [[nodiscard]] glm::mat4 projectionMatrix(float aspect) const;  // near/far and fov kept sane

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine

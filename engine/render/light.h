#pragma once
// The lighting of a scene: the sun (the first enabled directional light, shining along its
// transform's +Z; with shadows on it casts the shadow map), point and spot lights (no shadows; their
// light fades to nothing at `range`, a spot's also towards the edge of its cone along +Z), and the
// scene-wide settings — ambient light and distance fog. Of the point and spot lights, the 16 that
// reach nearest the camera are used in a frame and each mesh is lit by at most 4 of those (the
// ones nearest the camera among those that reach it), so many lamps stay cheap.

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/component.h"

namespace engine {

enum class LightType : std::int32_t { Spot = 0, Directional = 1, Point = 2 };
std::string ToString(LightType type);

class Light : public Component {
 public:
  LightType type = LightType::Directional;
  glm::vec4 color{1.0f, 0.96f, 0.89f, 1.0f};
  float intensity = 1.0f;
  float range = 10.0f;          // point and spot: world units to where the light ends
  float spotAngle = 30.0f;      // spot: the full angle of the cone, degrees
  bool shadows = true;          // the sun only
  float shadowStrength = 0.8f;  // 0 no darkening, 1 full

  void OnEnable() override;
  void OnDisable() override;
};

enum class FogMode : std::int32_t { Linear = 1, Exponential = 2 };
std::string ToString(FogMode mode);

struct RenderSettings {
  static inline glm::vec4 ambientLight{0.35f, 0.38f, 0.45f, 1.0f};
  static inline bool fog = false;
  static inline FogMode fogMode = FogMode::Linear;
  static inline glm::vec4 fogColor{0.6f, 0.7f, 0.8f, 1.0f};
  static inline float fogDensity = 0.01f;        // exponential fog
  static inline float fogStartDistance = 30.0f;  // linear fog
  static inline float fogEndDistance = 200.0f;
  static inline float shadowDistance = 60.0f;  // shadows are drawn this far from the camera

  static void Reset();
};

}  // namespace engine

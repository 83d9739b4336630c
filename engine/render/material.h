#pragma once
// Material: how a mesh's surface looks — a colour, an optional texture (from the engine's images)
// that the colour tints, and an emission that glows regardless of light. Renderers that share a
// material (or just its texture) are drawn together.

#include <memory>

#include <glm/glm.hpp>

#include "engine/image/texture.h"

namespace engine {

struct Material {
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> mainTexture;
  glm::vec3 emission{0.0f};

  static std::shared_ptr<Material> Colored(glm::vec4 color) {
    auto m = std::make_shared<Material>();
    m->color = color;
    return m;
  }
};

}  // namespace engine

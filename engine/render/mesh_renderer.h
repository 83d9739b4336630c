#pragma once
// MeshFilter holds the mesh an object shows; MeshRenderer draws it with a material, lit by the sun,
// shadowed, fogged. An object without both, or with an empty mesh, draws nothing.

#include <memory>

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;
};

class MeshRenderer : public Component {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>();
  bool castShadows = true;
  bool receiveShadows = true;

  // World-space bounds of the mesh as it stands now (empty bounds without one).
  [[nodiscard]] Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
};

// An object with a MeshFilter showing a built-in shape and a MeshRenderer of that colour.
GameObject* CreatePrimitive(PrimitiveType type, glm::vec4 color = glm::vec4(1.0f), const std::string& name = "");

}  // namespace engine

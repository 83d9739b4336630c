#pragma once
// What the renderer draws, as registered by the components themselves when they are enabled, so a
// frame never has to search the whole world. Kept per engine, with or without a window.

#include <vector>

#include "engine/engine.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;

class RenderScene : public EngineService {
 public:
  static RenderScene& Get();  // the current engine's

  std::vector<MeshRenderer*> renderers;  // enabled ones, in the order they were enabled
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;

  template <class T>
  static void Add(std::vector<T*>& list, T* item) {
    list.push_back(item);
  }
  template <class T>
  static void Remove(std::vector<T*>& list, T* item) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i] != item) continue;
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
};

}  // namespace engine

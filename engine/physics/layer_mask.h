#pragma once
// Layers: every GameObject sits on one of 32 layers (GameObject::layer). A mask has bit N set for
// layer N. Layers 0 "Default", 2 "Ignore Raycast" and 5 "UI" are named from the start; the game may
// name the others.

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kEverything = ~0;

  int value = 0;

  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  template <class... Names>
  static int GetMask(const Names&... names) {
    return GetMask({std::string_view(names)...});
  }
  // The layer of that name, or -1.
  static int NameToLayer(std::string_view name);
  // The layer's name, or "" when it has none (or is out of range).
  static std::string LayerToName(int layer);
  // Names a layer, as the project settings do. An empty name clears it.
  static void SetLayerName(int layer, std::string name);

  // Whether an object on `layer` is in `mask`.
  static constexpr bool Contains(int mask, int layer) {
    return layer >= 0 && layer < kLayerCount && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
  }
};

}  // namespace engine

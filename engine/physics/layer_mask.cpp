/*
 * Translates between layer names and bits through one table of 32 strings, reached through a
 * function-local static. Masks are built with the same linear name search that answers single
 * lookups, so when two layers share a name the lower index wins.
 */
#include "engine/physics/layer_mask.h"

#include <array>
#include <utility>

#include "engine/process_wide.h"

namespace engine {
namespace {

using NameTable = std::array<std::string, LayerMask::kLayerCount>;

NameTable DefaultNames() {
  NameTable names;
  names[0] = "Default";
  names[2] = "Ignore Raycast";
  names[5] = "UI";
  return names;
}

NameTable& Names() {
  static ProcessWide<NameTable> names("engine.LayerMask", &DefaultNames);
  return *names;
}

}  // namespace

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  unsigned mask = 0;
  for (std::string_view name : names) {
    const int layer = NameToLayer(name);
    // Unsigned so that layer 31 can be shifted; "Default" and "UI" give 1 | 32 = 33.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so an empty name would otherwise match layer 1.
  if (name.empty()) return -1;
  const NameTable& names = Names();
  for (int i = 0; i < kLayerCount; ++i) {
    if (names[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<std::size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer >= kLayerCount) return;
  Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

}  // namespace engine

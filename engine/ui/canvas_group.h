#pragma once
// CanvasGroup: fades and locks a whole branch of the UI. Groups combine down the hierarchy: alpha
// multiplies, interactable and blocksRaycasts must hold for every group above (a group with
// ignoreParentGroups starts afresh). A disabled group has no effect.
//
// A branch with blocksRaycasts off lets pointer input fall through to whatever lies beneath it; one
// with interactable off still catches the input but its controls do nothing.

#include "engine/component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

// What the groups on an object and above it allow, all combined.
struct GroupState {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

// `above` is the state of the parent; the object's own groups are folded in.
[[nodiscard]] GroupState CombineGroups(const GroupState& above, const GameObject& object);
[[nodiscard]] GroupState EffectiveGroupState(const GameObject& object);

}  // namespace engine

/*
 * Folds the enabled groups along a hierarchy branch into one GroupState. CombineGroups does one
 * object's step from its parent's state, and EffectiveGroupState repeats it from the root down.
 * Nothing is cached.
 */
#include "engine/ui/canvas_group.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/game_object.h"

namespace engine {

GroupState CombineGroups(const GroupState& above, const GameObject& object) {
  const std::vector<CanvasGroup*> groups = object.GetComponents<CanvasGroup>();
  const bool fresh = std::any_of(groups.begin(), groups.end(),
                                 [](const CanvasGroup* g) { return g->enabled() && g->ignoreParentGroups; });
  // One enabled ignoring group drops the inherited state for the whole object; its other groups
  // still apply.
  GroupState state = fresh ? GroupState{} : above;
  for (const CanvasGroup* g : groups) {
    if (!g->enabled()) continue;
    // NaN (from an asset or a tween gone wrong) counts as fully transparent rather than poisoning the list.
    state.alpha *= std::isnan(g->alpha) ? 0.0f : std::clamp(g->alpha, 0.0f, 1.0f);
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
  return state;
}

GroupState EffectiveGroupState(const GameObject& object) {
  std::vector<const GameObject*> chain;
  for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) chain.push_back(t->gameObject());
  GroupState state;
  // The chain was gathered leaf first, so it is folded backwards: alphas 0.5 above and 0.5 here
  // give 0.25.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) state = CombineGroups(state, **it);
  return state;
}

}  // namespace engine

#include "engine/ui/selectable.h"

#include "engine/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && EffectiveGroupState(*gameObject()).interactable; }

bool Selectable::CanRespond() const { return IsAlive() && isActiveAndEnabled() && IsInteractable(); }

RectTransform* Selectable::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

}  // namespace engine

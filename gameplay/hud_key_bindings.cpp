#include "gameplay/hud_key_bindings.h"

#include "engine/ui/button.h"

namespace {

void Click(const engine::Ref<engine::Button>& button) {
  if (engine::Button* b = button.get()) b->Click();
}

}  // namespace

void HudKeyBindings::Update() {
  const platform::ControlState& input = platform::ControlInput::State();
  if (punch_.Pressed(input.punch)) Click(punch);
  if (kick_.Pressed(input.kick)) Click(kick);
  if (aim_.Pressed(input.aim)) Click(aim);
  if (fly_.Pressed(input.fly)) {
    // Both buttons run the same handler; only one of them is ever shown.
    const engine::Button* on = flyOn.get();
    if (on != nullptr && on->gameObject()->activeInHierarchy()) {
      Click(flyOn);
    } else {
      Click(flyOff);
    }
  }
}

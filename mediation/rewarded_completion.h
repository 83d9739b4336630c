#pragma once
// How an adapter reports a rewarded video its network says was earned: to the mediator on the
// adapter's own object, with the placement of the adapter's last ShowRewardedVideo. Adapters include
// this instead of the mediator's header.

#include "project/shared_enums.h"

namespace engine {
class Component;
}

namespace LumoraInteractive::Coinwell {

// Nothing happens when the adapter's object carries no mediator (an adapter under test on its own).
void ReportRewardedVideoCompleted(engine::Component& adapter, ::LumoraInteractive::Shared::PlacementNames placement);

}  // namespace LumoraInteractive::Coinwell

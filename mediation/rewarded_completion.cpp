/*
 * Forwards an adapter's completed video to the mediator, looked up afresh on each call, so no
 * pointer outlives a report.
 */
#include "mediation/rewarded_completion.h"

#include "engine/game_object.h"
#include "mediation/coinwell.h"

namespace LumoraInteractive::Coinwell {

void ReportRewardedVideoCompleted(engine::Component& adapter, ::LumoraInteractive::Shared::PlacementNames placement) {
  if (Coinwell* mediator = adapter.GetComponent<Coinwell>()) mediator->RewardedVideoCompleteCallBack(placement);
}

}  // namespace LumoraInteractive::Coinwell

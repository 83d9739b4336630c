#include "mediation/adapters/cw_vungle.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_Vungle::InitializeNetwork(std::optional<VungleIDs> IDs) { AdIDs = std::move(IDs); }

void CW_Vungle::RequestInterstitial() {}
bool CW_Vungle::IsInterstitialAvailable() { return false; }
bool CW_Vungle::ShowInterstitial() { return false; }

void CW_Vungle::RequestRewardedVideo() {}
bool CW_Vungle::IsRewardedVideoAvailable() { return false; }
bool CW_Vungle::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

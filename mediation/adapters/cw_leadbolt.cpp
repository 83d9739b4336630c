#include "mediation/adapters/cw_leadbolt.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_Leadbolt::InitializeNetwork(std::optional<LeadboltIDs> IDs) { AdIDs = std::move(IDs); }

void CW_Leadbolt::RequestInterstitial() {}
bool CW_Leadbolt::IsInterstitialAvailable() { return false; }
bool CW_Leadbolt::ShowInterstitial() { return false; }

void CW_Leadbolt::RequestRewardedVideo() {}
bool CW_Leadbolt::IsRewardedVideoAvailable() { return false; }
bool CW_Leadbolt::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

#include "mediation/adapters/cw_ad_colony.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_AdColony::InitializeNetwork(std::optional<AdColonyIDs> IDs) { AdIDs = std::move(IDs); }

void CW_AdColony::RequestInterstitial() {}
bool CW_AdColony::IsInterstitialAvailable() { return false; }
bool CW_AdColony::ShowInterstitial() { return false; }

void CW_AdColony::RequestRewardedVideo() {}
bool CW_AdColony::IsRewardedVideoAvailable() { return false; }
bool CW_AdColony::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

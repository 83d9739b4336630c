#include "mediation/adapters/cw_zentro_ads.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_ZentroAds::InitializeNetwork(std::optional<ZentroAdsIDs> IDs) { AdIDs = std::move(IDs); }

void CW_ZentroAds::RequestInterstitial() {}
bool CW_ZentroAds::IsInterstitialAvailable() { return false; }
bool CW_ZentroAds::ShowInterstitial() { return false; }

void CW_ZentroAds::RequestRewardedVideo() {}
bool CW_ZentroAds::IsRewardedVideoAvailable() { return false; }
bool CW_ZentroAds::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

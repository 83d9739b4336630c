#include "mediation/adapters/cw_app_lovin.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_AppLovin::InitializeNetwork(std::optional<AppLovinIDs> IDs) { AdIDs = std::move(IDs); }

void CW_AppLovin::RequestBanner() {}
void CW_AppLovin::SetBannerSizeAndPosition() {}
bool CW_AppLovin::IsBannerAvailable() { return false; }
bool CW_AppLovin::ShowBanner() { return false; }
void CW_AppLovin::HideBanner() {}

void CW_AppLovin::RequestInterstitial() {}
bool CW_AppLovin::IsInterstitialAvailable() { return false; }
bool CW_AppLovin::ShowInterstitial() { return false; }

void CW_AppLovin::RequestRewardedVideo() {}
bool CW_AppLovin::IsRewardedVideoAvailable() { return false; }
bool CW_AppLovin::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

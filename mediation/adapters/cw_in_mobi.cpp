#include "mediation/adapters/cw_in_mobi.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_InMobi::InitializeNetwork(std::optional<InMobiIDs> IDs) { AdIDs = std::move(IDs); }

void CW_InMobi::RequestBanner() {}
void CW_InMobi::SetBannerSizeAndPosition() {}
bool CW_InMobi::IsBannerAvailable() { return false; }
bool CW_InMobi::ShowBanner() { return false; }
void CW_InMobi::HideBanner() {}

void CW_InMobi::RequestInterstitial() {}
bool CW_InMobi::IsInterstitialAvailable() { return false; }
bool CW_InMobi::ShowInterstitial() { return false; }

void CW_InMobi::RequestRewardedVideo() {}
bool CW_InMobi::IsRewardedVideoAvailable() { return false; }
bool CW_InMobi::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

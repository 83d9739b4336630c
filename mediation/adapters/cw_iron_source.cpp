#include "mediation/adapters/cw_iron_source.h"

#include <utility>

namespace LumoraInteractive::Coinwell {

void CW_IronSource::InitializeNetwork(std::optional<IronSourceIDs> IDs) { AdIDs = std::move(IDs); }

void CW_IronSource::RequestBanner() {}
void CW_IronSource::SetBannerSizeAndPosition() {}
bool CW_IronSource::IsBannerAvailable() { return false; }
bool CW_IronSource::ShowBanner() { return false; }
void CW_IronSource::HideBanner() {}

void CW_IronSource::RequestInterstitial() {}
bool CW_IronSource::IsInterstitialAvailable() { return false; }
bool CW_IronSource::ShowInterstitial() { return false; }

void CW_IronSource::RequestRewardedVideo() {}
bool CW_IronSource::IsRewardedVideoAvailable() { return false; }
bool CW_IronSource::ShowRewardedVideo(PlacementNames /*Placement*/) { return false; }

}  // namespace LumoraInteractive::Coinwell

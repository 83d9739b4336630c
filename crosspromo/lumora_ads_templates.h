#pragma once
// The ten view templates of the house ads, a portrait and a landscape version of each of the five
// views, registered as prefab resources under the names LumoraAds loads. Each is a canvas whose root
// carries the view component with every widget reference set; the banner's close control is wired to
// CloseInterstitial here, and the video's root carries the video player with a download button below.
//
// RegisterLumoraAdsTemplates() is idempotent; LumoraAds calls it before loading the templates.

#include <string>

namespace LumoraInteractive::LumoraAds {

inline constexpr const char* kTemplateFolder = "LumoraInteractive/Coinwell/LumoraAds/Templates/";
inline constexpr const char* kPortraitSuffix = " (Portrait)";
inline constexpr const char* kLandscapeSuffix = " (Landscape)";

// Resource name of a template: "IconAd", "BannerAd", "InterstitialAd", "NativeAd" or "VideoAd".
[[nodiscard]] std::string TemplatePath(const std::string& view, bool portrait);

void RegisterLumoraAdsTemplates();

}  // namespace LumoraInteractive::LumoraAds

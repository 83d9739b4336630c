#pragma once
// The two view resources of the Facebook native ad, one per screen orientation. Each is a canvas whose
// root carries CW_FacebookNative, with a panel holding the advertiser name, social context, body and
// sponsored labels, the media view, the icon, the call-to-action button (with its label) and the
// SDK's ad-choices view.
//
// RegisterFacebookNativeViews() registers both builders under their resource paths; it is idempotent
// and the adapter calls it before its first use of the views.

namespace LumoraInteractive::Coinwell {

inline constexpr const char* kFacebookNativeLandscape = "LumoraInteractive/Coinwell/FacebookAds/NativeAd (Landscape)";
inline constexpr const char* kFacebookNativePortrait = "LumoraInteractive/Coinwell/FacebookAds/NativeAd (Portrait)";

void RegisterFacebookNativeViews();

}  // namespace LumoraInteractive::Coinwell

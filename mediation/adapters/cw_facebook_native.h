#pragma once
// CW_FacebookNative: the game's own view of a Facebook native ad. The SDK's native ad only supplies
// texts and reports clicks; this view lays them out: a panel with the advertiser name, social context,
// body and sponsored labels, a media view, an icon, a call-to-action button and the SDK's ad-choices
// view. It sits on the root of the "NativeAd (Landscape)" / "NativeAd (Portrait)" view resources.
//
// The panel is hidden as soon as the view is created and shows only when an ad is put into it.

#include <memory>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/ads/facebook_sdk.h"

namespace LumoraInteractive::Coinwell {

class CW_FacebookNative : public engine::Component {
 public:
  std::shared_ptr<platform::ads::facebook::NativeAd> nativeAd;
  engine::Ref<engine::GameObject> NativeAdPanel;
  engine::Ref<engine::Text> advertiserName;
  engine::Ref<engine::Text> socialContext;
  engine::Ref<engine::Text> body;
  engine::Ref<engine::Text> sponsored;
  engine::Ref<engine::GameObject> mediaView;
  engine::Ref<engine::GameObject> iconImage;
  engine::Ref<engine::Button> callToActionButton;
  engine::Ref<platform::ads::facebook::AdChoices> adChoices;

  void Awake() override;

  // Shows the panel filled from `ad` and makes the media view, call-to-action and icon clickable.
  void ShowNativeAd(const std::shared_ptr<platform::ads::facebook::NativeAd>& ad);
  // Removes the whole view object.
  void HideNativeAd();
};

}  // namespace LumoraInteractive::Coinwell

/*
 * Puts one Facebook native ad on screen by copying its texts into the view's labels and handing
 * the view's clickable parts to the SDK. Each part is looked up and skipped when absent, so a view
 * without an icon still shows the rest.
 */
#include "mediation/adapters/cw_facebook_native.h"

namespace LumoraInteractive::Coinwell {
namespace {

void SetLabel(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

}  // namespace

void CW_FacebookNative::Awake() {
  if (engine::GameObject* panel = NativeAdPanel.get()) panel->SetActive(false);
}

void CW_FacebookNative::ShowNativeAd(const std::shared_ptr<platform::ads::facebook::NativeAd>& ad) {
  if (engine::GameObject* panel = NativeAdPanel.get()) panel->SetActive(true);
  // The shared pointer keeps the ad alive for as long as this view holds it.
  nativeAd = ad;
  if (!ad) return;
  std::vector<engine::GameObject*> clickable;
  if (engine::GameObject* media = mediaView.get()) clickable.push_back(media);
  if (engine::Button* button = callToActionButton.get()) clickable.push_back(button->gameObject());
  if (engine::GameObject* icon = iconImage.get()) clickable.push_back(icon);
  ad->RegisterGameObjectsForInteraction(clickable);
  if (auto* choices = adChoices.get()) choices->SetAd(ad);
  SetLabel(advertiserName, ad->advertiserName());
  SetLabel(socialContext, ad->socialContext());
  SetLabel(body, ad->body());
  SetLabel(sponsored, ad->sponsoredTranslation());
  if (engine::Button* button = callToActionButton.get()) {
    if (auto* label = button->GetComponentInChildren<engine::Text>(true)) label->text = ad->callToAction();
  }
}

// This component goes down with its object, so CW_FacebookAds drops its reference and builds a new
// view for the next ad.
void CW_FacebookNative::HideNativeAd() { engine::Destroy(gameObject()); }

}  // namespace LumoraInteractive::Coinwell

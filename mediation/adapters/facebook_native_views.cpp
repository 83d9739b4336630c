/*
 * Builds the panels that show Facebook native ads, one landscape and one portrait, and registers
 * each as a prefab under its resource name. Both come from one builder: a table of fractions
 * places the parts, and the builder creates the boxes, labels and button and hands them to the
 * view component on the root object. Registering builds nothing yet; a panel comes into being when
 * its prefab is instantiated, under the parent given then.
 */
#include "mediation/adapters/facebook_native_views.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_builder.h"
#include "mediation/adapters/cw_facebook_native.h"
#include "platform/ads/facebook_sdk.h"

namespace LumoraInteractive::Coinwell {
namespace {

using glm::vec2;

// Above the game's own screens, below the SDKs' banners and full-screen overlays.
constexpr int kNativeViewSortingOrder = 30000;

using engine::ui_builder::Box;

// Dark text on the light panel.
engine::Text* Label(const std::string& name, engine::Transform* parent, vec2 from, vec2 to, int fontSize,
                    engine::TextAnchor alignment) {
  return engine::ui_builder::Label(name, parent, from, to, fontSize, alignment, glm::vec4(0.1f, 0.1f, 0.1f, 1.0f));
}

// Where each part of the panel sits, as fractions of the panel.
struct Layout {
  const char* rootName;
  // The tables below fill these fields by position, and nearly all are vec2 pairs, so reordering
  // them here without the tables would still compile and silently misplace the parts. The panel's
  // own pair is a fraction of the root; the pairs after it are fractions of the panel.
  vec2 panelFrom, panelTo;
  // Worked for the landscape icon: the panel spans 0.15 to 0.85 of the root's width, which is
  // 0.70. The icon's 0.52 to 0.62 therefore lands at 0.15 + 0.52 * 0.70 = 0.514 to 0.15 + 0.62 *
  // 0.70 = 0.584 of the root. Heights grow upwards, so the portrait button at 0.03 to 0.13 is at
  // the bottom.
  vec2 iconFrom, iconTo;
  vec2 advertiserFrom, advertiserTo;
  vec2 socialFrom, socialTo;
  vec2 sponsoredFrom, sponsoredTo;
  vec2 choicesFrom, choicesTo;
  vec2 mediaFrom, mediaTo;
  vec2 bodyFrom, bodyTo;
  vec2 ctaFrom, ctaTo;
};

// clang-format off
// Landscape: media on the left half, texts and the button on the right.
constexpr Layout kLandscape{
    "NativeAd (Landscape)",
    {0.15f, 0.15f}, {0.85f, 0.85f},
    {0.52f, 0.76f}, {0.62f, 0.96f},
    {0.64f, 0.86f}, {0.92f, 0.96f},
    {0.64f, 0.76f}, {0.92f, 0.85f},
    {0.52f, 0.68f}, {0.80f, 0.74f},
    {0.94f, 0.90f}, {0.99f, 0.98f},
    {0.02f, 0.04f}, {0.50f, 0.96f},
    {0.52f, 0.22f}, {0.98f, 0.66f},
    {0.60f, 0.04f}, {0.96f, 0.18f},
};

// Portrait: header row, media below it, then body and button.
constexpr Layout kPortrait{
    "NativeAd (Portrait)",
    {0.06f, 0.18f}, {0.94f, 0.82f},
    {0.03f, 0.86f}, {0.20f, 0.98f},
    {0.22f, 0.92f}, {0.88f, 0.98f},
    {0.22f, 0.86f}, {0.88f, 0.91f},
    {0.03f, 0.81f}, {0.50f, 0.85f},
    {0.90f, 0.93f}, {0.98f, 0.98f},
    {0.03f, 0.38f}, {0.97f, 0.80f},
    {0.03f, 0.16f}, {0.97f, 0.36f},
    {0.15f, 0.03f}, {0.85f, 0.13f},
};
// clang-format on

engine::GameObject* BuildView(const Layout& layout, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(layout.rootName, parent);
  root->AddComponent<engine::Canvas>()->sortingOrder = kNativeViewSortingOrder;
  auto* view = root->AddComponent<CW_FacebookNative>();

  engine::Image* panel =
      Box("NativeAdPanel", root->transform(), layout.panelFrom, layout.panelTo, glm::vec4(0.96f, 0.96f, 0.96f, 1.0f));
  // Parent of all the parts below except the button's label, so their fractions count from the
  // panel and not from the root.
  engine::Transform* p = panel->transform();
  view->NativeAdPanel = panel->gameObject();
  view->iconImage =
      Box("IconImage", p, layout.iconFrom, layout.iconTo, glm::vec4(0.8f, 0.8f, 0.8f, 1.0f))->gameObject();
  view->advertiserName =
      Label("AdvertiserName", p, layout.advertiserFrom, layout.advertiserTo, 22, engine::TextAnchor::MiddleLeft);
  view->socialContext =
      Label("SocialContext", p, layout.socialFrom, layout.socialTo, 14, engine::TextAnchor::MiddleLeft);
  view->sponsored = Label("Sponsored", p, layout.sponsoredFrom, layout.sponsoredTo, 12, engine::TextAnchor::MiddleLeft);
  engine::Image* choices = Box("AdChoices", p, layout.choicesFrom, layout.choicesTo, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
  view->adChoices = choices->gameObject()->AddComponent<platform::ads::facebook::AdChoices>();
  view->mediaView =
      Box("MediaView", p, layout.mediaFrom, layout.mediaTo, glm::vec4(0.2f, 0.2f, 0.25f, 1.0f))->gameObject();
  view->body = Label("Body", p, layout.bodyFrom, layout.bodyTo, 16, engine::TextAnchor::UpperLeft);

  engine::Image* ctaBackground =
      Box("CallToActionButton", p, layout.ctaFrom, layout.ctaTo, glm::vec4(0.16f, 0.45f, 0.9f, 1.0f));
  view->callToActionButton = ctaBackground->gameObject()->AddComponent<engine::Button>();
  // The label hangs under the button's background, and 0 to 1 on both axes makes it fill the
  // button.
  engine::Text* ctaLabel =
      Label("Text", ctaBackground->transform(), vec2(0.0f), vec2(1.0f), 20, engine::TextAnchor::MiddleCenter);
  // Label gives dark text meant for the light panel; on the blue button it is turned white.
  ctaLabel->color = glm::vec4(1.0f);
  return root;
}

}  // namespace

void RegisterFacebookNativeViews() {
  // A prefab already present under the name is kept, so calling this function again changes
  // nothing. The two forms are checked separately, and one can be missing while the other exists.
  if (!engine::Resources::HasPrefab(kFacebookNativeLandscape)) {
    // The lambda needs no capture: the layout is a constant at namespace scope and outlives this
    // call.
    engine::Resources::RegisterPrefab(kFacebookNativeLandscape,
                                      [](engine::Transform* parent) { return BuildView(kLandscape, parent); });
  }
  if (!engine::Resources::HasPrefab(kFacebookNativePortrait)) {
    engine::Resources::RegisterPrefab(kFacebookNativePortrait,
                                      [](engine::Transform* parent) { return BuildView(kPortrait, parent); });
  }
}

}  // namespace LumoraInteractive::Coinwell

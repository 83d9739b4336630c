/*
 * Builds the widget trees of the house ads in code and offers them to the resource system as
 * prefabs. A builder makes a canvas root, adds the view component to that same object, then lays
 * out boxes, pictures, labels and buttons, storing the widgets in the view's references. The
 * CreateAd methods later write pictures and texts through those references, so a widget that is
 * not stored stays as built. Register binds a builder to an orientation, and nothing is built
 * until the registered function is called with a parent.
 */
#include "crosspromo/lumora_ads_templates.h"

#include <functional>

#include <glm/glm.hpp>

#include "crosspromo/lumora_ads_views.h"
#include "engine/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "engine/video/video_player.h"

namespace LumoraInteractive::LumoraAds {
namespace {

using engine::TextAnchor;
using engine::ui_builder::Box;
using glm::vec2;
using glm::vec4;

// Above the game's screens and the network native views, below the SDKs' full-screen overlays.
constexpr int kBarSortingOrder = 30100;         // icon, banner, native
// Higher than kBarSortingOrder, so an interstitial or video covers an icon, banner or native ad
// that is on screen at the same time.
constexpr int kFullScreenSortingOrder = 30200;  // interstitial, video

const vec4 kPanel(0.08f, 0.10f, 0.16f, 0.96f);
const vec4 kPictureHolder(0.25f, 0.27f, 0.32f, 1.0f);
const vec4 kDownload(0.16f, 0.62f, 0.30f, 1.0f);
const vec4 kClose(0.55f, 0.12f, 0.12f, 1.0f);
const vec4 kWhite(1.0f);

// Two opposite corners as fractions of the parent, x to the right and y upward. The portrait
// banner, from (0, 0) to (1, 0.09), is thus a full-width strip along the bottom edge, 9% of the
// height.
struct Rect {
  vec2 from, to;
};
// The portrait rectangle comes first, the landscape one second; swapping them compiles without
// complaint but exchanges the two layouts.
Rect Pick(bool portrait, Rect p, Rect l) { return portrait ? p : l; }

// The view component goes on the object returned here, which is why a view that destroys its own
// game object takes the canvas and all widgets with it.
engine::GameObject* Root(const std::string& name, engine::Transform* parent, int sortingOrder) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
  root->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
  return root;
}

engine::Text* Label(const std::string& name, engine::Transform* parent, Rect at, int fontSize, TextAnchor alignment) {
  return engine::ui_builder::Label(name, parent, at.from, at.to, fontSize, alignment, kWhite);
}

engine::Image* Picture(const std::string& name, engine::Transform* parent, Rect at) {
  return Box(name, parent, at.from, at.to, kPictureHolder);
}

// Makes the button without any action; the view's fill method attaches OpenURL once the link is
// known. Icon and video build their own buttons because they need another look or font size.
engine::Button* Download(engine::Transform* parent, Rect at) {
  return engine::ui_builder::TextButton("DownloadBtn", parent, at.from, at.to, kDownload, "Download", 22, kWhite);
}

engine::GameObject* BuildIcon(bool portrait, engine::Transform* parent) {
  engine::GameObject* root =
      Root(std::string("IconAd") + (portrait ? kPortraitSuffix : kLandscapeSuffix), parent, kBarSortingOrder);
  auto* view = root->AddComponent<LumoraAdsIcon>();
  // Child rectangles are fractions of this panel, not of the screen. In portrait the panel is 0.20
  // wide from 0.78, so the picture's 0.15 to 0.85 lands at 0.81 to 0.95 of the screen width.
  const Rect panelAt = Pick(portrait, {{0.78f, 0.80f}, {0.98f, 0.93f}}, {{0.88f, 0.72f}, {0.99f, 0.95f}});
  engine::Transform* panel = Box("IconPanel", root->transform(), panelAt.from, panelAt.to, kPanel)->transform();
  view->Components.Icon = Picture("Icon", panel, {{0.15f, 0.30f}, {0.85f, 0.95f}});
  view->Components.Name = Label("Name", panel, {{0.0f, 0.0f}, {1.0f, 0.28f}}, 12, TextAnchor::MiddleCenter);
  // The whole icon is the tap target; the button sits above the picture and the name.
  view->Components.DownloadBtn =
      engine::ui_builder::TextButton("DownloadBtn", panel, vec2(0.0f), vec2(1.0f), vec4(0.0f), "", 12, kWhite);
  return root;
}

// The columns leave gaps so that no two controls overlap: icon to 0.14, texts 0.16 to 0.66,
// download 0.68 to 0.90, close 0.92 to 0.99. Widen one only by narrowing its neighbour.
engine::GameObject* BuildBanner(bool portrait, engine::Transform* parent) {
  engine::GameObject* root =
      Root(std::string("BannerAd") + (portrait ? kPortraitSuffix : kLandscapeSuffix), parent, kBarSortingOrder);
  auto* view = root->AddComponent<LumoraAdsBanner>();
  const Rect panelAt = Pick(portrait, {{0.0f, 0.0f}, {1.0f, 0.09f}}, {{0.2f, 0.0f}, {0.8f, 0.13f}});
  engine::Transform* panel = Box("BannerPanel", root->transform(), panelAt.from, panelAt.to, kPanel)->transform();
  InterstitialData& c = view->Components;
  c.Icon = Picture("Icon", panel, {{0.01f, 0.08f}, {0.14f, 0.92f}});
  c.Name = Label("Name", panel, {{0.16f, 0.52f}, {0.66f, 0.95f}}, 18, TextAnchor::MiddleLeft);
  c.PromoText = Label("PromoText", panel, {{0.16f, 0.05f}, {0.66f, 0.50f}}, 13, TextAnchor::MiddleLeft);
  c.DownloadBtn = Download(panel, {{0.68f, 0.15f}, {0.90f, 0.85f}});
  engine::Button* close = engine::ui_builder::TextButton("CloseBtn", panel, vec2(0.92f, 0.25f), vec2(0.99f, 0.75f),
                                                         kClose, "X", 16, kWhite);
  c.CloseBtn = close;
  // LumoraAdsBanner::CreateAd attaches only the download action, so without this line the X would
  // do nothing.
  close->onClick.AddListener(view, &LumoraAdsBanner::CloseInterstitial);
  return root;
}

// Siblings are drawn in the order they are created, so the full-screen background has to come
// first or it would hide the rest. All widgets hang directly from the root, with no panel between,
// so their rectangles are fractions of the whole canvas.
engine::GameObject* BuildInterstitial(bool portrait, engine::Transform* parent) {
  engine::GameObject* root = Root(std::string("InterstitialAd") + (portrait ? kPortraitSuffix : kLandscapeSuffix),
                                  parent, kFullScreenSortingOrder);
  auto* view = root->AddComponent<LumoraAdsInterstitial>();
  InterstitialData& c = view->Components;
  // The background is the ad's own picture, dimmed, behind the framed copy of it.
  engine::Image* background = Picture("AdBG", root->transform(), {vec2(0.0f), vec2(1.0f)});
  background->color = vec4(0.35f, 0.35f, 0.35f, 1.0f);
  c.AdBG = background;
  c.AdImage = Picture("AdImage", root->transform(),
                      Pick(portrait, {{0.05f, 0.30f}, {0.95f, 0.88f}}, {{0.04f, 0.10f}, {0.62f, 0.90f}}));
  c.Icon = Picture("Icon", root->transform(),
                   Pick(portrait, {{0.05f, 0.16f}, {0.25f, 0.28f}}, {{0.66f, 0.62f}, {0.80f, 0.86f}}));
  c.Name = Label("Name", root->transform(),
                 Pick(portrait, {{0.28f, 0.22f}, {0.95f, 0.28f}}, {{0.82f, 0.74f}, {0.99f, 0.86f}}), 26,
                 TextAnchor::MiddleLeft);
  c.PromoText = Label("PromoText", root->transform(),
                      Pick(portrait, {{0.28f, 0.16f}, {0.95f, 0.22f}}, {{0.66f, 0.36f}, {0.98f, 0.60f}}), 18,
                      TextAnchor::UpperLeft);
  c.DownloadBtn =
      Download(root->transform(), Pick(portrait, {{0.20f, 0.04f}, {0.80f, 0.13f}}, {{0.68f, 0.12f}, {0.96f, 0.30f}}));
  // Kept clear of the picture and the name: in portrait the picture ends at height 0.88 and this
  // starts at 0.91; in landscape the name ends at 0.86 and this starts at 0.88.
  const Rect closeAt = Pick(portrait, {{0.86f, 0.91f}, {0.98f, 0.98f}}, {{0.93f, 0.88f}, {0.99f, 0.98f}});
  engine::Button* close =
      engine::ui_builder::TextButton("CloseBtn", root->transform(), closeAt.from, closeAt.to, kClose, "X", 22, kWhite);
  close->interactable = false;  // CreateAd starts the countdown that frees it
  // Keys and controllers close it too, once the countdown has freed it.
  close->defaultFocus = true;
  close->isBackButton = true;
  c.CloseBtn = close;
  // A strip over the lowest 12% of the close button, shown as a progress bar. It must be of the
  // Filled type for the fill amount to have an effect, and it starts empty because
  // LumoraAdsInterstitial::Update raises the amount from 0 to 1.
  engine::Image* fill = Box("CloseFill", close->transform(), vec2(0.0f), vec2(1.0f, 0.12f), kWhite);
  fill->type = engine::ImageType::Filled;
  fill->SetFillAmount(0.0f);
  // The strip is decoration on top of the button and must not become a tap target itself.
  fill->raycastTarget = false;
  c.CloseFill = fill;
  return root;
}

// Has no close button, background or fill strip, so those references in Components stay empty and
// whoever shows the ad has to remove it.
engine::GameObject* BuildNative(bool portrait, engine::Transform* parent) {
  engine::GameObject* root =
      Root(std::string("NativeAd") + (portrait ? kPortraitSuffix : kLandscapeSuffix), parent, kBarSortingOrder);
  auto* view = root->AddComponent<LumoraAdsNative>();
  const Rect panelAt = Pick(portrait, {{0.05f, 0.25f}, {0.95f, 0.70f}}, {{0.20f, 0.15f}, {0.80f, 0.85f}});
  engine::Image* panel = Box("NativePanel", root->transform(), panelAt.from, panelAt.to, kPanel);
  // The panel rather than the root is handed over, so CreateAdWithPosition moves the visible box
  // and leaves the canvas where it is.
  view->NativeObject = panel->gameObject();
  engine::Transform* p = panel->transform();
  InterstitialData& c = view->Components;
  c.AdImage = Picture("AdImage", p, {{0.03f, 0.30f}, {0.97f, 0.97f}});
  c.Icon = Picture("Icon", p, {{0.03f, 0.03f}, {0.18f, 0.27f}});
  c.Name = Label("Name", p, {{0.20f, 0.15f}, {0.70f, 0.27f}}, 20, TextAnchor::MiddleLeft);
  c.PromoText = Label("PromoText", p, {{0.20f, 0.03f}, {0.70f, 0.15f}}, 14, TextAnchor::MiddleLeft);
  c.DownloadBtn = Download(p, {{0.72f, 0.05f}, {0.97f, 0.25f}});
  return root;
}

engine::GameObject* BuildVideo(bool portrait, engine::Transform* parent) {
  engine::GameObject* root =
      Root(std::string("VideoAd") + (portrait ? kPortraitSuffix : kLandscapeSuffix), parent, kFullScreenSortingOrder);
  auto* view = root->AddComponent<LumoraAdsVideo>();
  // Must sit on the root next to the view, because LumoraAdsVideo::BuildAd looks for the player on
  // its own object and reports failure when there is none.
  auto* video = root->AddComponent<engine::VideoPlayer>();
  video->playOnAwake = false;  // the view starts it once the file is set
  video->isLooping = true;
  // The video has no close of its own, so it plays in a corner of the screen, never over the whole of
  // it: the game's screens keep their buttons clear of that corner (low right in landscape, high left
  // in portrait), as of the banner strip along the bottom.
  const Rect panelAt = Pick(portrait, {{0.03f, 0.785f}, {0.47f, 0.915f}}, {{0.765f, 0.14f}, {0.99f, 0.44f}});
  engine::Image* panel = Box("VideoPanel", root->transform(), panelAt.from, panelAt.to, kPanel);
  view->VideoObject = panel->gameObject();
  engine::Transform* p = panel->transform();
  // White leaves the video's colours untinted once a frame is set as the sprite.
  engine::Image* screen = Box("Screen", p, {0.02f, 0.24f}, {0.98f, 0.97f}, kWhite);
  screen->raycastTarget = false;
  view->Screen = screen;
  view->AppName = Label("AppName", p, {{0.04f, 0.02f}, {0.55f, 0.22f}}, 16, TextAnchor::MiddleLeft);
  // Not stored in the view: BuildAd finds it by searching the children for a button. Another
  // button added ahead of it could be wired to the link in its place.
  engine::ui_builder::TextButton("DownloadBtn", p, vec2(0.58f, 0.03f), vec2(0.98f, 0.21f), kDownload, "Download", 16,
                                 kWhite);
  return root;
}

using Builder = engine::GameObject* (*)(bool, engine::Transform*);

// Registers the portrait and landscape versions of one view. A path that already has a prefab is
// left alone, which makes repeated calls harmless and lets an earlier registration win.
void Register(const std::string& view, Builder build) {
  for (const bool portrait : {true, false}) {
    const std::string path = TemplatePath(view, portrait);
    if (engine::Resources::HasPrefab(path)) continue;
    // Both values are captured by copy, since the function runs long after this loop and its
    // variables are gone.
    engine::Resources::RegisterPrefab(path,
                                      [build, portrait](engine::Transform* parent) { return build(portrait, parent); });
  }
}

}  // namespace

// The one place where resource names are put together, so registering and loading agree. For
// "BannerAd" and false it gives the template folder followed by "BannerAd (Landscape)". The view
// name is not checked.
std::string TemplatePath(const std::string& view, bool portrait) {
  return std::string(kTemplateFolder) + view + (portrait ? kPortraitSuffix : kLandscapeSuffix);
}

// The names here must equal those passed to TemplatePath when loading; a misspelt one registers
// without any error.
void RegisterLumoraAdsTemplates() {
  Register("IconAd", BuildIcon);
  Register("BannerAd", BuildBanner);
  Register("InterstitialAd", BuildInterstitial);
  Register("NativeAd", BuildNative);
  Register("VideoAd", BuildVideo);
}

}  // namespace LumoraInteractive::LumoraAds

/*
 * Fills the house-ad views with their content and handles what happens to them on screen. Each
 * fill stores link and name first, then sets the widgets, attaches the button actions and reports
 * the display last, since the report reads the stored name. The base class does the storing,
 * opening and reporting, and asks the derived view's Kind for the ad type. Filling is meant to
 * happen once per instance, as each fill adds listeners to the buttons. Interstitial and video
 * also work every frame, for the close countdown and the video picture.
 */
#include "crosspromo/lumora_ads_views.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/application.h"
#include "engine/time.h"
#include "mediation/coinwell.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::LumoraAds {
namespace {

using ::LumoraInteractive::Coinwell::Coinwell;
using ::LumoraInteractive::Shared::AdTypes;

// A reference that is unset, or whose widget is gone, is skipped, so a template may leave out a
// text without breaking the fill.
template <class Widget, class Value>
void SetText(const engine::Ref<Widget>& widget, const Value& value) {
  if (Widget* w = widget.get()) w->text = value;
}

// An empty picture is assigned as well and replaces the sprite the widget had.
void SetPicture(const engine::Ref<engine::Image>& widget, const Picture& picture) {
  if (engine::Image* image = widget.get()) image->sprite = picture;
}

// The positioned variants put the panel at a world point with no rotation.
void Place(const engine::Ref<engine::GameObject>& panel, float x, float y) {
  // Catches infinities as well as NaN. The panel then stays where its template put it, and the ad
  // remains visible.
  if (!std::isfinite(x) || !std::isfinite(y)) {
    ::LumoraInteractive::Shared::SharedUtils::ShowWarning_CW("House ad position is not a number: kept in place");
    return;
  }
  if (engine::GameObject* object = panel.get()) {
    object->transform()->SetPosition(glm::vec3(x, y, 0.0f));
    // The quaternion takes w first, so this is the identity rotation.
    object->transform()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  }
}

}  // namespace

// ---- shared ------------------------------------------------------------------------------------------

void LumoraAdsView::Fill(const std::string& name, const std::string& url) {
  appURL = url;
  appName = name;
}

// The link opens even when there is no mediator; only the click report depends on one.
void LumoraAdsView::OpenURL() {
  engine::Application::OpenURL(appURL);
  if (Coinwell* mediator = Coinwell::Instance()) mediator->CrossPromoAdClicked(Kind(), appName);
}

// Needs Fill to have run, otherwise the mediator would be given an empty name.
void LumoraAdsView::ReportDisplayed() const {
  if (Coinwell* mediator = Coinwell::Instance()) mediator->CrossPromoAdDisplayed(Kind(), appName);
}

// ---- icon --------------------------------------------------------------------------------------------

AdTypes LumoraAdsIcon::Kind() const { return AdTypes::ICON; }

// The download button covers the whole icon, so without this listener tapping the ad does nothing.
void LumoraAdsIcon::CreateAd(const Picture& adIcon, const std::string& name, const std::string& url) {
  Fill(name, url);
  SetPicture(Components.Icon, adIcon);
  SetText(Components.Name, name);
  if (engine::Button* download = Components.DownloadBtn.get())
    download->onClick.AddListener(this, &LumoraAdsView::OpenURL);
  ReportDisplayed();
}

// ---- banner ------------------------------------------------------------------------------------------

AdTypes LumoraAdsBanner::Kind() const { return AdTypes::BANNER; }

// Attaches no close action, because the template has already done so; adding one here would
// register it twice.
void LumoraAdsBanner::CreateAd(const Picture& adIcon, const std::string& name, const std::string& promo,
                               const std::string& url) {
  Fill(name, url);
  SetPicture(Components.Icon, adIcon);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  if (engine::Button* download = Components.DownloadBtn.get())
    download->onClick.AddListener(this, &LumoraAdsView::OpenURL);
  ReportDisplayed();
}

void LumoraAdsBanner::CloseInterstitial() { engine::Destroy(gameObject()); }

// ---- interstitial ------------------------------------------------------------------------------------

AdTypes LumoraAdsInterstitial::Kind() const { return AdTypes::INTERSTITIAL; }

// One picture serves two widgets: the dimmed background and the framed image.
void LumoraAdsInterstitial::CreateAd(const Picture& adImage, const Picture& adIcon, const std::string& name,
                                     const std::string& promo, const std::string& url) {
  Fill(name, url);
  SetPicture(Components.Icon, adIcon);
  SetPicture(Components.AdBG, adImage);
  SetPicture(Components.AdImage, adImage);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  // Locking the button and zeroing the timer together makes the full delay count from the fill,
  // whatever state the instance was in.
  if (engine::Button* close = Components.CloseBtn.get()) close->interactable = false;
  Timer = 0.0f;
  if (engine::Button* download = Components.DownloadBtn.get())
    download->onClick.AddListener(this, &LumoraAdsView::OpenURL);
  if (engine::Button* close = Components.CloseBtn.get()) {
    // Attached while the button is still locked; presses count only after Update makes it
    // interactable.
    close->onClick.AddListener(this, &LumoraAdsInterstitial::CloseInterstitial);
  }
  ReportDisplayed();
}

void LumoraAdsInterstitial::CloseInterstitial() { engine::Destroy(gameObject()); }

// Runs the close countdown. With frames of 0.5 seconds the timer reaches 3.0 on the sixth frame
// and the strip is full, but that frame still returns early; the seventh frees the button.
void LumoraAdsInterstitial::Update() {
  engine::Image* fill = Components.CloseFill.get();
  if (Timer < CloseDelay) {
    Timer += engine::Time::deltaTime;
    // The last step can overshoot: 2.9 plus 0.3 gives 3.2, and the ratio is capped at 1.
    if (fill != nullptr) fill->SetFillAmount(std::min(Timer / CloseDelay, 1.0f));
    return;
  }
  // Drops the overshoot. From here on this branch repeats each frame, so the button is kept
  // interactable.
  Timer = CloseDelay;
  if (fill != nullptr) fill->SetFillAmount(1.0f);
  if (engine::Button* close = Components.CloseBtn.get()) close->interactable = true;
}

// ---- native ------------------------------------------------------------------------------------------

AdTypes LumoraAdsNative::Kind() const { return AdTypes::NATIVE; }

void LumoraAdsNative::BuildAd(const Picture& adImage, const Picture& adIcon, const std::string& name,
                              const std::string& promo, const std::string& url) {
  Fill(name, url);
  SetPicture(Components.Icon, adIcon);
  SetPicture(Components.AdImage, adImage);
  SetText(Components.Name, name);
  SetText(Components.PromoText, promo);
  if (engine::Button* download = Components.DownloadBtn.get())
    download->onClick.AddListener(this, &LumoraAdsView::OpenURL);
  ReportDisplayed();
}

void LumoraAdsNative::CreateAd(const Picture& adImage, const Picture& adIcon, const std::string& name,
                               const std::string& promo, const std::string& url) {
  BuildAd(adImage, adIcon, name, promo, url);
}

// The ad is filled and reported before it is moved, so an unusable position does not undo the
// display.
void LumoraAdsNative::CreateAdWithPosition(float PosX, float PosY, const Picture& adImage, const Picture& adIcon,
                                           const std::string& name, const std::string& promo, const std::string& url) {
  BuildAd(adImage, adIcon, name, promo, url);
  Place(NativeObject, PosX, PosY);
}

// ---- video -------------------------------------------------------------------------------------------

AdTypes LumoraAdsVideo::Kind() const { return AdTypes::VIDEO; }

// Prepare needs the source and link set beforehand, and playing, wiring and reporting wait for its
// success. On failure the link, the name and the label have already been written, so the view is
// half filled and should be discarded.
bool LumoraAdsVideo::BuildAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
  Fill(name, appurl);
  // Kept in the field because Update reads the frames from it.
  player = GetComponent<engine::VideoPlayer>();
  engine::VideoPlayer* video = player.get();
  if (video == nullptr) return false;
  video->source = engine::VideoSource::Url;
  video->url = videoUrl;
  SetText(AppName, name);
  // Opened here rather than inside Play, so a file that cannot be decoded shows no ad at all.
  if (!video->Prepare()) return false;
  video->Play();
  if (engine::Button* button = GetComponentInChildren<engine::Button>()) {
    button->onClick.AddListener(this, &LumoraAdsView::OpenURL);
  }
  ReportDisplayed();
  return true;
}

bool LumoraAdsVideo::CreateAd(const std::string& videoUrl, const std::string& name, const std::string& appurl) {
  return BuildAd(videoUrl, name, appurl);
}

bool LumoraAdsVideo::CreateAdWithPosition(float PosX, float PosY, const std::string& videoUrl, const std::string& name,
                                          const std::string& appurl) {
  // A failed build returns before the panel is moved, and the caller gets the same false as from
  // CreateAd.
  if (!BuildAd(videoUrl, name, appurl)) return false;
  Place(VideoObject, PosX, PosY);
  return true;
}

void LumoraAdsVideo::Update() {
  // The player rewrites one texture frame by frame; the screen only needs it once.
  engine::Image* screen = Screen.get();
  engine::VideoPlayer* video = player.get();
  // Before BuildAd has run the player reference is empty, so early frames end here.
  if (screen == nullptr || video == nullptr) return;
  const std::shared_ptr<engine::Texture> frame = video->texture();
  // Compares texture objects, not their contents: a sprite is created for the first texture and
  // again only if the player switches to another one. While there is no texture the screen stays
  // as it is.
  if (frame && (!screen->sprite || screen->sprite->texture != frame)) screen->sprite = engine::Sprite::Create(frame);
}

}  // namespace LumoraInteractive::LumoraAds

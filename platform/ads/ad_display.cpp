/*
 * Simulated ads are built as UI object trees and tracked in two lists on the shared ad service,
 * one for full-screen overlays and one for banners. Showing an ad creates its canvas, wires its
 * buttons and appends a record; the returned id is the handle for later calls. Player, automation
 * and timer closes meet in one routine that removes the record first and reports to the network
 * afterwards. Lookups that find no service or no matching id do nothing.
 */
#include "platform/ads/ad_display.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/enum_names.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_sim_service.h"

namespace platform::ads {
namespace {

using detail::AdSimService;

// Above every game canvas: a shown ad covers the HUD, pause screens and dialogues alike.
constexpr int kOverlaySortingOrder = 32000;
// Lower than the overlay order, so a full-screen ad also covers a banner.
constexpr int kBannerSortingOrder = 31000;
constexpr float kBannerHeight = 50.0f;

// The cast is unchecked: pass only objects created with a RectTransform, as UiChild and RootCanvas
// do.
engine::RectTransform* Rect(engine::GameObject* go) { return static_cast<engine::RectTransform*>(go->transform()); }

engine::GameObject* UiChild(const std::string& name, engine::GameObject* parent) {
  return engine::GameObject::CreateWith<engine::RectTransform>(name, parent->transform());
}

engine::Text* AddLabel(engine::GameObject* parent, const std::string& text, int fontSize) {
  engine::GameObject* go = UiChild("Text", parent);
  Rect(go)->Stretch();
  auto* label = go->AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->alignment = engine::TextAnchor::MiddleCenter;
  // The label must not catch the pointer itself, or it would sit between the player and the button
  // it captions.
  label->raycastTarget = false;
  return label;
}

engine::Button* AddButton(engine::GameObject* parent, const std::string& name, const std::string& caption,
                          glm::vec2 anchor, glm::vec2 size) {
  engine::GameObject* go = UiChild(name, parent);
  engine::RectTransform* rt = Rect(go);
  // Both anchors are the same point, so the size delta is the button's actual size and the button
  // does not stretch with its parent.
  rt->SetAnchors(anchor, anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition({0.0f, 0.0f});
  auto* background = go->AddComponent<engine::Image>();
  background->color = {0.95f, 0.95f, 0.95f, 1.0f};
  auto* button = go->AddComponent<engine::Button>();
  engine::Text* label = AddLabel(go, caption, 22);
  label->color = {0.1f, 0.1f, 0.1f, 1.0f};
  return button;
}

engine::GameObject* RootCanvas(const std::string& name, int sortingOrder) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  // The ad belongs to the network, not to the scene under it.
  engine::DontDestroyOnLoad(root);
  return root;
}

void DestroyRoot(const engine::Ref<engine::GameObject>& root) {
  // The reference may already be empty if the object was destroyed elsewhere.
  if (engine::GameObject* go = root.get()) engine::Destroy(go);
}

// Shared end of a shown ad. Ids that are no longer listed are ignored, so a second close or a late
// timer cannot report the same ad twice.
void CloseOverlay(ShowId id, bool byPlayer) {
  AdSimService* service = detail::ExistingService();
  if (service == nullptr) return;
  auto it = std::find_if(service->overlays.begin(), service->overlays.end(),
                         [id](const AdSimService::Overlay& o) { return o.id == id; });
  if (it == service->overlays.end()) return;
  // The record is moved out before the erase because erasing invalidates the iterator, while the
  // root, timer and callback are still needed below.
  AdSimService::Overlay overlay = std::move(*it);
  service->overlays.erase(it);
  DestroyRoot(overlay.root);
  Cancel(overlay.autoClose);
  CloseInfo info;
  info.clicked = overlay.clicked;
  info.byPlayer = byPlayer;
  // Deferring by zero seconds keeps the network's callback out of the button click or timer that
  // closed the ad; by then the list is settled, so the callback may show another ad.
  After(0.0f, [info, fn = std::move(overlay.onClosed)] {
    if (fn) fn(info);
  });
}

void MarkClicked(ShowId id) {
  AdSimService* service = detail::ExistingService();
  if (service == nullptr) return;
  for (auto& o : service->overlays) {
    if (o.id == id) o.clicked = true;
  }
}

ShownAd ToShown(const AdSimService::Overlay& o) { return ShownAd{o.id, o.network, o.format, o.root.get()}; }

}  // namespace

constexpr std::array<engine::EnumMember<BannerPosition>, 2> kBannerPositionNames{{
    {BannerPosition::Top, "Top"},
    {BannerPosition::Bottom, "Bottom"},
}};

std::string ToString(BannerPosition position) { return engine::NameIn(kBannerPositionNames, position); }

ShowId ShowFullscreen(Network network, AdFormat format, std::function<void(const CloseInfo&)> onClosed,
                      float autoClose) {
  AdSimService* service = detail::Service();
  if (service == nullptr) return 0;
  // Overlays and banners draw from the same counter, so an id is never shared between the two
  // lists.
  const ShowId id = service->nextShowId++;
  const std::string title = DisplayName(network) + " " + ToString(format);

  engine::GameObject* root =
      RootCanvas("Ad Overlay (" + title + ")", kOverlaySortingOrder + static_cast<int>(service->overlays.size()));
  engine::GameObject* panel = UiChild("Panel", root);
  Rect(panel)->Stretch();
  // The panel is a raycast target, so nothing under the ad takes the player's clicks.
  panel->AddComponent<engine::Image>()->color = {0.04f, 0.05f, 0.09f, 0.96f};
  AddLabel(panel, DisplayName(network) + "\n" + ToString(format) + " ad", 40);
  engine::Button* cta = AddButton(panel, "Call To Action", "Learn More", {0.5f, 0.2f}, {240.0f, 60.0f});
  // The listeners capture the id rather than a pointer to the record, since records move when the
  // vector grows or an earlier one is erased.
  cta->onClick.AddListener([id] { MarkClicked(id); });
  engine::Button* close = AddButton(panel, "Close", "X", {0.95f, 0.92f}, {60.0f, 60.0f});
  close->onClick.AddListener([id] { CloseOverlay(id, true); });
  // A player with keys or a controller closes it as a tap would.
  close->defaultFocus = true;
  close->isBackButton = true;

  AdSimService::Overlay overlay;
  overlay.id = id;
  overlay.network = network;
  overlay.format = format;
  overlay.root = root;
  overlay.onClosed = std::move(onClosed);
  // The handle is kept in the record so that closing or dismissing the ad early can cancel the
  // timer. Zero or a negative value sets no timer, and the ad waits to be closed.
  if (autoClose > 0.0f) overlay.autoClose = After(autoClose, [id] { CloseOverlay(id, false); });
  // Appending keeps the list in order of showing, which is why back() is taken as the topmost ad
  // elsewhere.
  service->overlays.push_back(std::move(overlay));
  return id;
}

bool CloseShownAd() {
  AdSimService* service = detail::ExistingService();
  if (service == nullptr || service->overlays.empty()) return false;
  // Reported as a player close, the same as pressing the X button.
  CloseOverlay(service->overlays.back().id, true);
  return true;
}

bool ClickShownAd() {
  AdSimService* service = detail::ExistingService();
  if (service == nullptr || service->overlays.empty()) return false;
  // The click only sets a flag; the ad stays up, and the network learns of it through CloseInfo
  // when the ad closes.
  service->overlays.back().clicked = true;
  return true;
}

void DismissFullscreen(ShowId id) {
  if (id == 0) return;
  AdSimService* service = detail::ExistingService();
  if (service == nullptr) return;
  auto it = std::find_if(service->overlays.begin(), service->overlays.end(),
                         [id](const AdSimService::Overlay& o) { return o.id == id; });
  if (it == service->overlays.end()) return;
  DestroyRoot(it->root);
  Cancel(it->autoClose);
  // Erasing the record drops onClosed uncalled, which is the difference from CloseOverlay.
  service->overlays.erase(it);
}

std::optional<ShownAd> TopShownAd() {
  AdSimService* service = detail::ExistingService();
  if (service == nullptr || service->overlays.empty()) return std::nullopt;
  return ToShown(service->overlays.back());
}

std::vector<ShownAd> ShownAds() {
  std::vector<ShownAd> out;
  if (AdSimService* service = detail::ExistingService()) {
    for (const auto& o : service->overlays) out.push_back(ToShown(o));
  }
  return out;
}

BannerId ShowBannerStrip(Network network, BannerPosition position, std::function<void()> onClick) {
  AdSimService* service = detail::Service();
  if (service == nullptr) return 0;
  const BannerId id = service->nextShowId++;
  engine::GameObject* root = RootCanvas("Ad Banner (" + DisplayName(network) + ")", kBannerSortingOrder);
  engine::GameObject* strip = UiChild("Strip", root);
  engine::RectTransform* rt = Rect(strip);
  if (position == BannerPosition::Top) {
    rt->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    // Offsets are measured from the anchored edge: at the top the strip spans from 50 below the
    // edge up to it, at the bottom from the edge to 50 above.
    rt->SetOffsets({0.0f, -kBannerHeight}, {0.0f, 0.0f});
  } else {
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    rt->SetOffsets({0.0f, 0.0f}, {0.0f, kBannerHeight});
  }
  strip->AddComponent<engine::Image>()->color = {0.98f, 0.85f, 0.2f, 1.0f};
  auto* button = strip->AddComponent<engine::Button>();
  if (onClick) {
    // The listener keeps its own copy of the callback and schedules it afresh on each click, so a
    // banner can be clicked repeatedly.
    button->onClick.AddListener([fn = std::move(onClick)] { After(0.0f, fn); });
  }
  engine::Text* label = AddLabel(strip, DisplayName(network) + " Banner ad", 20);
  label->color = {0.1f, 0.1f, 0.1f, 1.0f};
  // The root canvas is stored, not the strip, so hiding the banner destroys the whole tree.
  service->banners.push_back({id, network, position, root});
  return id;
}

void HideBannerStrip(BannerId id) {
  if (id == 0) return;
  AdSimService* service = detail::ExistingService();
  if (service == nullptr) return;
  auto it = std::find_if(service->banners.begin(), service->banners.end(),
                         [id](const AdSimService::Banner& b) { return b.id == id; });
  if (it == service->banners.end()) return;
  DestroyRoot(it->root);
  service->banners.erase(it);
}

std::vector<ShownBanner> ShownBanners() {
  std::vector<ShownBanner> out;
  if (AdSimService* service = detail::ExistingService()) {
    for (const auto& b : service->banners) out.push_back({b.id, b.network, b.position, b.root.get()});
  }
  return out;
}

}  // namespace platform::ads

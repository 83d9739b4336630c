// LumoraAds: choosing the next entry of a kind and building its view.
#include <string>

#include "crosspromo/lumora_ads.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/image/image.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::LumoraAds {
namespace {

using ::LumoraInteractive::Shared::SharedUtils;

// What a kind rotates over and where it keeps its place.
struct Rotation {
  std::int32_t entryType;
  std::int32_t* cursor;
  std::int32_t* project;  // null for the kinds that record none
};

// Instantiates the template and returns the wanted view on it. A root without that component is
// destroyed again, so a failed call leaves no object behind. On null the warning is already logged
// and callers simply stop.
template <class View>
View* Build(const std::string& templatePath, const char* kind) {
  engine::GameObject* root = templatePath.empty() ? nullptr : engine::Resources::Instantiate(templatePath);
  View* view = root != nullptr ? root->GetComponent<View>() : nullptr;
  if (view == nullptr) {
    if (root != nullptr) engine::Destroy(root);
    SharedUtils::ShowWarning_CW(std::string("No ") + kind + " template: the house ad is not shown");
  }
  return view;
}

template <class View>
void DestroyAll() {
  for (View* view : engine::FindObjectsOfType<View>(true)) engine::Destroy(view->gameObject());
}

}  // namespace

// Moves one kind's cursor to the next entry of its type after currentIndex and records the project
// where the kind keeps one. With entry types 1, 2, 1, 4 the icon cursor goes from -1 to 0, then 2,
// then back to 0; the lone interstitial stays at 1.
void LumoraAds::SelectNextAd(AdTypes adType, int currentIndex) {
  Rotation rotation{};
  switch (adType) {
    case AdTypes::ICON:
      rotation = {IconEntry, &currentIcon, nullptr};
      break;
    case AdTypes::BANNER:
      // Banners rotate over icon entries with a cursor of their own, so showing an icon does not
      // move them. Native ads share the interstitial entries in the same way.
      rotation = {IconEntry, &currentBanner, &currentBannerProject};
      break;
    case AdTypes::INTERSTITIAL:
      rotation = {InterstitialEntry, &currentInterstitial, &currentInterstitialProject};
      break;
    case AdTypes::NATIVE:
      rotation = {InterstitialEntry, &currentNative, &currentNativeProject};
      break;
    case AdTypes::VIDEO:
      rotation = {VideoEntry, &currentVideo, nullptr};
      break;
    default:
      return;
  }
  int first = -1;
  int next = -1;
  for (int i = 0; i < static_cast<int>(crossPromoURLs.size()); ++i) {
    if (crossPromoURLs[static_cast<std::size_t>(i)].AdType != rotation.entryType) continue;
    if (first == -1) first = i;
    if (i > currentIndex) {
      next = i;
      break;
    }
  }
  // Past the last candidate a rotation that has begun wraps to the first; with no candidate it stays.
  if (next == -1 && *rotation.cursor != -1) next = first;
  // The cursor keeps its value here, so one still at -1 makes Chosen return null.
  if (next == -1) return;
  *rotation.cursor = next;
  if (rotation.project != nullptr) *rotation.project = crossPromoURLs[static_cast<std::size_t>(next)].Project;
}

// Turns a cursor into an entry, or null for -1 or past the end. The pointer leads into
// crossPromoURLs and may dangle once that list changes, so callers use it within one call.
const CrossPromoURL* LumoraAds::Chosen(int cursor) const {
  if (cursor < 0 || cursor >= static_cast<int>(crossPromoURLs.size())) return nullptr;
  return &crossPromoURLs[static_cast<std::size_t>(cursor)];
}

Picture LumoraAds::Decode(const CrossPromoURL* entry) const {
  // Null passes through, so a picture that exists proves the entry does; ShowIcon and ShowNative
  // rely on this when they use entry.
  if (entry == nullptr) return nullptr;
  // Read as a regular file only; a missing file is an ordinary case (its download failed).
  const std::optional<std::vector<std::uint8_t>> bytes = engine::Files::ReadAllBytes(LocalPath(*entry));
  if (!bytes) return nullptr;
  return engine::Sprite::Create(engine::DecodeImage(std::span<const std::uint8_t>(*bytes)));
}

// Only the first icon counts: if it cannot be decoded, later icons of the project are not tried.
Picture LumoraAds::GetIcon(int projectID) const {
  for (const CrossPromoURL& entry : crossPromoURLs) {
    if (entry.Project == projectID && entry.AdType == IconEntry) return Decode(&entry);
  }
  return nullptr;
}

std::string LumoraAds::GetPromoText(int ProjectID) const {
  for (const CrossPromoData& data : crossPromoData) {
    if (data.Project != ProjectID) continue;
    if (data.PromoMessage.empty()) return {};
    // The size is the upper bound, so indexing relies on Range leaving that value out. The empty
    // check above guarantees at least one choice.
    const int pick = engine::Random::Range(0, static_cast<int>(data.PromoMessage.size()));
    return data.PromoMessage[static_cast<std::size_t>(pick)];
  }
  return {};
}

Picture LumoraAds::GetInterstitial(int /*ProjectID*/) const { return Decode(Chosen(currentInterstitial)); }

// The cursor advances before the picture is checked, so an entry with a missing file does not
// block the rotation: the next request moves on from it.
void LumoraAds::ShowIcon() {
  SelectNextAd(AdTypes::ICON, currentIcon);
  const CrossPromoURL* entry = Chosen(currentIcon);
  const Picture icon = Decode(entry);
  if (!icon) {
    SharedUtils::ShowWarning_CW("No icon ad to show: its picture is missing or unreadable");
    return;
  }
  if (auto* view = Build<LumoraAdsIcon>(IconTemplate, "icon")) view->CreateAd(icon, entry->Name, entry->DownloadLink);
}

void LumoraAds::ShowBanner() {
  SelectNextAd(AdTypes::BANNER, currentBanner);
  const CrossPromoURL* entry = Chosen(currentBanner);
  const Picture icon = entry != nullptr ? GetIcon(currentBannerProject) : nullptr;
  if (!icon) {
    SharedUtils::ShowWarning_CW("No banner ad to show: its picture is missing or unreadable");
    return;
  }
  if (auto* view = Build<LumoraAdsBanner>(BannerTemplate, "banner")) {
    view->CreateAd(icon, entry->Name, GetPromoText(currentBannerProject), entry->DownloadLink);
  }
}

void LumoraAds::ShowInterstitial() {
  SelectNextAd(AdTypes::INTERSTITIAL, currentInterstitial);
  const CrossPromoURL* entry = Chosen(currentInterstitial);
  // Reads the entry under the cursor just moved, so SelectNextAd must come first. A non-null image
  // also means that entry is not null.
  const Picture image = GetInterstitial(currentInterstitialProject);
  const Picture icon = image ? GetIcon(currentInterstitialProject) : nullptr;
  if (!image || !icon) {
    SharedUtils::ShowWarning_CW("No interstitial ad to show: its pictures are missing or unreadable");
    return;
  }
  if (auto* view = Build<LumoraAdsInterstitial>(InterstitialTemplate, "interstitial")) {
    view->CreateAd(image, icon, entry->Name, GetPromoText(currentInterstitialProject), entry->DownloadLink);
  }
}

void LumoraAds::ShowNativeAd() { ShowNative(nullptr); }

void LumoraAds::ShowNativeAdWithPosition(float PosX, float PosY) {
  // The array lives in this stack frame; ShowNative uses the pointer only during the call.
  const float position[2] = {PosX, PosY};
  ShowNative(position);
}

// A null position selects BuildAd, any other CreateAdWithPosition. The view is built only after
// both pictures decode, so a bad file creates no object.
void LumoraAds::ShowNative(const float* position) {
  SelectNextAd(AdTypes::NATIVE, currentNative);
  const CrossPromoURL* entry = Chosen(currentNative);
  const Picture image = Decode(entry);
  const Picture icon = image ? GetIcon(currentNativeProject) : nullptr;
  if (!image || !icon) {
    SharedUtils::ShowWarning_CW("No native ad to show: its pictures are missing or unreadable");
    return;
  }
  auto* view = Build<LumoraAdsNative>(NativeAdTemplate, "native");
  if (view == nullptr) return;
  const std::string promo = GetPromoText(currentNativeProject);
  if (position != nullptr) {
    view->CreateAdWithPosition(position[0], position[1], image, icon, entry->Name, promo, entry->DownloadLink);
  } else {
    view->BuildAd(image, icon, entry->Name, promo, entry->DownloadLink);
  }
}

void LumoraAds::ShowVideo() { ShowVideoAt(nullptr); }

void LumoraAds::ShowVideoWithPosition(float PosX, float PosY) {
  const float position[2] = {PosX, PosY};
  ShowVideoAt(position);
}

void LumoraAds::ShowVideoAt(const float* position) {
  SelectNextAd(AdTypes::VIDEO, currentVideo);
  const CrossPromoURL* entry = Chosen(currentVideo);
  // The file is only checked for presence here; whether it plays is known once the view has tried
  // it.
  if (entry == nullptr || entry->AdType != VideoEntry || !engine::Files::Exists(LocalPath(*entry))) {
    SharedUtils::ShowWarning_CW("No video ad to show: no video entry, or its file is missing");
    return;
  }
  auto* view = Build<LumoraAdsVideo>(VideoAdTemplate, "video");
  if (view == nullptr) return;
  const std::string location = LocalPath(*entry);
  const bool shown = position != nullptr ? view->CreateAdWithPosition(position[0], position[1], location, entry->Name,
                                                                      entry->DownloadLink)
                                         : view->BuildAd(location, entry->Name, entry->DownloadLink);
  // Build has already created the object, so a view that cannot play must be removed here.
  if (!shown) {
    engine::Destroy(view->gameObject());
    SharedUtils::ShowWarning_CW("No video ad to show: its file cannot be played");
  }
}

// Removes all views found of the kind, not just the latest. The cursors are untouched, so the next
// request goes on with the rotation.
void LumoraAds::DestroyAd(AdTypes adType) {
  switch (adType) {
    case AdTypes::ICON:
      DestroyAll<LumoraAdsIcon>();
      break;
    case AdTypes::INTERSTITIAL:
      DestroyAll<LumoraAdsInterstitial>();
      break;
    case AdTypes::NATIVE:
      DestroyAll<LumoraAdsNative>();
      break;
    case AdTypes::VIDEO:
      DestroyAll<LumoraAdsVideo>();
      break;
    case AdTypes::BANNER:
      DestroyAll<LumoraAdsBanner>();
      break;
    default:
      break;
  }
}

// Looks for the views themselves instead of keeping a flag, so there is nothing to reset when one
// goes away.
bool LumoraAds::IsFullScreenAdShowing() const {
  return !engine::FindObjectsOfType<LumoraAdsInterstitial>().empty() ||
         !engine::FindObjectsOfType<LumoraAdsVideo>().empty();
}

}  // namespace LumoraInteractive::LumoraAds

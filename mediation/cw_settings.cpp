/*
 * Holds one CWSettings record for the whole process and answers questions about it. The first call
 * that needs the record loads it from the JSON resource into a shared slot, and later calls read
 * the same object. Id lookups pick one of three per-store records by the current platform and hand
 * back a copy, while the sequence getters expose the stored lists themselves. The Override
 * operations replace a list in that same record and then raise OnSequencesReplaced, so listeners
 * already see the new list.
 */
#include "mediation/cw_settings.h"

#include <utility>

#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::SharedUtils;

// The optional is empty until Instance() or SetInstanceForTests fills it. Nothing here empties it
// again, so a reference from Instance() keeps naming the same object.
std::optional<CWSettings>& Slot() {
  static engine::ProcessWide<std::optional<CWSettings>> slot("mediation.CWSettings");
  return *slot;
}

CWSettings Load() {
  CWSettings settings;
  const engine::JsonResource resource = engine::Resources::LoadJson(CWSettings::ResourcePath);
  // A missing resource gives the defaults without a warning; only a file that exists but cannot be
  // used is reported.
  if (resource.status == engine::JsonResource::Status::Missing) return settings;
  // Fixed texts only: a parser message could quote a piece of the file, and the file holds the
  // author's signature.
  if (resource.status != engine::JsonResource::Status::Ok) {
    engine::Log::Warning("CWSettings: the settings resource is not valid JSON; using the defaults.");
    return settings;
  }
  if (!engine::json::FromJsonOverwrite(resource.json, settings).ok()) {
    engine::Log::Warning("CWSettings: the settings resource does not match the settings record; using the defaults.");
    // A fresh record is returned instead of `settings`, because the overwrite may have filled some
    // fields before it failed and a half-loaded mix must not be kept.
    return CWSettings{};
  }
  return settings;
}

// One switch on the store per call, no caching: the platform may be changed by the project settings.
template <class Ids>
std::optional<Ids> ForStore(const std::optional<Ids>& google, const std::optional<Ids>& amazon,
                            const std::optional<Ids>& apple) {
  // Any platform value without a case leaves the switch and yields nullopt.
  switch (SharedUtils::Platform) {
    case Platforms::Google:
      return google;
    case Platforms::Apple:
      return apple;
    case Platforms::Amazon:
      return amazon;
  }
  return std::nullopt;
}

// Linear search in list order, so with two records for one placement the earlier one wins. The
// result points into `list`, which must outlive its use.
template <class Sequence>
const Sequence* FirstFor(const std::vector<Sequence>& list, PlacementNames placement) {
  for (const Sequence& sequence : list) {
    if (sequence.PlacementName == placement) return &sequence;
  }
  return nullptr;
}

}  // namespace

CWSettings& CWSettings::Instance() {
  auto& slot = Slot();
  if (!slot) {
    // Whatever Load returns is stored, defaults included, so a failed load is not tried again on
    // the next call.
    slot = Load();
  }
  return *slot;
}

// Works before or after the first load: a filled slot skips Load altogether. OnSequencesReplaced
// is not raised, so listeners do not hear of this change.
void CWSettings::SetInstanceForTests(const CWSettings& settings) { Slot() = settings; }

std::optional<AdColonyIDs> CWSettings::FetchAdColonyIDs() {
  const CWSettings& s = Instance();
  // ForStore takes its arguments as Google, Amazon, Apple. All three have the same type, so a
  // swapped pair would still compile and return another store's ids.
  return ForStore(s.AdColony_Google, s.AdColony_Amazon, s.AdColony_Apple);
}
std::optional<AppLovinIDs> CWSettings::FetchAppLovinIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.AppLovin_Google, s.AppLovin_Amazon, s.AppLovin_Apple);
}
std::optional<FacebookIDs> CWSettings::FetchFacebookIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.FacebookAds_Google, s.FacebookAds_Amazon, s.FacebookAds_Apple);
}
std::optional<InMobiIDs> CWSettings::FetchInMobiIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.InMobi_Google, s.InMobi_Amazon, s.InMobi_Apple);
}
std::optional<IronSourceIDs> CWSettings::FetchIronSourceIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.IronSource_Google, s.IronSource_Amazon, s.IronSource_Apple);
}
std::optional<LeadboltIDs> CWSettings::FetchLeadboltIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.Leadbolt_Google, s.Leadbolt_Amazon, s.Leadbolt_Apple);
}
std::optional<ZentroAdsIDs> CWSettings::FetchZentroAdsIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.ZentroAds_Google, s.ZentroAds_Amazon, s.ZentroAds_Apple);
}
std::optional<VungleIDs> CWSettings::FetchVungleIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.Vungle_Google, s.Vungle_Amazon, s.Vungle_Apple);
}
std::optional<AdMobIDs> CWSettings::FetchAdMobAdsIDs() {
  const CWSettings& s = Instance();
  return ForStore(s.AdMob_Google, s.AdMob_Amazon, s.AdMob_Apple);
}

BannerSizes CWSettings::FetchBannerSize() { return Instance().BannerSize; }
BannerPositions CWSettings::FetchBannerPosition() { return Instance().BannerPosition; }
Brands CWSettings::GetBrand() { return Instance().Brand; }

std::vector<BannerAdSequence>& CWSettings::GetBannerAdSequences() { return Instance().BannerAdSequences; }
std::vector<InterstitialAdSequence>& CWSettings::GetInterstitialAdSequences() {
  return Instance().InterstitialAdSequences;
}
std::vector<RewardedAdSequence>& CWSettings::GetRewardedAdSequences() { return Instance().RewardedAdSequences; }
std::vector<NativeAdSequence>& CWSettings::GetNativeAdAdSequences() { return Instance().NativeAdSequences; }

const BannerAdSequence* CWSettings::GetBannerAdSequenceByPlacement(PlacementNames placementName) {
  return FirstFor(Instance().BannerAdSequences, placementName);
}
const InterstitialAdSequence* CWSettings::GetInterstitialAdSequenceByPlacement(PlacementNames placementName) {
  return FirstFor(Instance().InterstitialAdSequences, placementName);
}
const RewardedAdSequence* CWSettings::GetRewardedVideoSequenceByPlacement(PlacementNames placementName) {
  return FirstFor(Instance().RewardedAdSequences, placementName);
}
const NativeAdSequence* CWSettings::GetNativeAdSequenceByPlacement(PlacementNames placementName) {
  return FirstFor(Instance().NativeAdSequences, placementName);
}

// The list is stored before the event is raised, because listeners read it back through the
// getters. Replacing all four lists raises the event four times, and after the first call the
// other three lists still hold their earlier content.
void CWSettings::OverrideBannerAdSequences(std::vector<BannerAdSequence> bannerSequences) {
  Instance().BannerAdSequences = std::move(bannerSequences);
  OnSequencesReplaced.Invoke();
}
void CWSettings::OverrideInterstitialAdSequences(std::vector<InterstitialAdSequence> interstitialSequences) {
  Instance().InterstitialAdSequences = std::move(interstitialSequences);
  OnSequencesReplaced.Invoke();
}
void CWSettings::OverrideRewardedVideoSequences(std::vector<RewardedAdSequence> rewardedVideoSequences) {
  Instance().RewardedAdSequences = std::move(rewardedVideoSequences);
  OnSequencesReplaced.Invoke();
}
void CWSettings::OverrideNativeAdSequences(std::vector<NativeAdSequence> nativeAdSequences) {
  Instance().NativeAdSequences = std::move(nativeAdSequences);
  OnSequencesReplaced.Invoke();
}

}  // namespace LumoraInteractive::Coinwell

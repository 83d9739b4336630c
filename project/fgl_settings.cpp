/*
 * Holds the single settings object of the running game and gives the rest of the code static
 * access to it. The first access loads the shipped asset, or falls back to defaults, and keeps the
 * result in one process slot; getters read that object and the override methods change it in
 * place. SharedUtils works on its own copies of some fields, so a change made here reaches it only
 * through OverrideSharedData. Changes stay in memory and are gone at the next launch.
 */
#include "project/fgl_settings.h"

#include <memory>
#include <utility>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/process_wide.h"
#include "engine/resources.h"
#include "project/shared_utils.h"

namespace {

using LumoraInteractive::Shared::SharedUtils;

// The slot is built on the first call, so it does not depend on the order in which static objects
// of other sources are initialised. It is returned by reference because both loading and replacing
// the settings write to it.
std::unique_ptr<FGLSettings>& Cached() {
  static engine::ProcessWide<std::unique_ptr<FGLSettings>> instance("project.FGLSettings");
  return *instance;
}

std::unique_ptr<FGLSettings> LoadShipped() {
  auto settings = std::make_unique<FGLSettings>();
  const engine::JsonResource resource = engine::Resources::LoadJson(FGLSettings::ResourcePath);
  // A missing asset is accepted silently with the defaults, while one that exists but cannot be
  // read earns a warning below.
  if (resource.status == engine::JsonResource::Status::Missing) return settings;
  // A wrongly typed asset is no asset: FromJsonOverwrite leaves the defaults untouched on failure.
  // The reader's message can quote the offending value, which might be the signature, so only a
  // fixed text is logged.
  if (resource.status != engine::JsonResource::Status::Ok ||
      !engine::json::FromJsonOverwrite(resource.json, *settings).ok()) {
    engine::Log::Warning("FGLSettings asset is unreadable, running on the defaults !");
    return std::make_unique<FGLSettings>();
  }
  return settings;
}

}  // namespace

FGLSettings& FGLSettings::Instance() {
  std::unique_ptr<FGLSettings>& cached = Cached();
  // LoadShipped returns an object on every path, so the dereference below holds and loading is not
  // tried again after a failure.
  if (!cached) {
    cached = LoadShipped();
  }
  return *cached;
}

void FGLSettings::SetInstanceForTests(const FGLSettings& settings) {
  // The old object is destroyed here, so references taken earlier from Instance() or from getters
  // such as GetSignature() must not be used afterwards.
  Cached() = std::make_unique<FGLSettings>(settings);
}

const std::string& FGLSettings::GetSignature() { return Instance().UserSignature; }
std::int32_t FGLSettings::GetProjectID() { return Instance().ProjectID; }
FGLSettings::Platforms FGLSettings::GetPlatform() { return Instance().Platform; }
FGLSettings::Brands FGLSettings::GetBrand() { return Instance().Brand; }
bool FGLSettings::IsAdvertisementsEnabled() { return Instance().EnableAdvertisements; }
bool FGLSettings::IsCrossPromoEnabled() { return Instance().EnableCrossPromo; }
bool FGLSettings::EnableFadeTransition() { return Instance().FadeTransition; }
float FGLSettings::GetDefaultTimeScale() { return Instance().DefaultTimeScale; }
float FGLSettings::GetPauseTimeScale() { return Instance().PauseTimeScale; }
std::int32_t FGLSettings::GetPlayableLevels() { return Instance().PlayableLevels; }
bool FGLSettings::GetLockLevels() { return Instance().LockLevels; }
std::int32_t FGLSettings::GetTotalPlayers() { return Instance().TotalPlayers; }
bool FGLSettings::GetLockPlayers() { return Instance().LockPlayers; }

std::optional<std::string> FGLSettings::GetRateUsURL() {
  // A link that was never filled in still comes back as a value, the text "Not Fetched"; a result
  // with a value is therefore no proof of a usable link.
  const FGLSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google:
      return s.RateUs_Google;
    case Platforms::Apple:
      return s.RateUs_Apple;
    case Platforms::Amazon:
      return s.RateUs_Amazon;
  }
  return std::nullopt;
}

std::optional<std::string> FGLSettings::GetMoreGamesURL() {
  // Follows the same rule as GetRateUsURL, including the "Not Fetched" text for a link that was
  // not filled in.
  const FGLSettings& s = Instance();
  switch (s.Platform) {
    case Platforms::Google:
      return s.MoreGames_Google;
    case Platforms::Apple:
      return s.MoreGames_Apple;
    case Platforms::Amazon:
      return s.MoreGames_Amazon;
  }
  return std::nullopt;
}

const std::string& FGLSettings::GetFacebookURL() { return Instance().SocialMedia_Facebook; }
const std::string& FGLSettings::GetInstagramURL() { return Instance().SocialMedia_Instagram; }
const std::string& FGLSettings::GetYoutubeURL() { return Instance().SocialMedia_Youtube; }

std::optional<FGLSettings::AdPlacements> FGLSettings::GetPlacementByName(PlacementNames placementName) {
  for (const AdPlacements& entry : Instance().AdPlacement) {
    if (entry.PlacementName == placementName) return entry;
  }
  return std::nullopt;
}

// The count is stored as given, with no range check, and lasts only for this run.
void FGLSettings::SetTotalPlayers(std::int32_t PlayersCount) { Instance().TotalPlayers = PlayersCount; }

void FGLSettings::OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                          bool enableLogs, ::LumoraInteractive::Forgeline::CampaignType campaignType,
                                          ::LumoraInteractive::Forgeline::CampaignType campaignOverride) {
  // Changes this object only. Call OverrideSharedData afterwards, or SharedUtils keeps the
  // previous logging and test ad switches.
  FGLSettings& s = Instance();
  s.EnableTestAds = enableTestAds;
  s.EnableAdvertisements = enableAdvertismenets;
  s.EnableCrossPromo = enableCrosspromo;
  s.EnableLogs = enableLogs;
  s.CampaignType = campaignType;
  // The campaign override is kept under a different name, as the setting for receiving universal
  // ads.
  s.ReceiveUniversalAds = campaignOverride;
}

void FGLSettings::OverridePlacements(std::vector<AdPlacements> placements) {
  // Takes over the caller's list and discards the old one; entries handed out by
  // GetPlacementByName are copies and stay valid.
  Instance().AdPlacement = std::move(placements);
}

void FGLSettings::OverrideSharedData() {
  const FGLSettings& s = Instance();
  SharedUtils::EnsureResetRegistered();
  // These are snapshots taken at the time of the call. The switches for advertisements and cross
  // promotion are not among them and have to be read from this class.
  SharedUtils::ProjectID = s.ProjectID;
  SharedUtils::Signature = s.UserSignature;
  SharedUtils::EnableLogs = s.EnableLogs;
  SharedUtils::TestAds = s.EnableTestAds;
  SharedUtils::Brand = s.Brand;
  SharedUtils::Platform = s.Platform;
  SharedUtils::Category = s.Category;
}

// Works on the object it is called on, not necessarily the cached one. AppleID must be set first,
// because the Apple link ends in it: 123456789 gives an ending of "id123456789".
void FGLSettings::SetRateUsURLs() {
  RateUs_Google = std::string(SharedUtils::GooglePlayAppPrefix) + engine::Application::identifier;
  RateUs_Amazon = std::string(SharedUtils::AmazonAppPrefix) + engine::Application::identifier;
  RateUs_Apple = "https://apps.apple.com/us/app/id" + AppleID;
}

std::string FGLSettings::DescribeRedacted() const {
  // Masking a copy keeps the real signature available for requests. An empty one stays empty, so
  // the output still shows that none was set.
  FGLSettings copy = *this;
  if (!copy.UserSignature.empty()) copy.UserSignature = "<redacted>";
  return engine::json::ToJson(copy, true);
}

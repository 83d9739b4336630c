#pragma once
// FGLSettings: the one project-wide settings asset of the framework, shipped as the resource
// "LumoraInteractive/Forgeline/FGLSettings" and loaded once, on first use. The server sync lays the
// project's remote configuration over a few fields in memory (OverrideProjectSettings,
// OverridePlacements); nothing writes the asset back, so every launch starts from the shipped values.
//
// UserSignature is the developer's credential on the project server. It is sent with requests and
// nowhere else: DescribeRedacted() is the only text form of the settings, and it masks it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/json_record.h"
#include "framework/framework_enums.h"
#include "framework/settings_records.h"
#include "project/shared_enums.h"

class FGLSettings {
 public:
  using AdPlacements = LumoraInteractive::Forgeline::AdPlacements;
  using Brands = LumoraInteractive::Shared::Brands;
  using PlacementNames = LumoraInteractive::Shared::PlacementNames;
  using Platforms = LumoraInteractive::Shared::Platforms;
  using ProjectCategory = LumoraInteractive::Shared::ProjectCategory;

  static constexpr const char* FGLSettingsAssetName = "FGLSettings";
  static constexpr const char* FGLSettingsPath = "Resources/LumoraInteractive/Forgeline";
  static constexpr const char* FGLSettingsAssetExtension = ".asset";
  static constexpr const char* ResourcePath = "LumoraInteractive/Forgeline/FGLSettings";
  static constexpr const char* NotFetched = "Not Fetched";

  // --- Project / PROJECT SETTINGS ---
  std::string UserSignature;     // credential; empty when none was authored
  std::int32_t ProjectID = 0;    // -1: the server has assigned no id yet
  std::string ProjectName;       // editor-side sync only
  std::string CompanyName;       // editor-side sync only
  std::string BundleIdentifier;  // editor-side sync only
  std::string AppleID;           // used by SetRateUsURLs
  std::string ProjectVersion;    // editor-side sync only
  Brands Brand = Brands::Tidewater;
  ProjectCategory Category = ProjectCategory::Action;
  Platforms Platform = Platforms::Google;
  bool EnableAdvertisements = false;
  bool EnableTestAds = false;
  bool EnableCrossPromo = false;
  // The member shares its type's name, so the type is always spelled qualified in this class.
  ::LumoraInteractive::Forgeline::CampaignType CampaignType =
      ::LumoraInteractive::Forgeline::CampaignType::UniversalCampaign;
  ::LumoraInteractive::Forgeline::CampaignType ReceiveUniversalAds =
      ::LumoraInteractive::Forgeline::CampaignType::UniversalCampaign;
  bool EnableLogs = false;

  // --- Meta / PROJECT META ---
  std::string RateUs_Google = NotFetched;
  std::string RateUs_Amazon = NotFetched;
  std::string RateUs_Apple = NotFetched;
  std::string MoreGames_Google = NotFetched;
  std::string MoreGames_Amazon = NotFetched;
  std::string MoreGames_Apple = NotFetched;
  std::string SocialMedia_Facebook = NotFetched;
  std::string SocialMedia_Instagram = NotFetched;
  std::string SocialMedia_Youtube = NotFetched;

  // --- Advertising / ADVERTISING META (editor-side sync only; resource paths) ---
  std::vector<std::string> Icon;
  std::string PromoText_1;
  std::string PromoText_2;
  std::string PromoText_3;
  std::vector<std::string> InterstitialAds;
  std::vector<std::string> VideoAds;

  // --- Game / GAME SETTINGS ---
  bool FadeTransition = true;
  float DefaultTimeScale = 1.0f;
  float PauseTimeScale = 0.01f;  // not 0: paused routines still creep forward
  bool LockLevels = true;
  std::int32_t PlayableLevels = 10;
  bool LockPlayers = true;
  std::int32_t TotalPlayers = 3;

  // --- Placement / PLACEMENT SETTINGS: one entry per framework screen ---
  std::vector<AdPlacements> AdPlacement;

  // --- CrossPromo / CROSSPROMO SETTINGS (editor-side sync only) ---
  std::vector<std::int32_t> ProjectIDs;

  // The shipped asset, loaded on first use; a missing or malformed asset gives an in-memory object with
  // the defaults above. The same object for the rest of the run.
  static FGLSettings& Instance();
  // Replaces the cached object (tests, tools). The next Instance() returns it.
  static void SetInstanceForTests(const FGLSettings& settings);

  [[nodiscard]] static const std::string& GetSignature();
  [[nodiscard]] static std::int32_t GetProjectID();
  [[nodiscard]] static Platforms GetPlatform();
  [[nodiscard]] static Brands GetBrand();
  [[nodiscard]] static bool IsAdvertisementsEnabled();
  [[nodiscard]] static bool IsCrossPromoEnabled();
  [[nodiscard]] static bool EnableFadeTransition();
  [[nodiscard]] static float GetDefaultTimeScale();
  [[nodiscard]] static float GetPauseTimeScale();
  [[nodiscard]] static std::int32_t GetPlayableLevels();
  [[nodiscard]] static bool GetLockLevels();
  [[nodiscard]] static std::int32_t GetTotalPlayers();
  [[nodiscard]] static bool GetLockPlayers();
  // The link of the current Platform; empty for a value outside the enumeration.
  [[nodiscard]] static std::optional<std::string> GetRateUsURL();
  [[nodiscard]] static std::optional<std::string> GetMoreGamesURL();
  [[nodiscard]] static const std::string& GetFacebookURL();
  [[nodiscard]] static const std::string& GetInstagramURL();
  [[nodiscard]] static const std::string& GetYoutubeURL();
  // The first entry for the screen, or empty. The copy keeps callers from holding into a list the
  // server sync may replace.
  [[nodiscard]] static std::optional<AdPlacements> GetPlacementByName(PlacementNames placementName);

  static void SetTotalPlayers(std::int32_t PlayersCount);
  static void OverrideProjectSettings(bool enableTestAds, bool enableAdvertismenets, bool enableCrosspromo,
                                      bool enableLogs, ::LumoraInteractive::Forgeline::CampaignType campaignType,
                                      ::LumoraInteractive::Forgeline::CampaignType campaignOverride);
  static void OverridePlacements(std::vector<AdPlacements> placements);
  // Copies identity and switches into SharedUtils, which the libraries read instead of this asset.
  static void OverrideSharedData();

  // Editor action: the three rating links from the running build's identifier and AppleID.
  void SetRateUsURLs();

  // --- editor validations: true when acceptable, else false with the message set ---
  bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
  bool ValidateBundleIdentifier(const std::string& brand, std::string& errorMessage) const;
  bool ValidateAppleID(const std::string& ID, std::string& msg) const;
  bool VerifyIcon(const std::vector<std::string>& icon, std::string& msg) const;
  bool VerifyStatements(const std::string& statement, std::string& msg) const;
  bool VerifyInterstitialAds(const std::vector<std::string>& Icon, std::string& msg) const;
  bool VerifyVideoAds(const std::vector<std::string>& Video, std::string& msg) const;
  bool VerifyCrossPromos(const std::vector<std::int32_t>& ProjectIDs, std::string& errorMessage) const;
  [[nodiscard]] bool IsBundleIDValid() const;
  // Editor actions beside the media fields; the running game has no asset folders to read.
  void GetIcon() {}
  void GetInterstitialAds() {}
  void GetVideoAds() {}

  // The settings as pretty JSON with the signature masked: the only text form for logs and dumps.
  [[nodiscard]] std::string DescribeRedacted() const;
};

constexpr auto EngineJsonFields(engine::json::Tag<FGLSettings>) {
  using S = FGLSettings;
  using engine::json::Field;
  return std::make_tuple(
      Field{"UserSignature", &S::UserSignature}, Field{"ProjectID", &S::ProjectID},
      Field{"ProjectName", &S::ProjectName}, Field{"CompanyName", &S::CompanyName},
      Field{"BundleIdentifier", &S::BundleIdentifier}, Field{"AppleID", &S::AppleID},
      Field{"ProjectVersion", &S::ProjectVersion}, Field{"Brand", &S::Brand}, Field{"Category", &S::Category},
      Field{"Platform", &S::Platform}, Field{"EnableAdvertisements", &S::EnableAdvertisements},
      Field{"EnableTestAds", &S::EnableTestAds}, Field{"EnableCrossPromo", &S::EnableCrossPromo},
      Field{"CampaignType", &S::CampaignType}, Field{"ReceiveUniversalAds", &S::ReceiveUniversalAds},
      Field{"EnableLogs", &S::EnableLogs}, Field{"RateUs_Google", &S::RateUs_Google},
      Field{"RateUs_Amazon", &S::RateUs_Amazon}, Field{"RateUs_Apple", &S::RateUs_Apple},
      Field{"MoreGames_Google", &S::MoreGames_Google}, Field{"MoreGames_Amazon", &S::MoreGames_Amazon},
      Field{"MoreGames_Apple", &S::MoreGames_Apple}, Field{"SocialMedia_Facebook", &S::SocialMedia_Facebook},
      Field{"SocialMedia_Instagram", &S::SocialMedia_Instagram}, Field{"SocialMedia_Youtube", &S::SocialMedia_Youtube},
      Field{"Icon", &S::Icon}, Field{"PromoText_1", &S::PromoText_1}, Field{"PromoText_2", &S::PromoText_2},
      Field{"PromoText_3", &S::PromoText_3}, Field{"InterstitialAds", &S::InterstitialAds},
      Field{"VideoAds", &S::VideoAds}, Field{"FadeTransition", &S::FadeTransition},
      Field{"DefaultTimeScale", &S::DefaultTimeScale}, Field{"PauseTimeScale", &S::PauseTimeScale},
      Field{"LockLevels", &S::LockLevels}, Field{"PlayableLevels", &S::PlayableLevels},
      Field{"LockPlayers", &S::LockPlayers}, Field{"TotalPlayers", &S::TotalPlayers},
      Field{"AdPlacement", &S::AdPlacement}, Field{"ProjectIDs", &S::ProjectIDs});
}

namespace LumoraInteractive::Forgeline {
using ::FGLSettings;
}

#pragma once
// CWSettings: the mediation library's configuration - per ad format and placement the ordered list of
// networks to try (the ad sequences), the per-store ids of every network, and the banner size and
// position. Shipped as the resource "LumoraInteractive/Coinwell/CWSettings" and loaded once, on first
// use; a missing or malformed resource gives an in-memory record with the defaults (no sequences, no
// ids). At run time the mediator and the adapters only read it; the project-server sync replaces the
// four sequence lists through the Override operations.
//
// UserSignature is the author's credential on the project server. Nothing in the game logs it or
// writes it anywhere; the game never writes these settings back at all.
//
// The second half of the class serves the authoring tool (validations, id set-up, build switches).
// The game never calls it; it is kept as plain functions so the rules stay testable.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/json/json_record.h"
#include "mediation/ad_sequences.h"
#include "mediation/cw_enums.h"
#include "mediation/network_ids.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::Brands;
using ::LumoraInteractive::Shared::Platforms;

class CWSettings {
 public:
  static constexpr const char* CWSettingsAssetName = "CWSettings";
  static constexpr const char* CWSettingsPath = "Resources/LumoraInteractive/Coinwell";
  static constexpr const char* CWSettingsAssetExtension = ".asset";
  static constexpr const char* ResourcePath = "LumoraInteractive/Coinwell/CWSettings";

  // --- stored fields, in the asset's order ---
  bool EnablePlugin = false;
  std::optional<std::string> UserSignature;  // credential: never logged or written
  std::optional<std::string> BundleIdentifier;
  Brands Brand = Brands::Tidewater;
  Platforms Platform = Platforms::Google;
  bool ZentroAnalytics = false;
  bool GameAnalytics = false;
  std::optional<GameAnalyticsIDs> GameAnalytics_Google, GameAnalytics_Amazon, GameAnalytics_Apple;
  bool AdMob = false;
  std::optional<AdMobIDs> AdMob_Google, AdMob_Amazon, AdMob_Apple;
  bool AdColony = false;
  std::optional<AdColonyIDs> AdColony_Google, AdColony_Amazon, AdColony_Apple;
  bool AppLovin = false;
  std::optional<AppLovinIDs> AppLovin_Google, AppLovin_Amazon, AppLovin_Apple;
  bool FacebookAds = false;
  std::optional<FacebookIDs> FacebookAds_Google, FacebookAds_Amazon, FacebookAds_Apple;
  bool InMobi = false;
  std::optional<InMobiIDs> InMobi_Google, InMobi_Amazon, InMobi_Apple;
  bool IronSource = false;
  std::optional<IronSourceIDs> IronSource_Google, IronSource_Amazon, IronSource_Apple;
  bool Leadbolt = false;
  std::optional<LeadboltIDs> Leadbolt_Google, Leadbolt_Amazon, Leadbolt_Apple;
  bool ZentroAds = false;
  std::optional<ZentroAdsIDs> ZentroAds_Google, ZentroAds_Amazon, ZentroAds_Apple;
  bool Vungle = false;
  std::optional<VungleIDs> Vungle_Google, Vungle_Amazon, Vungle_Apple;
  bool LumoraAds = false;
  BannerSizes BannerSize = BannerSizes::SMART;
  BannerPositions BannerPosition = BannerPositions::TOP;
  std::vector<BannerAdSequence> BannerAdSequences;
  std::vector<InterstitialAdSequence> InterstitialAdSequences;
  std::vector<RewardedAdSequence> RewardedAdSequences;
  std::vector<NativeAdSequence> NativeAdSequences;
  std::string error;  // last message of CanGetIDs / CanSyncNetworkData (not stored)
  bool EnableSave = false;
  std::optional<AdIds> Google_IDs = AdIds{}, Amazon_IDs = AdIds{}, Apple_IDs = AdIds{};

  // --- the shared instance ---
  // Loaded on first use; the same object for the rest of the run.
  static CWSettings& Instance();
  // Replaces the shared instance (tests, tools); the next Instance() returns it.
  static void SetInstanceForTests(const CWSettings& settings);

  // Ids of each network for the current store (SharedUtils::Platform, not this record's Platform).
  // Empty for a store outside Google/Apple/Amazon or when the settings hold no record.
  [[nodiscard]] static std::optional<AdColonyIDs> FetchAdColonyIDs();
  [[nodiscard]] static std::optional<AppLovinIDs> FetchAppLovinIDs();
  [[nodiscard]] static std::optional<FacebookIDs> FetchFacebookIDs();
  [[nodiscard]] static std::optional<InMobiIDs> FetchInMobiIDs();
  [[nodiscard]] static std::optional<IronSourceIDs> FetchIronSourceIDs();
  [[nodiscard]] static std::optional<LeadboltIDs> FetchLeadboltIDs();
  [[nodiscard]] static std::optional<ZentroAdsIDs> FetchZentroAdsIDs();
  [[nodiscard]] static std::optional<VungleIDs> FetchVungleIDs();
  [[nodiscard]] static std::optional<AdMobIDs> FetchAdMobAdsIDs();  // no adapter reads it

  [[nodiscard]] static BannerSizes FetchBannerSize();
  [[nodiscard]] static BannerPositions FetchBannerPosition();
  [[nodiscard]] static Brands GetBrand();

  // The live lists, not copies.
  static std::vector<BannerAdSequence>& GetBannerAdSequences();
  static std::vector<InterstitialAdSequence>& GetInterstitialAdSequences();
  static std::vector<RewardedAdSequence>& GetRewardedAdSequences();
  static std::vector<NativeAdSequence>& GetNativeAdAdSequences();

  // The first record of the list whose placement matches, or null. The pointer is into the live list:
  // use it at once, an Override replaces the list.
  [[nodiscard]] static const BannerAdSequence* GetBannerAdSequenceByPlacement(PlacementNames placementName);
  [[nodiscard]] static const InterstitialAdSequence* GetInterstitialAdSequenceByPlacement(PlacementNames placementName);
  [[nodiscard]] static const RewardedAdSequence* GetRewardedVideoSequenceByPlacement(PlacementNames placementName);
  [[nodiscard]] static const NativeAdSequence* GetNativeAdSequenceByPlacement(PlacementNames placementName);

  // Whole-list replacement, no merge and no validation (the server's lists win).
  static void OverrideBannerAdSequences(std::vector<BannerAdSequence> bannerSequences);
  static void OverrideInterstitialAdSequences(std::vector<InterstitialAdSequence> interstitialSequences);
  static void OverrideRewardedVideoSequences(std::vector<RewardedAdSequence> rewardedVideoSequences);
  static void OverrideNativeAdSequences(std::vector<NativeAdSequence> nativeAdSequences);
  // Raised after each Override, so that what was built from the earlier lists (the mediator's
  // placement table) can catch up.
  static inline engine::Event<> OnSequencesReplaced;

  // --- authoring tool ---
  // The checks read this record's own fields; their arguments are kept for the tool's call shape.
  // True when acceptable, otherwise false with the message set (the brand check may fail silently).
  bool ValidateSignature(const std::string& signature, std::string& errorMessage) const;
  bool ValidateBrand(Brands brand, std::string& errorMessage) const;
  bool ValidateBannerSequence(const std::vector<BannerAdSequence>& sequence, std::string& errorMessage) const;
  bool ValidateInterstitialSequence(const std::vector<InterstitialAdSequence>& sequence,
                                    std::string& errorMessage) const;
  bool ValidateRewardedVideoSequence(const std::vector<RewardedAdSequence>& sequence, std::string& errorMessage) const;
  bool ValidateNativeAdSequence(const std::vector<NativeAdSequence>& sequence, std::string& errorMessage) const;

  // Signature of 35 to 55 characters and a brand matching the application identifier.
  [[nodiscard]] bool CanGetIDs();
  // A project id, a synced project entry for this platform, CanGetIDs, and valid banner and
  // interstitial sequences; the first failing message lands in `error`.
  [[nodiscard]] bool CanSyncNetworkData();
  // Index of the project meta file's "Project" entry for the shared settings' platform, or -1.
  [[nodiscard]] static int GetProjectSyncedStatus();

  // Builds the thirty per-network records from the shared instance's three raw store records.
  void SetupAdNetworkIDs();
  // Clears the shared instance's raw store records and this record's per-network records.
  void ResetAdNetworkIDs();

  void SaveButton1() { EnableSave = false; }
  void SaveButton2() { EnableSave = false; }
  void EnableSaveButton() { EnableSave = true; }

  // Build switches of the authoring tool. In the game they only change this in-memory set: all eight
  // network adapters are always built and created.
  std::set<std::string> DefineSymbols;
  void SetScriptDefineSymbols(const std::string& Symbol, bool isActive);
  void SetupSymbols();
  void TogglePluginState();
  static void ToggleCompletePlugin(bool state);
  static void ToggleZentroAnalytics(bool state);
  static void ToggleGameAnalytics(bool state);
  static void ToggleAdMob(bool state);
  static void ToggleAdColony(bool state);
  static void ToggleAppLovin(bool state);
  static void ToggleFacebookAds(bool state);
  static void ToggleInMobi(bool state);
  static void ToggleIronSource(bool state);
  static void ToggleLeadbolt(bool state);
  static void ToggleLumoraAds(bool state);
  static void ToggleZentroAds(bool state);
  static void ToggleVungle(bool state);
  // The tool's server actions; nothing to do inside the game.
  void GetAdNetworkIDs() {}
  void CreateNetworkData() {}
  void FetchAdIDs() {}
  void ResetCW() {}
};

// The asset's field table: every stored field except the transient `error` and symbol set.
constexpr auto EngineJsonFields(::engine::json::Tag<CWSettings>) {
  using S = CWSettings;
  using ::engine::json::Field;
  return std::make_tuple(
      Field{"EnablePlugin", &S::EnablePlugin}, Field{"UserSignature", &S::UserSignature},
      Field{"BundleIdentifier", &S::BundleIdentifier}, Field{"Brand", &S::Brand}, Field{"Platform", &S::Platform},
      Field{"ZentroAnalytics", &S::ZentroAnalytics}, Field{"GameAnalytics", &S::GameAnalytics},
      Field{"GameAnalytics_Google", &S::GameAnalytics_Google}, Field{"GameAnalytics_Amazon", &S::GameAnalytics_Amazon},
      Field{"GameAnalytics_Apple", &S::GameAnalytics_Apple}, Field{"AdMob", &S::AdMob},
      Field{"AdMob_Google", &S::AdMob_Google}, Field{"AdMob_Amazon", &S::AdMob_Amazon},
      Field{"AdMob_Apple", &S::AdMob_Apple}, Field{"AdColony", &S::AdColony},
      Field{"AdColony_Google", &S::AdColony_Google}, Field{"AdColony_Amazon", &S::AdColony_Amazon},
      Field{"AdColony_Apple", &S::AdColony_Apple}, Field{"AppLovin", &S::AppLovin},
      Field{"AppLovin_Google", &S::AppLovin_Google}, Field{"AppLovin_Amazon", &S::AppLovin_Amazon},
      Field{"AppLovin_Apple", &S::AppLovin_Apple}, Field{"FacebookAds", &S::FacebookAds},
      Field{"FacebookAds_Google", &S::FacebookAds_Google}, Field{"FacebookAds_Amazon", &S::FacebookAds_Amazon},
      Field{"FacebookAds_Apple", &S::FacebookAds_Apple}, Field{"InMobi", &S::InMobi},
      Field{"InMobi_Google", &S::InMobi_Google}, Field{"InMobi_Amazon", &S::InMobi_Amazon},
      Field{"InMobi_Apple", &S::InMobi_Apple}, Field{"IronSource", &S::IronSource},
      Field{"IronSource_Google", &S::IronSource_Google}, Field{"IronSource_Amazon", &S::IronSource_Amazon},
      Field{"IronSource_Apple", &S::IronSource_Apple}, Field{"Leadbolt", &S::Leadbolt},
      Field{"Leadbolt_Google", &S::Leadbolt_Google}, Field{"Leadbolt_Amazon", &S::Leadbolt_Amazon},
      Field{"Leadbolt_Apple", &S::Leadbolt_Apple}, Field{"ZentroAds", &S::ZentroAds},
      Field{"ZentroAds_Google", &S::ZentroAds_Google}, Field{"ZentroAds_Amazon", &S::ZentroAds_Amazon},
      Field{"ZentroAds_Apple", &S::ZentroAds_Apple}, Field{"Vungle", &S::Vungle},
      Field{"Vungle_Google", &S::Vungle_Google}, Field{"Vungle_Amazon", &S::Vungle_Amazon},
      Field{"Vungle_Apple", &S::Vungle_Apple}, Field{"LumoraAds", &S::LumoraAds}, Field{"BannerSize", &S::BannerSize},
      Field{"BannerPosition", &S::BannerPosition}, Field{"BannerAdSequences", &S::BannerAdSequences},
      Field{"InterstitialAdSequences", &S::InterstitialAdSequences},
      Field{"RewardedAdSequences", &S::RewardedAdSequences}, Field{"NativeAdSequences", &S::NativeAdSequences},
      Field{"EnableSave", &S::EnableSave}, Field{"Google_IDs", &S::Google_IDs}, Field{"Amazon_IDs", &S::Amazon_IDs},
      Field{"Apple_IDs", &S::Apple_IDs});
}

}  // namespace LumoraInteractive::Coinwell

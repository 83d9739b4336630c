#pragma once
// LumoraAds: the house ads for the maker's other games. The mediator adds it to its own object when it
// starts and calls LumoraAdsInit(); one pass per launch then runs as routines:
//
//   InitializeLumoraAds  templates for the screen orientation; POST lumoraads/scripts/fetchcpproject.php
//                        (ProjectId Signature Platform Brand Category) -> two lines:
//                          {"Data":[{"Id":n}, ...]}                 the promoted projects
//                          {"Data":[{"Project":n,"PromoMessage":s}]} their statements
//                        or a text holding "No Promo Message Synced" (no house ads this launch)
//   ConfigureBaseAds     POST lumoraads/scripts/fetchcpadurl.php (ProjectId1..N Signature Platform Count)
//                        -> {"Data":[CrossPromoURL, ...]}; keeps the entries of projects that have both
//                        an icon and an interstitial, then removes cached folders of projects gone
//   DownloadAds          GET <base>lumoraads/ads/<FileLink> for each entry whose file is not cached yet,
//                        one after another; then FetchCompleted
// Any failure before the downloads ends the pass: FetchCompleted stays false and the mediator refuses
// house ads for the rest of the run. Error replies are silent; network failures are logged.
//
// Media files persist as <persistent data folder>/<project id>/<file name>. A FileLink from the server
// is taken only in exactly that form (the id its entry's Project, a plain file name), so no entry can
// name a path outside its project's folder. A download lands in a temporary file and is renamed into
// place only when complete; a cached file is never downloaded again.
//
// Showing (after FetchCompleted): each kind rotates over its entries in server order, one step per
// request, wrapping at the end; the five cursors are independent. Every request decodes its pictures
// from the cached files and builds a new view from the kind's template. A request that finds no entry,
// no template or a file that is missing or undecodable shows nothing and logs one warning.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "crosspromo/lumora_ads_records.h"
#include "crosspromo/lumora_ads_views.h"
#include "engine/component.h"
#include "engine/image/texture.h"
#include "engine/routine.h"
#include "engine/web/web_form.h"
#include "mediation/cross_promo_contract.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::LumoraAds {

using ::LumoraInteractive::Shared::AdTypes;

class LumoraAds : public engine::Component, public ::LumoraInteractive::Coinwell::ICrossPromotion {
 public:
  static constexpr const char* ProjectsPath = "lumoraads/scripts/fetchcpproject.php";
  static constexpr const char* MediaListPath = "lumoraads/scripts/fetchcpadurl.php";
  static constexpr const char* MediaFolderPath = "lumoraads/ads/";

  // AdTypes values as the media entries carry them.
  static constexpr std::int32_t IconEntry = 1;
  static constexpr std::int32_t InterstitialEntry = 2;
  static constexpr std::int32_t VideoEntry = 4;

  // --- fields ---
  std::vector<CrossPromoData> crossPromoData;  // promoted projects and statements, in server order
  std::vector<CrossPromoURL> crossPromoURLs;   // media entries of eligible projects, in server order
  std::int32_t currentIcon = -1;               // rotation cursors: indexes into crossPromoURLs
  std::int32_t currentBanner = -1;
  std::int32_t currentInterstitial = -1;
  std::int32_t currentNative = -1;
  std::int32_t currentVideo = -1;
  std::int32_t currentBannerProject = -1;  // project of the entry last chosen for that kind
  std::int32_t currentInterstitialProject = -1;
  std::int32_t currentNativeProject = -1;
  std::string IconTemplate;  // template resources, empty when missing
  std::string BannerTemplate;
  std::string InterstitialTemplate;
  std::string NativeAdTemplate;
  std::string VideoAdTemplate;
  bool FetchCompleted = false;  // the pass has finished; no house ad is shown before

  // ProjectServerBaseURL followed by "lumoraads/ads/"; empty when the game runs offline.
  [[nodiscard]] static std::optional<std::string> AdDownloadBaseLink();

  // --- the mediator's contract ---
  void LumoraAdsInit() override;
  [[nodiscard]] bool IsFetchCompleted() const override { return FetchCompleted; }
  void ShowIcon() override;
  void ShowBanner() override;
  void ShowInterstitial() override;
  void ShowVideo() override;
  void ShowNativeAd() override;
  void ShowVideoWithPosition(float PosX, float PosY) override;
  void ShowNativeAdWithPosition(float PosX, float PosY) override;
  void DestroyAd(AdTypes adType) override;
  // A house interstitial or video view is alive.
  [[nodiscard]] bool IsFullScreenAdShowing() const override;

  // --- the pass ---
  engine::Routine InitializeLumoraAds();
  engine::Routine ConfigureBaseAds();
  engine::Routine DownloadAds();
  void CacheAdTemplates();
  // Whether the entries hold an icon and an interstitial of the project; warns with what is missing.
  [[nodiscard]] static bool IsAdEligible(int project, const std::vector<CrossPromoURL>& crossPromoURLs);
  // Removes the cached folders (named by a project id) of projects no entry names any more.
  void CleanExtraAds() const;

  // --- replies (outside input): empty when a reply cannot be read ---
  struct ProjectsReply {
    std::vector<CrossPromoId> ids;
    std::vector<PromoText> statements;
  };
  [[nodiscard]] static std::optional<ProjectsReply> ReadProjects(std::string_view text);
  [[nodiscard]] static std::optional<std::vector<CrossPromoURL>> ReadMediaList(std::string_view text);
  // Whether the entry's FileLink is exactly "<Project>/<file name>" with a plain file name.
  [[nodiscard]] static bool IsSafeFileLink(const CrossPromoURL& entry);

  // --- selection and pictures ---
  void SelectNextAd(AdTypes adType, int currentIndex);
  // The first icon entry of the project, decoded; null when there is none or it cannot be read.
  [[nodiscard]] Picture GetIcon(int projectID) const;
  // One statement of the project drawn at random on every call; empty without statements.
  [[nodiscard]] std::string GetPromoText(int ProjectID) const;
  // The interstitial entry under currentInterstitial, decoded; the argument is not used.
  [[nodiscard]] Picture GetInterstitial(int ProjectID) const;

  // Where an entry's file lives on this device.
  [[nodiscard]] static std::string LocalPath(const CrossPromoURL& entry);

 private:
  [[nodiscard]] const CrossPromoURL* Chosen(int cursor) const;
  [[nodiscard]] Picture Decode(const CrossPromoURL* entry) const;
  void ShowNative(const float* position);
  void ShowVideoAt(const float* position);

  bool started_ = false;  // LumoraAdsInit has run
};

}  // namespace LumoraInteractive::LumoraAds

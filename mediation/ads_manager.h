#pragma once
// AdsManager: the one place through which the game's screens ask for ads and report analytics
// milestones. Static operations, no state of its own apart from the two save-file counters of the
// conditional house ad.
//
// Every operation except IsRewardVideoAvailable first makes sure the mediator exists and has been
// initialised ("Coinwell Instance Not Available !" / "Coinwell Instance Not Initialized !"); requests
// made before that are dropped, not queued. The project settings' EnableAdvertisements gates the
// placement ads (ShowAds) and EnableCrossPromo gates every house ad. Lines go through the framework's
// log functions ("Forgeline: ").
//
// A screen's placement entry becomes one of:
//   Network     the network interstitial of the placement's sequence
//   CrossPromo  a house interstitial, or the network interstitial when no house ad is ready
//   Both        the house ad under the frequency rule below, otherwise the network interstitial
//
// Frequency rule of the conditional house ad. LumoraAdsConditionalCounter counts the calls that reach
// the rule, cycling 0..4: a house ad is offered only on a call that finds it at 0 (a multiple of 5), so
// one call in five offers a house ad and the other four show the network interstitial - the screen
// still shows an ad, only the house ad is rationed. LumoraAdsCounter counts the house ads offered:
// after each one it goes up by 1, and once it had reached 6 it starts again at 1 and the save file is
// written at once, so both counters reach the disk at least every sixth house ad (the seventh, from a
// fresh save file's 0) even when nothing else saves. Between those writes the raised values wait in
// memory for the next save. A house ad that is not ready falls back to the network interstitial and
// still counts as offered. Without a loaded save file there is nothing to count in, and the call
// offers the house ad as the first of a cycle would.

#include <string>

#include "framework/settings_records.h"
#include "project/shared_enums.h"

namespace LumoraInteractive::Coinwell {

using ::LumoraInteractive::Shared::PlacementNames;

class AdsManager {
 public:
  using AdPlacements = ::LumoraInteractive::Forgeline::AdPlacements;

  // How often the conditional house ad is offered: one call in this many.
  static constexpr int kHouseAdEveryNthCall = 5;
  // LumoraAdsCounter's value from which the next house ad restarts it at 1 and saves.
  static constexpr int kHouseAdSaveThreshold = 6;

  [[nodiscard]] static bool IsCWAvailable();
  [[nodiscard]] static bool IsCWInitialized();
  // No readiness test: the caller must know the mediator exists.
  [[nodiscard]] static bool IsRewardVideoAvailable(PlacementNames rewardPlacement);

  static void ShowAds(const AdPlacements& placementData);
  static void ShowAdvertisement(PlacementNames placementName);
  static void ShowHouseAdvertisement(PlacementNames placementName);
  static void ShowHouseAdvertisementConditional(PlacementNames placementName);

  static void ShowBanner(PlacementNames placementName);  // not gated by EnableAdvertisements
  static void HideBanner();
  static void ShowNativeAd(PlacementNames placementName);
  static void HideNativeAd(PlacementNames placementName);
  static void HideNativeAd();

  static void ShowCrosspromoIcon();
  static void DestroyCrosspromoIcon();
  static void ShowCrosspromoVideoAd();
  static void HideCrosspromoVideoAd();
  static void ShowCrosspromoNativeAd();
  static void HideCrosspromoNativeAd();

  static void SceneLoadEvent(const std::string& CurrentScene);
  static void SceneLoadEvent(const std::string& CurrentScene, int LevelIndex);
  static void LevelCompletedEvent(int levelIndex);
  static void LevelFailedEvent(int levelIndex);

 private:
  [[nodiscard]] static bool IsReady();  // IsCWAvailable, then IsCWInitialized
};

}  // namespace LumoraInteractive::Coinwell

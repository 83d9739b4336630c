#pragma once
// Simulated Zentro Ads SDK: the engine maker's own network. It loads its placements by itself once
// initialised: "video" (an interstitial) and "rewardedVideo" (a rewarded video); other placement ids
// are never ready. A shown placement loads again by itself after it closed.
//
// Showing goes through the placement's content: GetPlacementContent gives none when the placement is
// not ready or the network's "noContent" switch is on; a content that IsShowAd() shows with
// ShowOptions, whose resultCallback gets the ShowResult in a later frame (when the ad closes, or at
// once with Failed for a rewarded video that cannot play).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_network_sim.h"

namespace platform::ads::zentro {

inline constexpr const char* kPlacementVideo = "video";
inline constexpr const char* kPlacementRewardedVideo = "rewardedVideo";

class MetaData {
 public:
  explicit MetaData(std::string category) : category_(std::move(category)) {}
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  [[nodiscard]] const std::string& category() const { return category_; }
  [[nodiscard]] const std::map<std::string, std::string>& values() const { return values_; }

 private:
  std::string category_;
  std::map<std::string, std::string> values_;
};

enum class ShowResult : std::int32_t {
  Failed = 0,
  Skipped = 1,
  Finished = 2,
};
std::string ToString(ShowResult result);

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;  // may be empty
};

class PlacementContent {
 public:
  explicit PlacementContent(std::string placementId) : placementId_(std::move(placementId)) {}
  [[nodiscard]] const std::string& placementId() const { return placementId_; }
  [[nodiscard]] bool IsShowAd() const { return true; }  // every content of this simulation is an ad
  // Shows the placement's ad; false (and nothing shown) when it is no longer ready.
  bool Show(const ShowOptions& options = {});

 private:
  std::string placementId_;
};

class ZentroAds {
 public:
  // Later metadata of the same category replaces the earlier values key by key.
  static void SetMetaData(const MetaData& metaData);
  static void Initialize(const std::string& gameId, bool testMode);
  [[nodiscard]] static bool IsReady(const std::string& placementId);
  // Empty when there is nothing to show.
  [[nodiscard]] static std::shared_ptr<PlacementContent> GetPlacementContent(const std::string& placementId);
};

// Read-only record for tests; the game never reads it.
struct Probe {
  std::map<std::string, std::map<std::string, std::string>> metaData;  // category → key → value
  std::string gameId;
  bool testMode = false;
  int initializeCalls = 0;
  std::map<std::string, int> loads;  // per placement
  std::map<std::string, int> shows;  // per placement
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::zentro

#pragma once
// Simulated InMobi SDK: one handle per ad, made with Create and owned through a shared_ptr. Each
// handle's notifications are engine::Event members, raised in a later frame. A handle on screen is
// kept alive by the SDK until it closes, whatever the game does with its own reference.
//
//   Banner:          onAdLoadSucceeded, onAdLoadFailed(error). A banner shows itself when it loads
//                    and stays on screen until Destroy(), unless it was hidden: Hide() takes it off
//                    the screen (before or after its load), Show() brings it back.
//   InterstitialAd:  onAdLoadSucceeded, onAdLoadFailed(error), onAdDisplayed, onAdDismissed
//   RewardedAd:      the same, plus onAdRewardActionCompleted(rewards) when a video was watched to
//                    the end with the reward granted; a video that fails to play raises
//                    onAdDisplayFailed instead of coming on screen.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/event.h"
#include "platform/ads/ad_network_sim.h"
#include "platform/ads/ad_sim_runtime.h"

namespace platform::ads::inmobi {

class InMobiSdk {
 public:
  static void Init(const std::string& accountId);
};

enum class AdPosition : std::int32_t {
  TopLeft = 0,
  TopCenter = 1,
  TopRight = 2,
  Center = 3,
  BottomLeft = 4,
  BottomCenter = 5,
  BottomRight = 6,
};

class Banner : public std::enable_shared_from_this<Banner> {
 public:
  static std::shared_ptr<Banner> Create(std::string placementId, int width, int height, AdPosition position);
  ~Banner();

  engine::Event<> onAdLoadSucceeded;
  engine::Event<const std::string&> onAdLoadFailed;

  void Load();
  void Destroy();  // off the screen; the handle stays silent afterwards
  void Hide();     // off the screen, still loaded; a banner hidden before it loads stays hidden
  void Show();     // back on screen once loaded

  [[nodiscard]] const std::string& placementId() const { return placementId_; }
  [[nodiscard]] bool isLoaded() const { return loaded_ && !destroyed_; }
  [[nodiscard]] bool onScreen() const { return strip_ != 0; }

 private:
  Banner(std::string placementId, int width, int height, AdPosition position);
  std::string placementId_;
  AdPosition position_;
  TaskId pending_ = 0;
  std::uint64_t strip_ = 0;
  bool destroyed_ = false;
  bool loaded_ = false;
  bool hidden_ = false;
};

// What an interstitial and a rewarded ad share.
class FullscreenAd : public std::enable_shared_from_this<FullscreenAd> {
 public:
  virtual ~FullscreenAd();

  engine::Event<> onAdLoadSucceeded;
  engine::Event<const std::string&> onAdLoadFailed;
  engine::Event<> onAdDisplayed;
  engine::Event<> onAdDismissed;

  void Load();
  [[nodiscard]] bool IsReady() const;  // loaded, not shown, still valid
  void Show();                         // ignored when not ready

  [[nodiscard]] const std::string& placementId() const { return placementId_; }

 protected:
  FullscreenAd(std::string placementId, AdFormat format) : placementId_(std::move(placementId)), format_(format) {}
  virtual void Closed(RewardedOutcome outcome, bool rewardFlag);
  std::string placementId_;
  AdFormat format_;
  TaskId pending_ = 0;
  bool loaded_ = false;
  double loadedAt_ = 0.0;
  float validFor_ = 0.0f;
};

class InterstitialAd final : public FullscreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string placementId);

 private:
  explicit InterstitialAd(std::string placementId) : FullscreenAd(std::move(placementId), AdFormat::Interstitial) {}
};

class RewardedAd final : public FullscreenAd {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string placementId);

  engine::Event<const std::map<std::string, std::string>&> onAdRewardActionCompleted;
  engine::Event<> onAdDisplayFailed;

 private:
  friend class FullscreenAd;
  explicit RewardedAd(std::string placementId) : FullscreenAd(std::move(placementId), AdFormat::Rewarded) {}
  void Closed(RewardedOutcome outcome, bool rewardFlag) override;
};

// Read-only record for tests; the game never reads it.
struct Probe {
  std::string accountId;
  int initCalls = 0;
  std::array<int, kFormatCount> creates{};  // handles made per format
  std::array<int, kFormatCount> loads{};    // Load calls per format
  std::array<std::string, kFormatCount> lastPlacementId{};
  int bannerWidth = 0, bannerHeight = 0;
  AdPosition bannerPosition = AdPosition::TopLeft;
  int bannersDestroyed = 0;
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::inmobi

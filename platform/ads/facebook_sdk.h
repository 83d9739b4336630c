#pragma once
// Simulated Facebook Audience Network SDK: banner views, interstitials, rewarded videos and native ads.
//
// Each ad is a handle made with Create(placementId) and owned through a shared_ptr. Set the callbacks,
// Register the handle with the object that owns it (notifications stop once that object is destroyed),
// then LoadAd(). Results arrive after the configured load delay, in a later frame. Dispose() (or the
// last owner letting go) cancels any pending load and takes a shown banner off the screen; a disposed
// handle never calls back again. Any non-empty placement id is accepted, the test placeholder
// "YOUR_PLACEMENT_ID" included.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "platform/ads/ad_display.h"
#include "platform/ads/ad_sim_runtime.h"

namespace platform::ads::facebook {

enum class AdSize : std::int32_t {
  BANNER_HEIGHT_50 = 0,
  BANNER_HEIGHT_90 = 1,
  RECTANGLE_HEIGHT_250 = 2,
};

enum class AdPosition : std::int32_t {
  CUSTOM = 0,
  TOP = 1,
  BOTTOM = 2,
};

// What every handle shares: its placement, its owner and its life.
class AdHandle : public std::enable_shared_from_this<AdHandle> {
 public:
  virtual ~AdHandle() = default;
  [[nodiscard]] const std::string& placementId() const { return placementId_; }
  // Ties notifications to `owner`: once it is destroyed the handle stays silent.
  void Register(engine::GameObject* owner);
  [[nodiscard]] bool isLoaded() const { return loaded_; }
  [[nodiscard]] bool isDisposed() const { return disposed_; }
  // Loaded, not disposed, not yet shown, and its validity time has not run out: a Show would play it.
  [[nodiscard]] bool IsValid() const;

 protected:
  explicit AdHandle(std::string placementId) : placementId_(std::move(placementId)) {}
  [[nodiscard]] bool CanNotify() const;  // not disposed and the owner (if any) alive
  void BeginLoad(AdFormat format);       // the common LoadAd: counts it and starts the simulated load
  void EndHandle(AdFormat format);       // the common part of Dispose
  virtual void Loaded() = 0;             // after a fill, when the owner still listens
  virtual void Failed(const std::string& error) = 0;
  template <class T>
  std::weak_ptr<T> WeakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  std::string placementId_;
  engine::Ref<engine::GameObject> owner_;
  bool hasOwner_ = false;
  bool loaded_ = false;
  bool disposed_ = false;
  double loadedAt_ = 0.0;
  float validFor_ = 0.0f;
  TaskId pending_ = 0;
};

class AdView final : public AdHandle {
 public:
  static std::shared_ptr<AdView> Create(std::string placementId, AdSize size);
  ~AdView() override;

  std::function<void()> onLoad;
  std::function<void(const std::string& error)> onError;
  std::function<void()> onImpression;  // the first time a loaded banner comes on screen
  std::function<void()> onClick;       // the player clicked the shown banner

  void LoadAd();
  // Shows the loaded banner at `position` (a strip at the top or bottom); false when nothing is loaded
  // or the ad is no longer valid. Showing again moves it.
  bool Show(AdPosition position);
  void Dispose();
  [[nodiscard]] AdSize size() const { return size_; }

 private:
  AdView(std::string placementId, AdSize size) : AdHandle(std::move(placementId)), size_(size) {}
  void Loaded() override;
  void Failed(const std::string& error) override;
  AdSize size_;
  BannerId strip_ = 0;
  bool impressionLogged_ = false;
};

class InterstitialAd final : public AdHandle {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string placementId);
  ~InterstitialAd() override;

  std::function<void()> onLoad;
  std::function<void(const std::string& error)> onError;  // no fill
  std::function<void()> onClose;                          // the player closed the shown interstitial

  void LoadAd();
  // Puts the loaded interstitial on screen; false when nothing is loaded or it is no longer valid.
  bool Show();
  void Dispose();

 private:
  explicit InterstitialAd(std::string placementId) : AdHandle(std::move(placementId)) {}
  void Loaded() override;
  void Failed(const std::string& error) override;
  ShowId shown_ = 0;
};

class RewardedVideoAd final : public AdHandle {
 public:
  static std::shared_ptr<RewardedVideoAd> Create(std::string placementId);
  ~RewardedVideoAd() override;

  std::function<void()> onLoad;
  std::function<void(const std::string& error)> onError;  // no fill, or a video that failed to play
  std::function<void()> onClose;                          // the player closed the video, whether finished or skipped

  void LoadAd();
  // Plays the loaded video. With the "failed" outcome nothing comes on screen and onError reports the
  // network's failure text in the next frame. False when nothing is loaded or it is no longer valid.
  bool Show();
  void Dispose();

 private:
  explicit RewardedVideoAd(std::string placementId) : AdHandle(std::move(placementId)) {}
  void Loaded() override;
  void Failed(const std::string& error) override;
  ShowId shown_ = 0;
};

// A native ad supplies texts for the game's own view and draws nothing itself.
class NativeAd final : public AdHandle {
 public:
  static std::shared_ptr<NativeAd> Create(std::string placementId);
  ~NativeAd() override;

  std::function<void()> onLoad;
  std::function<void(const std::string& error)> onError;
  std::function<void()> onClick;  // a view registered for interaction was clicked

  void LoadAd();

  // Makes these views report clicks: a view's engine::Button (one is added where the view has none)
  // raises onClick in the next frame. Registering again replaces the earlier views.
  void RegisterGameObjectsForInteraction(const std::vector<engine::GameObject*>& views);
  void Dispose();

  // The ad's texts; empty until it has loaded.
  [[nodiscard]] const std::string& advertiserName() const { return texts_.advertiser; }
  [[nodiscard]] const std::string& socialContext() const { return texts_.socialContext; }
  [[nodiscard]] const std::string& body() const { return texts_.body; }
  [[nodiscard]] const std::string& sponsoredTranslation() const { return texts_.sponsored; }
  [[nodiscard]] const std::string& callToAction() const { return texts_.callToAction; }

 private:
  explicit NativeAd(std::string placementId) : AdHandle(std::move(placementId)) { texts_ = {"", "", "", "", ""}; }
  void Loaded() override;
  void Failed(const std::string& error) override;
  void DropInteraction();
  NativeTexts texts_;
  std::vector<engine::Connection> hooks_;  // the click listeners on the registered views
};

// The SDK's ad-choices view: the game's native-ad view carries one and hands it the ad it shows.
class AdChoices final : public engine::Component {
 public:
  void SetAd(const std::shared_ptr<NativeAd>& ad) { ad_ = ad; }
  [[nodiscard]] std::shared_ptr<NativeAd> ad() const { return ad_.lock(); }

 private:
  std::weak_ptr<NativeAd> ad_;
};

// Read-only record for tests; the game never reads it.
struct Probe {
  struct Format {
    int creates = 0;              // handles made
    int loads = 0;                // LoadAd calls
    int shows = 0;                // successful Show calls
    int disposals = 0;            // Dispose of a live handle
    std::string lastPlacementId;  // of the last LoadAd
  };
  std::array<Format, kFormatCount> formats;
  AdPosition lastBannerPosition = AdPosition::CUSTOM;  // of the last successful banner Show
  int interactionViews = 0;                            // views registered by the last RegisterGameObjectsForInteraction

  [[nodiscard]] const Format& format(AdFormat f) const { return formats[static_cast<int>(f)]; }
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::facebook

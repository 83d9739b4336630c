#pragma once
// Simulated ironSource SDK: one agent (the IronSource class) and its notifications.
//
// The SDK delivers its notifications through a listener object in the scene: the prefab at
// kEventListenerResource (register it with RegisterEventListenerPrefab, then instantiate it). While
// no active EventListener exists, notifications are lost, as on the device. They are engine::Event
// members of IronSource::Events(), raised in a later frame:
//   onBannerAdLoaded / onBannerAdLoadFailed(error)   a LoadBanner finished; a loaded banner is on
//                                                    screen until HideBanner or DestroyBanner
//   onInterstitialAdReady / onInterstitialAdLoadFailed(error) / onInterstitialAdClosed
//   onRewardedVideoAvailabilityChanged(available)    rewarded videos load by themselves after Init
//   onRewardedVideoAdRewarded(placement)             a video watched to the end with the reward granted

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/ads/ad_network_sim.h"

namespace platform::ads::ironsource {

inline constexpr const char* kEventListenerResource = "LumoraInteractive/Coinwell/IronSource/IronSourceEventListener";

enum class BannerSize : std::int32_t {
  BANNER = 0,  // the standard 320 × 50
  SMART = 1,   // as wide as the screen
};

enum class BannerPosition : std::int32_t {
  TOP = 1,
  BOTTOM = 2,
};

struct IronSourceError {
  int code = 0;
  std::string description;
  [[nodiscard]] std::string ToString() const;  // "code: <code>, description: <description>"
};

struct IronSourcePlacement {
  std::string placementName;
  std::string rewardName;
  int rewardAmount = 0;
};

struct IronSourceEvents {
  engine::Event<> onBannerAdLoaded;
  engine::Event<const IronSourceError&> onBannerAdLoadFailed;
  engine::Event<> onInterstitialAdReady;
  engine::Event<const IronSourceError&> onInterstitialAdLoadFailed;
  engine::Event<> onInterstitialAdClosed;
  engine::Event<bool> onRewardedVideoAvailabilityChanged;
  engine::Event<const IronSourcePlacement&> onRewardedVideoAdRewarded;
};

class IronSource {
 public:
  static IronSourceEvents& Events();

  static void SetConsent(bool consent);
  static void Init(const std::string& appKey);  // also starts loading rewarded videos
  static void ValidateIntegration();

  static void LoadBanner(BannerSize size, BannerPosition position);
  static void DisplayBanner();
  static void HideBanner();
  static void DestroyBanner();

  static void LoadInterstitial();                   // ignored while one is loaded or loading
  static void ShowInterstitial();                   // ignored when none is ready
  [[nodiscard]] static bool IsInterstitialReady();  // a loaded interstitial waits to be shown

  [[nodiscard]] static bool IsRewardedVideoAvailable();
  static void ShowRewardedVideo();
};

// The component the SDK talks through. Carries no state of its own.
class EventListener final : public engine::Component {};

// Registers the listener prefab under kEventListenerResource; safe to call any number of times.
void RegisterEventListenerPrefab();

// Read-only record for tests; the game never reads it.
struct Probe {
  bool consentSet = false;
  bool consent = false;
  std::string appKey;
  int initCalls = 0;
  bool integrationValidated = false;
  BannerSize bannerSize = BannerSize::BANNER;
  BannerPosition bannerPosition = BannerPosition::BOTTOM;
  bool bannerOnScreen = false;
  std::array<int, kFormatCount> loads{};  // loads started per format
  int lostNotifications = 0;              // raised while no listener existed
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::ironsource

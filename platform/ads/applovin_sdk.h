#pragma once
// Simulated AppLovin SDK. Its notifications are text events addressed to an object by name: the SDK
// finds the active GameObject with the receiver name when the event is due and calls
// onAppLovinEventReceived on every component of it that implements AppLovinEventReceiver. With no
// such object (or no such component) the event is lost, as it would be on the device.
//
// Event texts:
//   "LOADEDBANNER" / "LOADBANNERFAILED"        a banner asked for with ShowBanner loaded (and is on
//                                              screen) / found no fill
//   "LOADEDINTER" / "LOADINTERFAILED"          an interstitial preload finished / found no fill
//   "DISPLAYEDINTER" / "HIDDENINTER"           an interstitial came on screen / was closed
//   "LOADEDREWARDED" / "LOADREWARDEDFAILED"    a rewarded video loaded / found no fill
//   "DISPLAYEDREWARDED"                        a rewarded video came on screen
//   "REWARDAPPROVEDINFO" / "REWARDREJECTED"    watched to the end, reward granted / not granted
//   "USERCLOSEDEARLY"                          skipped; no reward
//   "REWARDDISPLAYFAILED"                      could not play; nothing came on screen
//   "HIDDENREWARDED"                           a shown rewarded video was closed

#include <string>
#include <vector>

#include "platform/ads/ad_network_sim.h"

namespace platform::ads {

// Implemented by the component that receives the SDK's events.
class AppLovinEventReceiver {
 public:
  virtual ~AppLovinEventReceiver() = default;
  virtual void onAppLovinEventReceived(std::string ev) = 0;
};

}  // namespace platform::ads

namespace platform::ads::applovin {

using platform::ads::AppLovinEventReceiver;

// Banner position codes (floats, as the SDK takes them).
inline constexpr float kPositionCenter = -10000.0f;
inline constexpr float kPositionLeft = -20000.0f;
inline constexpr float kPositionRight = -30000.0f;
inline constexpr float kPositionTop = -40000.0f;
inline constexpr float kPositionBottom = -50000.0f;

class AppLovin {
 public:
  static void SetTestAdsEnabled(const std::string& enabled);  // "True" or "False"
  static void SetHasUserConsent(const std::string& consent);  // "True" or "False"
  static void SetSdkKey(const std::string& key);
  // Starts the SDK. Calling it again once started re-starts an interstitial preload when none is
  // loaded or loading.
  static void InitializeSdk();
  static void SetAdListener(const std::string& objectName);  // the receiver object's name

  static void PreloadInterstitial();  // ignored while one is loaded or loading
  [[nodiscard]] static bool HasPreloadedInterstitial();
  static void ShowInterstitial();

  static void LoadRewardedInterstitial();  // ignored while one is loaded or loading
  [[nodiscard]] static bool IsIncentInterstitialReady();
  static void ShowRewardedInterstitial();

  // Shows the banner at (x, y) position codes; a banner not loaded yet is loaded first and comes on
  // screen when it has loaded. Vertical codes other than top mean bottom.
  static void ShowAd(float x, float y);
  static void HideAd();
};

// Read-only record for tests; the game never reads it.
struct Probe {
  std::string testAdsEnabled;
  std::string hasUserConsent;
  std::string sdkKey;
  int initializeCalls = 0;
  std::string receiverName;
  std::vector<std::string> delivered;    // events that reached a receiver, in order
  std::vector<std::string> lost;         // events that found no receiver
  float bannerX = 0.0f, bannerY = 0.0f;  // of the last ShowAd
  bool bannerOnScreen = false;
};
[[nodiscard]] const Probe& GetProbe();

}  // namespace platform::ads::applovin

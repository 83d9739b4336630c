#pragma once
// CW_GameAnalytics: the analytics adapter. Turns the game's scene and level milestones and the house
// ads' impressions and clicks into events of the analytics SDK (platform/analytics). It is a component
// on the mediator's object; the mediator creates it at start-up and forwards to it.
//
//   operation                 SDK event                        log line (after "Coinwell: ")
//   InitializeAnalytics()     initialises the SDK              Setting up GameAnalytics !
//   SceneLoadEvent("Menu")    progression Start, Menu          GameAnalytics: Scene Started -> Scene Name : Menu
//   SceneLoadEvent("Menu",3)  progression Start, Menu, 3       the same + " | Level : 3"
//   LevelStartEvent("4")      progression Start, 4             GameAnalytics: Level Start -> Level : 4
//   LevelWinEvent("4")        progression Complete, 4          GameAnalytics: Level Win -> Level : 4
//   LevelFailedEvent("4")     progression Fail, 4              GameAnalytics: Level Fail -> Level : 4
//   CrossPromoAdDisplayed(ICON, "Hero City")   design LumroaAds:ICON:Hero City:Google:Displayed
//       GameAnalytics: LumoraAds [ICON] : Displayed -> Application Name : Hero City Platform: Google
//   CrossPromoAdClicked(...)  the same, ending in Clicked
//
// The event always goes to the SDK before its line is logged. The house-ad id is built from the ad
// type's and the store's member names and is sent as built (the "LumroaAds" spelling is the id the
// analytics dashboards already key on). Nothing is reported back to the caller.
//
// Without its settings resource the adapter logs one line and leaves the SDK uninitialised: the events
// still log their lines but the SDK records nothing, and the rest of the mediator's start-up goes on.

#include <optional>
#include <string>

#include "engine/component.h"
#include "mediation/analytics_contract.h"
#include "platform/analytics/analytics_settings.h"

namespace LumoraInteractive::Coinwell {

class CW_GameAnalytics : public engine::Component, public IAnalyticsAdapter {
 public:
  static constexpr const char* kSettingsResource = "GameAnalytics/GameAnalytics";
  static constexpr const char* kInstanceName = "GameAnalytics";

  std::optional<platform::analytics::AnalyticsSettings> GATemplate;  // the SDK's settings object, once loaded

  void InitializeAnalytics() override;

  void SceneLoadEvent(const std::string& LevelName) override;
  void SceneLoadEvent(const std::string& LevelName, int LevelIndex) override;

  void LevelStartEvent(const std::string& LevelIndex) override;
  void LevelWinEvent(const std::string& LevelIndex) override;
  void LevelFailedEvent(const std::string& LevelIndex) override;

  void CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) override;
  void CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) override;

  // "LumroaAds:<type>:<name>:<store>:<action>", the house-ad design event id.
  [[nodiscard]] static std::string CrossPromoEventId(AdTypes adType, const std::string& ApplicationName,
                                                     const std::string& action);

 private:
  void CrossPromoEvent(AdTypes adType, const std::string& ApplicationName, const std::string& action);
};

}  // namespace LumoraInteractive::Coinwell

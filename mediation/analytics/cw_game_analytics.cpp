/*
 * Passes the game's milestones and the house ads' impressions and clicks to the analytics SDK.
 * InitializeAnalytics loads the settings resource, puts the settings on a child object and starts
 * the SDK with that object; it has to run before events can be recorded. The event methods do not
 * test for this: each sends its event and then logs it, whether or not the SDK was started. Both
 * house-ad methods share one path that builds the id and the log line.
 */
#include "mediation/analytics/cw_game_analytics.h"

#include "engine/game_object.h"
#include "platform/analytics/analytics_sdk.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::EnumToString;
using ::LumoraInteractive::Shared::SharedUtils;
using platform::analytics::AnalyticsSdk;
using platform::analytics::ProgressionStatus;

}  // namespace

void CW_GameAnalytics::InitializeAnalytics() {
  SharedUtils::ShowMessage_CW("Setting up GameAnalytics !");
  const platform::analytics::AnalyticsSettingsLoad load = platform::analytics::LoadAnalyticsSettings(kSettingsResource);
  // Leaving here skips the SDK's start, and a GATemplate from an earlier successful call stays as
  // it was.
  if (!load.settings) {
    // One line, and never the resource's text: it holds the keys.
    SharedUtils::ShowError_CW(
        load.status == platform::analytics::AnalyticsSettingsLoad::Status::Missing
            ? "GameAnalytics settings \"GameAnalytics/GameAnalytics\" not found, analytics is off !"
            : "GameAnalytics settings \"GameAnalytics/GameAnalytics\" unreadable, analytics is off !");
    return;
  }
  GATemplate = load.settings;

  // The settings object's instance lives under the adapter, as the SDK expects to find it; a repeated
  // call reuses it rather than stacking copies.
  engine::Transform* existing = transform()->Find(kInstanceName);
  engine::GameObject* instance =
      existing != nullptr ? existing->gameObject() : engine::GameObject::Create(kInstanceName, transform());
  auto* object = instance->GetComponent<platform::analytics::AnalyticsObject>();
  // Tested apart from the object: a child with the right name may exist without the component.
  if (object == nullptr) object = instance->AddComponent<platform::analytics::AnalyticsObject>();
  // Filled in before Initialize is handed the object, so the SDK starts with the loaded settings.
  object->settings = *GATemplate;

  AnalyticsSdk::Initialize(*object);
}

void CW_GameAnalytics::SceneLoadEvent(const std::string& LevelName) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, LevelName);
  SharedUtils::ShowMessage_CW("GameAnalytics: Scene Started -> Scene Name : " + LevelName);
}

void CW_GameAnalytics::SceneLoadEvent(const std::string& LevelName, int LevelIndex) {
  const std::string index = std::to_string(LevelIndex);
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, LevelName, index);
  SharedUtils::ShowMessage_CW("GameAnalytics: Scene Started -> Scene Name : " + LevelName + " | Level : " + index);
}

// Sends the same kind of event as a scene load without an index: level "4" and a scene named "4"
// would give the SDK identical events.
void CW_GameAnalytics::LevelStartEvent(const std::string& LevelIndex) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Start, LevelIndex);
  SharedUtils::ShowMessage_CW("GameAnalytics: Level Start -> Level : " + LevelIndex);
}

void CW_GameAnalytics::LevelWinEvent(const std::string& LevelIndex) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Complete, LevelIndex);
  SharedUtils::ShowMessage_CW("GameAnalytics: Level Win -> Level : " + LevelIndex);
}

void CW_GameAnalytics::LevelFailedEvent(const std::string& LevelIndex) {
  AnalyticsSdk::AddProgressionEvent(ProgressionStatus::Fail, LevelIndex);
  SharedUtils::ShowMessage_CW("GameAnalytics: Level Fail -> Level : " + LevelIndex);
}

void CW_GameAnalytics::CrossPromoAdDisplayed(AdTypes adType, const std::string& ApplicationName) {
  CrossPromoEvent(adType, ApplicationName, "Displayed");
}

void CW_GameAnalytics::CrossPromoAdClicked(AdTypes adType, const std::string& ApplicationName) {
  CrossPromoEvent(adType, ApplicationName, "Clicked");
}

// Static, so an id can be worked out without an adapter; the store part is the platform reported
// at the time of the call.
std::string CW_GameAnalytics::CrossPromoEventId(AdTypes adType, const std::string& ApplicationName,
                                                const std::string& action) {
  return "LumroaAds:" + EnumToString(adType) + ":" + ApplicationName + ":" +
         EnumToString(SharedUtils::GetCurrentPlatform()) + ":" + action;
}

// The action word both ends the id and appears in the log, so changing it in a caller renames the
// event sent.
void CW_GameAnalytics::CrossPromoEvent(AdTypes adType, const std::string& ApplicationName, const std::string& action) {
  AnalyticsSdk::AddDesignEvent(CrossPromoEventId(adType, ApplicationName, action));
  SharedUtils::ShowMessage_CW("GameAnalytics: LumoraAds [" + EnumToString(adType) + "] : " + action +
                              " -> Application Name : " + ApplicationName +
                              " Platform: " + EnumToString(SharedUtils::GetCurrentPlatform()));
}

}  // namespace LumoraInteractive::Coinwell

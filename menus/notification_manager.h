#pragma once
// FGL_NotificationManager: brings the player back with a local reminder. Each start of the game
// cancels every notification scheduled before and schedules one new one, TimeValue hours later and
// repeating every hour, with a message picked at random from Messages. The service is the native
// stand-in's (platform/native/local_notifications.h); its five events are logged.
//
// Creation rule: the first manager wins and persists across scene loads; a later one destroys its
// object at creation. The game's manager comes from the prefab
// "LumoraInteractive/Forgeline/FGL_NotificationManager".
//
// An empty Messages list schedules nothing and logs one warning.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "platform/native/local_notifications.h"

namespace LumoraInteractive::Forgeline {

class FGL_NotificationManager : public engine::Component {
 public:
  using RepeatInterval = platform::native::CalendarUnit;
  using LocalNotification = platform::native::LocalNotification;
  using RemoteNotification = platform::native::RemoteNotification;

  // The live manager, or null.
  [[nodiscard]] static FGL_NotificationManager* Instance();

  std::int32_t TimeValue = 0;                      // hours from start-up to the first notification
  RepeatInterval Interval = RepeatInterval::None;  // set to Hour at start-up
  std::string Title;
  std::vector<std::string> Messages;

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  void UpdateTitleValue();  // Title becomes the product name
  void CancelAllLocalNotifications();
  void InitNotificationManager();
  void ScheduleNotification();
  // Nullopt (nothing to say) when Messages is empty.
  [[nodiscard]] std::optional<LocalNotification> CreateNotification(std::int64_t fireAfterSec,
                                                                    RepeatInterval interval) const;
  std::string ScheduleLocalNotification(const LocalNotification& notification);

  void OnDidFinishRegisteringForRemoteNotifications(const std::string& deviceToken, const std::string& error);
  void OnDidLaunchWithLocalNotification(const LocalNotification& notification);
  void OnDidLaunchWithRemoteNotification(const RemoteNotification& notification);
  void OnDidReceiveLocalNotification(const LocalNotification& notification);
  void OnDidReceiveRemoteNotification(const RemoteNotification& notification);

 private:
  bool subscribed_ = false;
};

}  // namespace LumoraInteractive::Forgeline

namespace LumoraInteractive::Forgeline {

inline constexpr const char* kNotificationManagerPrefab = "LumoraInteractive/Forgeline/FGL_NotificationManager";
// Registers kNotificationManagerPrefab once per process: a reminder a day after start-up, with the
// game's messages.
void RegisterNotificationManagerPrefab();

}  // namespace LumoraInteractive::Forgeline

#pragma once
// Local notifications, as the phone's notification service keeps them: scheduled with a fire date
// and a repeat interval, shown when they fall due, and reported back to the game through five events.
//
// The service keeps what is scheduled (and what has been shown and not yet cleared) in
// "notifications.json" in the persistent data folder, so the next launch of the game sees what this
// one scheduled. Fire dates are stored as handed over: local time, ISO 8601 with the zone's offset.
// The instant "now" is engine::Clock's, so tests move it by hand.
//
// A notification that falls due while the game runs is shown through the desktop's notification
// service when one is reachable, else as a small toast in the game (prefab
// "Platform/Native/NotificationToast"), and DidReceiveLocalNotification is raised; both ways are
// recorded. One that fell due while the game was closed is not shown late: a repeating one goes on
// to its next time. A notification without a repeat interval is unscheduled once shown.
//
//   LocalNotifications& service = LocalNotifications::Get();
//   service.CancelAllLocalNotifications();
//   service.RegisterForNotifications(7);
//   std::string id = service.ScheduleLocalNotification(notification);

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "platform/native/desktop_notifier.h"
#include "platform/native/local_time.h"

namespace platform::native {

// The service's repeat intervals.
enum class CalendarUnit : std::int32_t { None = 0, Minute = 1, Hour = 2, Day = 3, Week = 4, Month = 5, Year = 6 };
std::string ToString(CalendarUnit unit);

// Notification types for RegisterForNotifications, combined by OR.
enum class NotificationType : std::int32_t { None = 0, Badge = 1, Sound = 2, Alert = 4 };

struct LocalNotification {
  std::string alertBody;
  std::string title;      // Android content title
  std::string ticker;     // Android ticker text
  std::string largeIcon;  // Android large icon, a file name of the notification resources
  std::string fireDate;   // local time, ISO 8601 with offset
  CalendarUnit repeatInterval = CalendarUnit::None;
  std::string soundName;  // a file name of the notification resources
  std::map<std::string, std::string> userInfo;
  bool hasAction = false;   // iOS
  std::string alertAction;  // iOS
  std::string identifier;   // given by the service when scheduled
};

struct RemoteNotification {
  std::string alertBody;
  std::map<std::string, std::string> userInfo;
};

// A notification that was shown, and how.
enum class ShownVia : std::int32_t { Desktop = 0, Toast = 1 };
struct ShownNotification {
  LocalNotification notification;
  std::string shownAt;  // local ISO 8601
  ShownVia via = ShownVia::Toast;
};

class LocalNotifications {
 public:
  static constexpr const char* kFileName = "notifications.json";
  static constexpr const char* kToastPrefab = "Platform/Native/NotificationToast";
  static constexpr const char* kResourceFolder = "Platform/Native/Notifications";

  // The service of the running engine, loaded from the file on first use.
  static LocalNotifications& Get();

  // Takes the notification over (its identifier is the service's) and returns the identifier, or
  // an empty string with an error logged when its fire date is not ISO 8601.
  std::string ScheduleLocalNotification(const LocalNotification& notification);
  void CancelAllLocalNotifications();
  void CancelLocalNotification(const std::string& identifier);
  // Takes away every notification already shown (desktop notifications closed, toasts removed).
  void ClearLocalNotifications();
  void RegisterForNotifications(std::int32_t types);
  [[nodiscard]] std::int32_t registeredTypes() const { return registeredTypes_; }

  [[nodiscard]] const std::vector<LocalNotification>& ScheduledLocalNotifications() const { return scheduled_; }
  // Shown and not yet cleared (kept across launches, as the phone's notification centre does).
  [[nodiscard]] const std::vector<ShownNotification>& DeliveredNotifications() const { return delivered_; }
  // Every notification shown in this run, cleared or not: what tests and automation read.
  [[nodiscard]] const std::vector<ShownNotification>& ShownThisRun() const { return shownThisRun_; }
  // When the notification with this identifier falls due next, or nullopt.
  [[nodiscard]] std::optional<TimePoint> NextFireTime(const std::string& identifier) const;

  // The five events. Handlers run on the main thread, in the frame the thing happens.
  engine::Event<const std::string& /*deviceToken*/, const std::string& /*error*/>
      DidFinishRegisteringForRemoteNotifications;
  engine::Event<const LocalNotification&> DidLaunchWithLocalNotification;
  engine::Event<const RemoteNotification&> DidLaunchWithRemoteNotification;
  engine::Event<const LocalNotification&> DidReceiveLocalNotification;
  engine::Event<const RemoteNotification&> DidReceiveRemoteNotification;

  // The game was started from the notification with this identifier (what tapping it would do):
  // DidLaunchWithLocalNotification is raised in the next frame. False for an unknown identifier.
  bool LaunchWithLocalNotification(const std::string& identifier);
  // Remote notifications have no server here; automation delivers them (at launch or while running)
  // and finishes the remote registration.
  void DeliverRemoteNotification(const RemoteNotification& notification, bool atLaunch);
  void FinishRemoteRegistration(const std::string& deviceToken, const std::string& error);

  // Where notifications are shown; by default the desktop's service over D-Bus.
  void SetDesktopNotifier(std::unique_ptr<DesktopNotifier> notifier);

  // Called by the engine once a frame: shows what has fallen due, raises launch events.
  void Poll();

  [[nodiscard]] static std::string FilePath();

 private:
  friend class LocalNotificationService;
  LocalNotifications();
  struct Entry;
  void Load();
  void Save() const;
  void Show(const LocalNotification& notification, TimePoint now);

  std::vector<LocalNotification> scheduled_;
  std::vector<std::optional<TimePoint>> lastFired_;  // parallel to scheduled_
  std::vector<ShownNotification> delivered_;
  std::vector<std::uint32_t> deliveredDesktopIds_;  // parallel to delivered_; 0 for toasts
  std::vector<ShownNotification> shownThisRun_;
  std::int32_t registeredTypes_ = 0;
  std::int64_t nextIdentifier_ = 1;
  std::unique_ptr<DesktopNotifier> notifier_;
  std::vector<LocalNotification> pendingLaunch_;
  std::vector<std::pair<RemoteNotification, bool>> pendingRemote_;
};

// The next time after `after` at which a notification first due at `first` falls due again.
[[nodiscard]] TimePoint NextOccurrenceAfter(TimePoint first, CalendarUnit unit, TimePoint after);

}  // namespace platform::native

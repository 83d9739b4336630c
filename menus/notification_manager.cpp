/*
 * Keeps one notification manager alive and turns its message list into a scheduled reminder. Awake
 * and OnDestroy claim and release the shared instance, while OnEnable and OnDisable attach and
 * detach the five service handlers as a pair. Start does the real work in a fixed order: clear
 * what is pending, set the interval, register the notification types, then build and schedule one
 * notification. The last function registers a prefab builder that supplies the delay, title and
 * messages which Start later uses.
 */
#include "menus/notification_manager.h"

#include <chrono>
#include <random>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "framework/persistent_instance.h"

namespace LumoraInteractive::Forgeline {
namespace {

// Claimed in Awake and released in OnDestroy; Instance() reads it, so callers must expect null
// outside that span.
engine::Ref<FGL_NotificationManager> g_instance;
using platform::native::LocalNotifications;

}  // namespace

FGL_NotificationManager* FGL_NotificationManager::Instance() { return g_instance.get(); }

// The claim's result is ignored because nothing follows here that a rejected duplicate would have
// to skip.
void FGL_NotificationManager::Awake() {
  (void)ClaimPersistentInstance(g_instance, this, "menus.FGL_NotificationManager");
}

// Passes this along with the slot, since the object being destroyed may be a duplicate while the
// slot holds another manager.
void FGL_NotificationManager::OnDestroy() { ReleasePersistentInstance(g_instance, this); }

void FGL_NotificationManager::OnEnable() {
  // Makes a repeated enable harmless: without the flag each event would call its handler twice.
  if (subscribed_) return;
  subscribed_ = true;
  LocalNotifications& service = LocalNotifications::Get();
  using Self = FGL_NotificationManager;
  service.DidFinishRegisteringForRemoteNotifications.Subscribe(this,
                                                               &Self::OnDidFinishRegisteringForRemoteNotifications);
  service.DidLaunchWithLocalNotification.Subscribe(this, &Self::OnDidLaunchWithLocalNotification);
  service.DidLaunchWithRemoteNotification.Subscribe(this, &Self::OnDidLaunchWithRemoteNotification);
  service.DidReceiveLocalNotification.Subscribe(this, &Self::OnDidReceiveLocalNotification);
  service.DidReceiveRemoteNotification.Subscribe(this, &Self::OnDidReceiveRemoteNotification);
}

void FGL_NotificationManager::OnDisable() {
  // Mirrors OnEnable. A subscription added there needs its counterpart here, or the service would
  // keep calling a disabled manager.
  if (!subscribed_) return;
  subscribed_ = false;
  LocalNotifications& service = LocalNotifications::Get();
  using Self = FGL_NotificationManager;
  service.DidFinishRegisteringForRemoteNotifications.Unsubscribe(this,
                                                                 &Self::OnDidFinishRegisteringForRemoteNotifications);
  service.DidLaunchWithLocalNotification.Unsubscribe(this, &Self::OnDidLaunchWithLocalNotification);
  service.DidLaunchWithRemoteNotification.Unsubscribe(this, &Self::OnDidLaunchWithRemoteNotification);
  service.DidReceiveLocalNotification.Unsubscribe(this, &Self::OnDidReceiveLocalNotification);
  service.DidReceiveRemoteNotification.Unsubscribe(this, &Self::OnDidReceiveRemoteNotification);
}

void FGL_NotificationManager::Start() {
  // Clearing must come before scheduling; done afterwards it would remove the reminder just
  // created.
  CancelAllLocalNotifications();
  // Overwrites whatever interval the object's data held, so changing that field in the prefab has
  // no effect on the reminder scheduled below.
  Interval = RepeatInterval::Hour;
  InitNotificationManager();
}

// The title is read when a notification is created, so a change here affects later ones and not
// one already scheduled.
void FGL_NotificationManager::UpdateTitleValue() { Title = engine::Application::productName; }

void FGL_NotificationManager::CancelAllLocalNotifications() {
  LocalNotifications& service = LocalNotifications::Get();
  service.CancelAllLocalNotifications();
  service.ClearLocalNotifications();
}

void FGL_NotificationManager::InitNotificationManager() {
  using platform::native::NotificationType;
  // The three types are cast to integers so that they can be combined into one bit mask.
  // Scheduling follows at once, without waiting for any answer to the registration.
  LocalNotifications::Get().RegisterForNotifications(static_cast<std::int32_t>(NotificationType::Badge) |
                                                     static_cast<std::int32_t>(NotificationType::Sound) |
                                                     static_cast<std::int32_t>(NotificationType::Alert));
  ScheduleNotification();
}

void FGL_NotificationManager::ScheduleNotification() {
  // Converts hours to seconds, 24 becoming 86400. The cast to 64 bits comes before the
  // multiplication because 600000 hours, for example, would already overflow a 32-bit product.
  const std::optional<LocalNotification> notification =
      CreateNotification(static_cast<std::int64_t>(TimeValue) * 3600, Interval);
  if (!notification) {
    engine::Log::Warning("No notification messages are set; no reminder is scheduled.");
    return;
  }
  (void)ScheduleLocalNotification(*notification);
}

std::optional<FGL_NotificationManager::LocalNotification> FGL_NotificationManager::CreateNotification(
    std::int64_t fireAfterSec, RepeatInterval interval) const {
  if (Messages.empty()) return std::nullopt;
  // A delay from the object's data beyond a century would overflow the clock; nobody waits that long.
  constexpr std::int64_t kCentury = 100LL * 366 * 24 * 3600;
  // The limit is 3162240000 seconds, or 878400 hours, counted in years of 366 days. A negative
  // delay within the limit passes unchanged and gives a fire date in the past.
  if (fireAfterSec > kCentury || fireAfterSec < -kCentury) {
    engine::Log::Warning("The notification delay of " + std::to_string(fireAfterSec) +
                         " s is out of range; it fires a century from now at the latest.");
    fireAfterSec = fireAfterSec > 0 ? kCentury : -kCentury;
  }
  std::mt19937 generator{std::random_device{}()};  // seeded afresh for every notification
  // Both bounds are inclusive, so four messages give indices 0 to 3. The empty check above is what
  // keeps the unsigned size() - 1 from wrapping round.
  std::uniform_int_distribution<std::size_t> pick(0, Messages.size() - 1);
  const std::string& message = Messages[pick(generator)];

  LocalNotification n;
  n.alertBody = message;
  n.title = Title;
  n.ticker = message;
  n.largeIcon = "Icon.png";
  // The delay counts from this moment, when the notification is created, not from when the caller
  // passes it to the service.
  n.fireDate = platform::native::FormatLocalIso8601(engine::Clock::Now() + std::chrono::seconds(fireAfterSec));
  n.repeatInterval = interval;
  n.soundName = "Notification.mp3";
  n.userInfo = {{"data", "custom data"}};
  n.hasAction = true;
  n.alertAction = "alert action";
  return n;
}

// ScheduleNotification discards the returned string, so clean-up at the next start cancels
// everything rather than a single reminder.
std::string FGL_NotificationManager::ScheduleLocalNotification(const LocalNotification& notification) {
  return LocalNotifications::Get().ScheduleLocalNotification(notification);
}

// The error text is printed even when it is empty, so this log entry alone does not mean that
// registration failed.
void FGL_NotificationManager::OnDidFinishRegisteringForRemoteNotifications(const std::string& /*deviceToken*/,
                                                                           const std::string& error) {
  engine::Log::Info("Request to register for remote notification finished. Error = " + error + ".");
}

void FGL_NotificationManager::OnDidLaunchWithLocalNotification(const LocalNotification& /*notification*/) {
  engine::Log::Info("Application did launch with local notification.");
}

void FGL_NotificationManager::OnDidLaunchWithRemoteNotification(const RemoteNotification& /*notification*/) {
  engine::Log::Info("Application did launch with remote notification.");
}

void FGL_NotificationManager::OnDidReceiveLocalNotification(const LocalNotification& /*notification*/) {
  engine::Log::Info("Application received local notification.");
}

void FGL_NotificationManager::OnDidReceiveRemoteNotification(const RemoteNotification& /*notification*/) {
  engine::Log::Info("Application received remote notification.");
}

}  // namespace LumoraInteractive::Forgeline

namespace LumoraInteractive::Forgeline {

void RegisterNotificationManagerPrefab() {
  // Makes a repeated call do nothing instead of registering the name again.
  if (engine::Resources::HasPrefab(kNotificationManagerPrefab)) return;
  engine::Resources::RegisterPrefab(kNotificationManagerPrefab, [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::Create("FGL_NotificationManager", parent);
    // The fields are filled only after AddComponent returns, so Awake and OnEnable must not rely
    // on them. Start is the first callback to use them.
    auto* manager = root->AddComponent<FGL_NotificationManager>();
    manager->TimeValue = 24;
    manager->Title = engine::Application::productName;
    manager->Messages = {
        "The city needs a hero. Suit up!",
        "Crime is rising downtown. Time to fly!",
        "Your coins are waiting. Finish the next level!",
        "A new race is on. Can you beat the clock?",
    };
    return root;
  });
}

}  // namespace LumoraInteractive::Forgeline

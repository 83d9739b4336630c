// Local notifications: what the service keeps in notifications.json across launches, when it shows
// a notification and how (desktop service or toast), and its events.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "platform/native/local_time.h"
#include "platform/native/notification_toast.h"
#include "tests/platform/native_notifications_fixture.h"

namespace {

using namespace std::chrono_literals;
namespace native = platform::native;
using native::CalendarUnit;
using native::LocalNotification;
using native_testing::NotificationTest;
using native_testing::ScopedTimeZone;
using Notifications = platform::native::LocalNotifications;

LocalNotification Reminder(std::chrono::system_clock::time_point at, CalendarUnit repeat = CalendarUnit::Hour) {
  LocalNotification n;
  n.alertBody = "The city needs you!";
  n.title = "Skyline Heroes";
  n.ticker = n.alertBody;
  n.largeIcon = "Icon.png";
  n.fireDate = native::FormatLocalIso8601(at);
  n.repeatInterval = repeat;
  n.soundName = "Notification.mp3";
  n.userInfo = {{"data", "custom data"}};
  n.hasAction = true;
  n.alertAction = "alert action";
  return n;
}

nlohmann::json File() {
  return nlohmann::json::parse(engine::Files::ReadAllText(Notifications::FilePath()).value_or("null"));
}

TEST_F(NotificationTest, ScheduledNotificationIsStoredAsHandedOverAndSeenByTheNextLaunch) {
  Notifications& service = Notifications::Get();
  service.RegisterForNotifications(7);
  const std::string id = service.ScheduleLocalNotification(Reminder(Start() + 24h));
  ASSERT_FALSE(id.empty());

  const nlohmann::json file = File();
  EXPECT_EQ(file["registeredTypes"], 7);
  ASSERT_EQ(file["scheduled"].size(), 1u);
  const nlohmann::json& n = file["scheduled"][0];
  EXPECT_EQ(n["identifier"], id);
  EXPECT_EQ(n["fireDate"], "2026-12-26T09:00:00+00:00");
  EXPECT_EQ(n["repeatInterval"], 2);
  EXPECT_EQ(n["largeIcon"], "Icon.png");
  EXPECT_EQ(n["soundName"], "Notification.mp3");
  EXPECT_EQ(n["userInfo"], (nlohmann::json{{"data", "custom data"}}));
  EXPECT_EQ(n["hasAction"], true);
  EXPECT_EQ(n["alertAction"], "alert action");

  Relaunch();
  const auto& scheduled = Notifications::Get().ScheduledLocalNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].identifier, id);
  EXPECT_EQ(scheduled[0].alertBody, "The city needs you!");
  EXPECT_EQ(Notifications::Get().registeredTypes(), 7);
  // Identifiers are never handed out twice, across launches too.
  EXPECT_NE(Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1h)), id);
}

TEST_F(NotificationTest, DueNotificationGoesToTheDesktopServiceThenRepeatsOncePerInterval) {
  native_testing::RecordingNotifier& desktop = UseNotifier(true);
  std::vector<std::string> received;
  const engine::ScopedConnection receiving = Notifications::Get().DidReceiveLocalNotification.Subscribe(
      [&received](const LocalNotification& n) { received.push_back(n.identifier); });
  const std::string id = Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 24h));

  Advance(24h - 1s);
  Step();
  EXPECT_TRUE(desktop.shown.empty());
  Advance(1s);
  Step();
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_EQ(desktop.shown[0].title, "Skyline Heroes");
  EXPECT_EQ(desktop.shown[0].body, "The city needs you!");
  EXPECT_EQ(received, std::vector<std::string>{id});
  EXPECT_EQ(Notifications::Get().ShownThisRun().at(0).via, native::ShownVia::Desktop);
  EXPECT_EQ(Notifications::Get().NextFireTime(id), Start() + 25h);
  Step(10);
  EXPECT_EQ(desktop.shown.size(), 1u);

  Advance(1h);
  Step();
  EXPECT_EQ(desktop.shown.size(), 2u);
  // The clock jumps five hours (a suspended machine): one reminder, not five.
  Advance(5h);
  Step();
  EXPECT_EQ(desktop.shown.size(), 3u);
  EXPECT_EQ(Notifications::Get().NextFireTime(id), Start() + 31h);
  EXPECT_EQ(Notifications::Get().ScheduledLocalNotifications().size(), 1u);
}

TEST_F(NotificationTest, WithoutADesktopServiceTheToastShowsForFourRealSecondsEvenWhenPaused) {
  UseNotifier(false);
  Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1min, CalendarUnit::None));
  engine::Time::timeScale = 0.0f;
  Advance(1min);
  Step();
  engine::GameObject* toast = engine::GameObject::Find("NotificationToast");
  ASSERT_NE(toast, nullptr);
  const auto* component = toast->GetComponent<native::NotificationToast>();
  EXPECT_EQ(component->Title->text, "Skyline Heroes");
  EXPECT_EQ(component->Body->text, "The city needs you!");
  EXPECT_EQ(Notifications::Get().ShownThisRun().at(0).via, native::ShownVia::Toast);
  // Shown once, then no longer scheduled.
  EXPECT_TRUE(Notifications::Get().ScheduledLocalNotifications().empty());
  EXPECT_TRUE(File()["scheduled"].empty());

  StepSeconds(3.5f);
  EXPECT_NE(engine::GameObject::Find("NotificationToast"), nullptr);
  StepSeconds(1.0f);
  EXPECT_EQ(engine::GameObject::Find("NotificationToast"), nullptr);
}

TEST_F(NotificationTest, NoSessionBusMeansAToastAndNeverAFailure) {
  // The real desktop service, with a bus address that leads nowhere.
  const char* old = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  const std::string saved = old != nullptr ? old : "";
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/skyline-test-bus", 1);
  Notifications::Get().SetDesktopNotifier(native::MakeSystemDesktopNotifier());
  Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1s, CalendarUnit::None));
  Advance(1s);
  Step();
  if (old != nullptr) {
    setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
  } else {
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
  }
  ASSERT_EQ(Notifications::Get().ShownThisRun().size(), 1u);
  EXPECT_EQ(Notifications::Get().ShownThisRun()[0].via, native::ShownVia::Toast);
  EXPECT_NE(engine::GameObject::Find("NotificationToast"), nullptr);
}

TEST_F(NotificationTest, WhatFellDueWhileTheGameWasClosedIsNotShownLate) {
  Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1h, CalendarUnit::None));
  const std::string hourly = Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1h));
  now = Start() + 3h + 30min;
  Relaunch();
  native_testing::RecordingNotifier& desktop = UseNotifier(true);
  Step(5);
  EXPECT_TRUE(desktop.shown.empty());
  ASSERT_EQ(Notifications::Get().ScheduledLocalNotifications().size(), 1u);
  EXPECT_EQ(Notifications::Get().NextFireTime(hourly), Start() + 4h);
  Advance(30min);
  Step();
  EXPECT_EQ(desktop.shown.size(), 1u);
}

TEST_F(NotificationTest, ClearingTakesAwayWhatWasShownOnTheDesktopAndInTheGame) {
  native_testing::RecordingNotifier& desktop = UseNotifier(true);
  Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1s));
  Advance(1s);
  Step();
  ASSERT_EQ(Notifications::Get().DeliveredNotifications().size(), 1u);

  // The next launch still knows what the first one showed, and clears it.
  Relaunch();
  native_testing::RecordingNotifier& later = UseNotifier(false);
  EXPECT_EQ(Notifications::Get().DeliveredNotifications().size(), 1u);
  Notifications::Get().ScheduleLocalNotification(Reminder(Start() + 1s, CalendarUnit::None));
  Advance(1s);
  Step();
  EXPECT_NE(engine::GameObject::Find("NotificationToast"), nullptr);
  Notifications::Get().ClearLocalNotifications();
  Step();
  EXPECT_EQ(later.closed, std::vector<std::uint32_t>{101});
  EXPECT_EQ(engine::GameObject::Find("NotificationToast"), nullptr);
  EXPECT_TRUE(Notifications::Get().DeliveredNotifications().empty());
  EXPECT_TRUE(File()["delivered"].empty());
  EXPECT_EQ(Notifications::Get().ShownThisRun().size(), 1u);  // the record for tests stays
  (void)desktop;
}

TEST_F(NotificationTest, LaunchAndRemoteEventsArriveInTheNextFrame) {
  std::vector<std::string> events;
  Notifications& service = Notifications::Get();
  std::vector<engine::ScopedConnection> watching;
  watching.emplace_back(service.DidLaunchWithLocalNotification.Subscribe(
      [&events](const LocalNotification& n) { events.push_back("launch local " + n.identifier); }));
  watching.emplace_back(service.DidLaunchWithRemoteNotification.Subscribe(
      [&events](const native::RemoteNotification& n) { events.push_back("launch remote " + n.alertBody); }));
  watching.emplace_back(service.DidReceiveRemoteNotification.Subscribe(
      [&events](const native::RemoteNotification& n) { events.push_back("remote " + n.alertBody); }));
  watching.emplace_back(service.DidFinishRegisteringForRemoteNotifications.Subscribe(
      [&events](const std::string& token, const std::string& error) { events.push_back(token + "/" + error); }));
  const std::string id = service.ScheduleLocalNotification(Reminder(Start() + 1h));

  EXPECT_TRUE(service.LaunchWithLocalNotification(id));
  EXPECT_FALSE(service.LaunchWithLocalNotification("no such id"));
  service.DeliverRemoteNotification({"sale", {}}, true);
  service.DeliverRemoteNotification({"news", {}}, false);
  EXPECT_TRUE(events.empty());
  Step();
  service.FinishRemoteRegistration("", "no remote service");
  EXPECT_EQ(events, (std::vector<std::string>{"launch local " + id, "launch remote sale", "remote news",
                                              "/no remote service"}));
}

TEST_F(NotificationTest, UnreadableFilesAndEntriesAreSetAsideNotFatal) {
  ASSERT_TRUE(engine::Files::WriteAllTextAtomic(Notifications::FilePath(), "{ not json"));
  EXPECT_TRUE(Notifications::Get().ScheduledLocalNotifications().empty());
  EXPECT_TRUE(engine::Files::Exists(Notifications::FilePath() + ".corrupt"));
  EXPECT_TRUE(LogHas("could not be read"));

  nlohmann::json file = File();  // no file now
  nlohmann::json good = nlohmann::json::parse(R"({"identifier":"7","fireDate":"2026-12-25T10:00:00+00:00",
      "repeatInterval":2,"alertBody":"kept"})");
  nlohmann::json badDate = good;
  badDate["identifier"] = "8";
  badDate["fireDate"] = "tomorrow";
  nlohmann::json badInterval = good;
  badInterval["identifier"] = "9";
  badInterval["repeatInterval"] = 42;
  nlohmann::json badType = good;
  badType["alertBody"] = 5;
  const nlohmann::json written{{"scheduled", {good, badDate, badInterval, badType}}, {"nextIdentifier", 10}};
  ASSERT_TRUE(engine::Files::WriteAllTextAtomic(Notifications::FilePath(), written.dump()));
  Relaunch();
  const auto& scheduled = Notifications::Get().ScheduledLocalNotifications();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].alertBody, "kept");
  EXPECT_EQ(engine::Log::CountContaining("is unreadable and was dropped"), 3u);
  EXPECT_EQ(File()["scheduled"].size(), 1u);
  EXPECT_EQ(Notifications::Get().ScheduleLocalNotification(Reminder(Start())), "10");

  LocalNotification noDate = Reminder(Start());
  noDate.fireDate = "soon";
  EXPECT_EQ(Notifications::Get().ScheduleLocalNotification(noDate), "");
  EXPECT_EQ(Notifications::Get().ScheduledLocalNotifications().size(), 2u);
  (void)file;
}

TEST(LocalTime, FireDatesCarryTheLocalOffsetAndReadBackToTheSameInstant) {
  struct Case {
    const char* zone;
    std::time_t instant;
    const char* text;
  };
  const Case cases[] = {
      {"UTC", 1798189200, "2026-12-25T09:00:00+00:00"},
      {"Europe/Berlin", 1798189200, "2026-12-25T10:00:00+01:00"},
      {"Europe/Berlin", 1782378000, "2026-06-25T11:00:00+02:00"},
      {"America/New_York", 1798189200, "2026-12-25T04:00:00-05:00"},
      {"Asia/Kolkata", 1798189200, "2026-12-25T14:30:00+05:30"},
  };
  for (const Case& c : cases) {
    const ScopedTimeZone zone(c.zone);
    const auto at = std::chrono::system_clock::from_time_t(c.instant);
    EXPECT_EQ(native::FormatLocalIso8601(at), c.text) << c.zone;
    EXPECT_EQ(native::ParseIso8601(c.text), at) << c.zone;
  }
  EXPECT_EQ(native::ParseIso8601("2026-12-25T09:00:00Z"), std::chrono::system_clock::from_time_t(1798189200));
  for (const char* bad : {"", "2026-12-25", "2026-12-25T09:00:00", "2026-13-25T09:00:00+00:00",
                          "2026-12-25T09:00:00+0100", "2026-12-25T09:00:00+01:00 "}) {
    EXPECT_FALSE(native::ParseIso8601(bad).has_value()) << bad;
  }
}

TEST(LocalTime, DailyRepeatsKeepTheLocalTimeOfDayAcrossSummerTime) {
  const ScopedTimeZone zone("Europe/Berlin");
  // 2026-03-28 08:00 +01:00; the clocks go forward in the night to 29 March.
  const auto first = *native::ParseIso8601("2026-03-28T08:00:00+01:00");
  const auto next = native::NextOccurrenceAfter(first, CalendarUnit::Day, first);
  EXPECT_EQ(native::FormatLocalIso8601(next), "2026-03-29T08:00:00+02:00");
  EXPECT_EQ(next - first, 23h);
  const auto monthly = native::NextOccurrenceAfter(first, CalendarUnit::Month, first + 400 * 24h);
  EXPECT_EQ(native::FormatLocalIso8601(monthly), "2027-05-28T08:00:00+02:00");
  EXPECT_EQ(native::NextOccurrenceAfter(first, CalendarUnit::Minute, first + 90s), first + 2min);
}

}  // namespace

// The reminder notification: one scheduled per start-up, timed from that start, repeating hourly,
// with a message from the list; the five events logged while the manager is enabled.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/files.h"
#include "engine/game_object.h"
#include "menus/notification_manager.h"
#include "platform/native/local_time.h"
#include "tests/platform/native_notifications_fixture.h"

namespace {

using namespace std::chrono_literals;
using LumoraInteractive::Forgeline::FGL_NotificationManager;
using native_testing::NotificationTest;
using platform::native::CalendarUnit;

// Runs the reminder against the notification service on a clock the tests move by hand. Launch()
// creates a manager and fills its fields, and the first Step() after it lets start-up schedule the
// reminder. The tests then read the service's scheduled list, the notifier's record of shown
// items, or counts of log lines. Where a test calls Relaunch(), the earlier schedule is what the
// next launch has to replace, so those tests need a full Launch() and Step() on both sides of it.
class ReminderTest : public NotificationTest {
 protected:
  FGL_NotificationManager* Launch(std::vector<std::string> messages = {"The city needs you!"},
                                  const std::string& name = "FGL_NotificationManager") {
    // The fields are filled after the component is added, which works because scheduling waits for
    // the first Step(). A test may still change a field in between, as the clamp test does with
    // TimeValue.
    auto* manager = engine::GameObject::Create(name)->AddComponent<FGL_NotificationManager>();
    manager->TimeValue = 24;
    manager->Interval = CalendarUnit::Day;  // start-up makes it hourly whatever the data says
    manager->Title = "Skyline Heroes";
    manager->Messages = std::move(messages);
    return manager;
  }
  static const std::vector<platform::native::LocalNotification>& Scheduled() {
    return Notifications::Get().ScheduledLocalNotifications();
  }
};

TEST_F(ReminderTest, TwoLaunchesLeaveOneNotificationTimedFromTheSecond) {
  Launch();
  Step();
  ASSERT_EQ(Scheduled().size(), 1u);
  EXPECT_EQ(Scheduled()[0].fireDate, platform::native::FormatLocalIso8601(Start() + 24h));

  // The first start is at 09:00, so this one is at 12:00 and its reminder falls at 12:00 the next
  // day. A reminder kept from the first launch would still say 09:00.
  now = Start() + 3h;
  Relaunch();
  Launch();
  Step();
  ASSERT_EQ(Scheduled().size(), 1u);
  EXPECT_EQ(Scheduled()[0].fireDate, "2026-12-26T12:00:00+00:00");
  // The saved file is checked as well as the list in memory, since a stale entry there would come
  // back at a later start.
  const auto file = nlohmann::json::parse(*engine::Files::ReadAllText(Notifications::FilePath()));
  EXPECT_EQ(file["scheduled"].size(), 1u);
}

TEST_F(ReminderTest, ADayAfterStartUpItFiresThenRepeatsEveryHour) {
  native_testing::RecordingNotifier& desktop = UseNotifier(true);
  FGL_NotificationManager* manager = Launch();
  Step();
  EXPECT_EQ(manager->Interval, CalendarUnit::Hour);
  EXPECT_EQ(Scheduled().at(0).repeatInterval, CalendarUnit::Hour);

  // 24 hours are 86400 seconds, so this stops one second short of the fire time and the next
  // advance lands exactly on it.
  Advance(86399s);
  Step();
  EXPECT_TRUE(desktop.shown.empty());
  Advance(1s);
  Step();
  ASSERT_EQ(desktop.shown.size(), 1u);
  EXPECT_EQ(desktop.shown[0].body, "The city needs you!");
  EXPECT_EQ(LogCount("Application received local notification."), 1u);
  // The hour counts from the first firing: 59 minutes add nothing, and the 60th brings the second
  // notification.
  Advance(59min);
  Step();
  EXPECT_EQ(desktop.shown.size(), 1u);
  Advance(1min);
  Step();
  EXPECT_EQ(desktop.shown.size(), 2u);
  EXPECT_EQ(LogCount("Application received local notification."), 2u);
  // The icon and the sound named by the notification are resources of the service.
  EXPECT_NE(desktop.shown[0].icon.find("Notifications/Icon.png"), std::string::npos);
  EXPECT_NE(desktop.shown[0].sound.find("Notifications/Notification.mp3"), std::string::npos);
}

TEST_F(ReminderTest, TheNotificationCarriesWhatTheServiceIsHanded) {
  Launch();
  Step();
  const platform::native::LocalNotification& n = Scheduled().at(0);
  EXPECT_EQ(n.alertBody, "The city needs you!");
  EXPECT_EQ(n.ticker, "The city needs you!");
  EXPECT_EQ(n.title, "Skyline Heroes");
  EXPECT_EQ(n.largeIcon, "Icon.png");
  EXPECT_EQ(n.soundName, "Notification.mp3");
  EXPECT_EQ(n.userInfo, (std::map<std::string, std::string>{{"data", "custom data"}}));
  EXPECT_TRUE(n.hasAction);
  EXPECT_EQ(n.alertAction, "alert action");
  EXPECT_EQ(Notifications::Get().registeredTypes(), 7);

  const std::vector<std::string> messages{"a", "b", "c", "d"};
  FGL_NotificationManager* manager = FGL_NotificationManager::Instance();
  manager->Messages = messages;
  std::set<std::string> seen;
  // Sixty draws from four messages make a single repeated text very unlikely if the pick is
  // random. Two different texts are enough to pass, so the spread between messages is not tested.
  for (int i = 0; i < 60; ++i) {
    const auto made = manager->CreateNotification(60, CalendarUnit::Hour);
    ASSERT_TRUE(made.has_value());
    // Both texts must come from one pick; two separate draws could disagree.
    EXPECT_EQ(made->alertBody, made->ticker);
    seen.insert(made->alertBody);
  }
  EXPECT_GT(seen.size(), 1u);
  for (const std::string& body : seen) EXPECT_NE(std::find(messages.begin(), messages.end(), body), messages.end());
}

TEST_F(ReminderTest, NoMessagesSchedulesNothingAndWarnsOnce) {
  Launch();
  Step();
  // Proves there is something to cancel, so the empty list after the relaunch is a real removal.
  ASSERT_EQ(Scheduled().size(), 1u);
  Relaunch();
  Launch({});
  // Three frames, so a warning repeated per frame would be counted more than once.
  Step(3);
  EXPECT_TRUE(Scheduled().empty());  // the old one is cancelled all the same
  EXPECT_EQ(LogCount("No notification messages are set; no reminder is scheduled."), 1u);
}

TEST_F(ReminderTest, EventsAreLoggedWhileEnabled) {
  FGL_NotificationManager* manager = Launch();
  Step();
  Notifications& service = Notifications::Get();
  const std::string id = Scheduled().at(0).identifier;
  service.LaunchWithLocalNotification(id);
  // The two remote deliveries differ in their flag, and between them they must give one launch
  // line and one received line.
  service.DeliverRemoteNotification({"sale", {}}, true);
  service.DeliverRemoteNotification({"news", {}}, false);
  service.FinishRemoteRegistration("", "no remote service");
  Step();
  EXPECT_EQ(LogCount("Application did launch with local notification."), 1u);
  EXPECT_EQ(LogCount("Application did launch with remote notification."), 1u);
  EXPECT_EQ(LogCount("Application received remote notification."), 1u);
  EXPECT_EQ(LogCount("Request to register for remote notification finished. Error = no remote service."), 1u);

  manager->SetEnabled(false);
  service.LaunchWithLocalNotification(id);
  Step();
  EXPECT_EQ(LogCount("Application did launch with local notification."), 1u);
  // Enabling twice must not subscribe twice: the count goes from 1 to 2, where a doubled handler
  // would give 3.
  manager->SetEnabled(true);
  manager->SetEnabled(true);
  service.LaunchWithLocalNotification(id);
  Step();
  EXPECT_EQ(LogCount("Application did launch with local notification."), 2u);
}

TEST_F(ReminderTest, ALaterManagerGoesAwayAndSchedulesNothing) {
  FGL_NotificationManager* first = Launch();
  Launch({"other"}, "Second");
  Step(2);
  EXPECT_EQ(FGL_NotificationManager::Instance(), first);
  EXPECT_EQ(engine::GameObject::Find("Second"), nullptr);
  ASSERT_EQ(Scheduled().size(), 1u);
  EXPECT_EQ(Scheduled()[0].alertBody, "The city needs you!");
  first->UpdateTitleValue();
  EXPECT_EQ(first->Title, engine::Application::productName);
}

}  // namespace

namespace {

TEST_F(ReminderTest, ADelayBeyondACenturyIsClampedNotOverflowed) {
  FGL_NotificationManager* manager = Launch();
  // TimeValue counts in hours, so this asks for roughly 245,000 years. It is set before the Step()
  // that schedules.
  manager->TimeValue = 2147483647;
  Step();
  ASSERT_EQ(Scheduled().size(), 1u);
  const auto at = platform::native::ParseIso8601(Scheduled()[0].fireDate);
  ASSERT_TRUE(at.has_value());
  // The window runs from 36135 to 36966 days, wide enough for a hundred years (about 36525 days)
  // however leap days are counted.
  EXPECT_GT(*at, Start() + 99 * 365 * 24h);
  EXPECT_LT(*at, Start() + 101 * 366 * 24h);
  EXPECT_TRUE(LogHas("is out of range"));
}

}  // namespace

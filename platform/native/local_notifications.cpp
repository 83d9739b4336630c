/*
 * Keeps scheduled and delivered notifications in a JSON file and raises their events. The engine
 * service calls Poll at the start of a frame; it collects what is due, advances or removes those
 * entries, shows them on the desktop or as a toast, saves, and then raises the queued launch and
 * remote events. scheduled_ and lastFired_ are parallel lists, so an insertion or removal must
 * touch both at the same index. A repetition is computed from the first fire date and an index,
 * and lastFired_ records which one was reached.
 */
#include "platform/native/local_notifications.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/enum_names.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "platform/native/notification_toast.h"

namespace platform::native {

using Json = nlohmann::ordered_json;

// The engine's hold on the service: one per launch, polled at the start of every frame.
class LocalNotificationService final : public engine::EngineService {
 public:
  LocalNotificationService() : service(new LocalNotifications()) {}
  void EarlyFrame() override { service->Poll(); }
  std::unique_ptr<LocalNotifications> service;
};

namespace {

constexpr const char* kLogPrefix = "Local notifications: ";

// ---- Calendar ---------------------------------------------------------------------------------------

// Seconds of a unit of fixed length; 0 for the calendar units that follow the local calendar.
std::int64_t FixedSeconds(CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Minute:
      return 60;
    case CalendarUnit::Hour:
      return 3600;
    case CalendarUnit::Week:
      return 7LL * 86400;
    default:
      return 0;
  }
}

// The longest a unit can be, so that a search for an occurrence starts below it.
std::int64_t LongestSeconds(CalendarUnit unit) {
  switch (unit) {
    case CalendarUnit::Day:
      return 25LL * 3600;  // a day that gains an hour from summer time
    case CalendarUnit::Month:
      // The extra hour covers a month in which the clocks go back.
      return 31LL * 86400 + 3600;
    case CalendarUnit::Year:
      return 366LL * 86400 + 3600;
    default:
      return FixedSeconds(unit);
  }
}

// The k-th repetition: days, months and years keep the local time of day across zone changes.
TimePoint Occurrence(TimePoint first, CalendarUnit unit, std::int64_t k) {
  // Units of fixed length are plain arithmetic on absolute time, so an hourly or weekly repetition
  // ignores zone changes.
  if (const std::int64_t seconds = FixedSeconds(unit); seconds > 0) return first + std::chrono::seconds(seconds * k);
  const std::time_t t = std::chrono::system_clock::to_time_t(first);
  std::tm local{};
  localtime_r(&t, &local);
  // mktime carries an overflowing field into the next one: January 31 plus one month becomes
  // February 31, which resolves to March 3, or March 2 in a leap year. Since k counts from the
  // first date, that shift does not build up, and k = 2 gives March 31 again.
  if (unit == CalendarUnit::Day) local.tm_mday += static_cast<int>(k);
  if (unit == CalendarUnit::Month) local.tm_mon += static_cast<int>(k);
  if (unit == CalendarUnit::Year) local.tm_year += static_cast<int>(k);
  // -1 makes mktime work out summer time for the new date. Keeping the flag of the first date
  // would move the local hour when the two dates differ in it.
  local.tm_isdst = -1;
  return std::chrono::system_clock::from_time_t(std::mktime(&local));
}

// The smallest k with Occurrence(k) > after (0 when `first` itself is later).
std::int64_t IndexAfter(TimePoint first, CalendarUnit unit, TimePoint after) {
  // A notification that does not repeat has one occurrence, so its index is 0 before that moment
  // and 1 from then on.
  if (first > after || unit == CalendarUnit::None) return first > after ? 0 : 1;
  const std::int64_t elapsed = std::chrono::duration_cast<std::chrono::seconds>(after - first).count();
  // The loop below only counts up, so the start must not lie beyond the answer. Dividing by the
  // longest unit and stepping back one ensures this. Daily, exactly ten days on with no zone
  // change: 864000 / 90000 - 1 = 8, and the loop passes 8, 9 and 10 to return 11.
  std::int64_t k = std::max<std::int64_t>(0, elapsed / LongestSeconds(unit) - 1);
  // With a fixed length the division is nearly exact: hourly and 9000 s on gives 2, and one step
  // of the loop reaches 3, at 10800 s.
  if (FixedSeconds(unit) > 0) k = elapsed / FixedSeconds(unit);
  while (Occurrence(first, unit, k) <= after) ++k;
  return k;
}

// ---- File -------------------------------------------------------------------------------------------

Json ToJson(const LocalNotification& n) {
  Json userInfo = Json::object();
  for (const auto& [key, value] : n.userInfo) userInfo[key] = value;
  return Json{{"identifier", n.identifier},
              {"alertBody", n.alertBody},
              {"title", n.title},
              {"ticker", n.ticker},
              {"largeIcon", n.largeIcon},
              {"fireDate", n.fireDate},
              {"repeatInterval", static_cast<std::int32_t>(n.repeatInterval)},
              {"soundName", n.soundName},
              {"userInfo", userInfo},
              {"hasAction", n.hasAction},
              {"alertAction", n.alertAction}};
}

// Throws nlohmann's exceptions on values of the wrong kind; the caller skips such an entry.
LocalNotification FromJson(const Json& j) {
  LocalNotification n;
  // The identifier and the fire date are required, and at() throws without them. The other fields
  // fall back to defaults when absent.
  n.identifier = j.at("identifier").get<std::string>();
  n.alertBody = j.value("alertBody", "");
  n.title = j.value("title", "");
  n.ticker = j.value("ticker", "");
  n.largeIcon = j.value("largeIcon", "");
  n.fireDate = j.at("fireDate").get<std::string>();
  const auto interval = j.value("repeatInterval", 0);
  // Checked before the cast so that a number from the file cannot become a value outside the enum.
  // The check relies on Year being the highest member.
  if (interval < 0 || interval > static_cast<int>(CalendarUnit::Year)) throw std::out_of_range("repeatInterval");
  n.repeatInterval = static_cast<CalendarUnit>(interval);
  n.soundName = j.value("soundName", "");
  if (j.contains("userInfo")) {
    // A value that is not a string throws here and rejects the whole notification.
    for (const auto& [key, value] : j.at("userInfo").items()) n.userInfo[key] = value.get<std::string>();
  }
  n.hasAction = j.value("hasAction", false);
  n.alertAction = j.value("alertAction", "");
  return n;
}

std::string ResourceFile(const std::string& name) {
  if (name.empty()) return "";
  // A file that is not found gives the same empty path as an empty name, so the notification is
  // shown without that icon or sound.
  return engine::Resources::FindFile(std::string(LocalNotifications::kResourceFolder) + "/" + name, {}).value_or("");
}

}  // namespace

constexpr std::array<engine::EnumMember<CalendarUnit>, 7> kCalendarUnitNames{{
    {CalendarUnit::None, "None"},
    {CalendarUnit::Minute, "Minute"},
    {CalendarUnit::Hour, "Hour"},
    {CalendarUnit::Day, "Day"},
    {CalendarUnit::Week, "Week"},
    {CalendarUnit::Month, "Month"},
    {CalendarUnit::Year, "Year"},
}};

std::string ToString(CalendarUnit unit) { return engine::NameIn(kCalendarUnitNames, unit); }

// The result is strictly later than `after`: passing the time of one repetition gives the next, so
// a repetition that has just fired is not returned again.
TimePoint NextOccurrenceAfter(TimePoint first, CalendarUnit unit, TimePoint after) {
  return Occurrence(first, unit, IndexAfter(first, unit, after));
}

LocalNotifications& LocalNotifications::Get() {
  return *engine::Engine::Current().Service<LocalNotificationService>().service;
}

LocalNotifications::LocalNotifications() : notifier_(MakeSystemDesktopNotifier()) { Load(); }

std::string LocalNotifications::FilePath() {
  std::string folder = engine::Application::persistentDataPath();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + kFileName;
}

void LocalNotifications::Load() {
  const std::optional<std::string> text = engine::Files::ReadAllText(FilePath());
  if (!text) return;
  Json root;
  try {
    root = Json::parse(*text);
    if (!root.is_object()) throw std::invalid_argument("not a JSON object");
    registeredTypes_ = root.value("registeredTypes", 0);
    // The floor of 1 keeps a zero or negative counter in the file from producing such identifiers.
    nextIdentifier_ = std::max<std::int64_t>(1, root.value("nextIdentifier", std::int64_t{1}));
  } catch (const std::exception& e) {
    // Moved aside at once, because the next Save writes to the same path and would overwrite the
    // unreadable content.
    engine::Files::Move(FilePath(), FilePath() + ".corrupt");
    engine::Log::Warning(std::string(kLogPrefix) + kFileName + " could not be read (" + e.what() +
                         "); it was kept as " + kFileName + ".corrupt and nothing is scheduled.");
    return;
  }
  const TimePoint now = engine::Clock::Now();
  bool dropped = false;
  if (root.contains("scheduled") && root["scheduled"].is_array()) {
    for (const Json& entry : root["scheduled"]) {
      try {
        LocalNotification n = FromJson(entry);
        const std::optional<TimePoint> first = ParseIso8601(n.fireDate);
        if (!first) throw std::invalid_argument("fire date \"" + n.fireDate + "\"");
        std::optional<TimePoint> last;
        // Save writes null for an entry that has not fired, so anything but a string leaves `last`
        // empty.
        if (entry.contains("lastFired") && entry["lastFired"].is_string()) last = ParseIso8601(entry["lastFired"]);
        // What fell due while the game was closed is not shown late.
        const TimePoint due = last ? NextOccurrenceAfter(*first, n.repeatInterval, *last) : *first;
        if (due <= now) {
          if (n.repeatInterval == CalendarUnit::None) {
            engine::Log::Info(std::string(kLogPrefix) + "notification " + n.identifier +
                              " fell due while the game was closed.");
            dropped = true;
            continue;
          }
          // Moves the record to the latest repetition that is not after now, so Poll goes on with
          // the following one. Daily from Monday 09:00, opened Thursday 12:00: IndexAfter gives 4,
          // and 4 - 1 = 3 is Thursday 09:00, so Friday is next. The index is at least 1 here, as
          // the first date has passed.
          last = Occurrence(*first, n.repeatInterval, IndexAfter(*first, n.repeatInterval, now) - 1);
          dropped = true;
        }
        // The entry's parsing and checks come before these two pushes, so a rejected entry adds to
        // neither list and they stay aligned.
        scheduled_.push_back(std::move(n));
        lastFired_.push_back(last);
      } catch (const std::exception& e) {
        engine::Log::Warning(std::string(kLogPrefix) + "a scheduled notification in " + kFileName +
                             " is unreadable and was dropped (" + e.what() + ").");
        dropped = true;
      }
    }
  }
  if (root.contains("delivered") && root["delivered"].is_array()) {
    for (const Json& entry : root["delivered"]) {
      try {
        // Only a stored 0 means the desktop; a missing value or another number counts as a toast.
        ShownNotification shown{FromJson(entry.at("notification")), entry.value("shownAt", ""),
                                entry.value("via", 1) == 0 ? ShownVia::Desktop : ShownVia::Toast};
        delivered_.push_back(std::move(shown));
        deliveredDesktopIds_.push_back(entry.value("desktopId", std::uint32_t{0}));
      } catch (const std::exception&) {
        dropped = true;  // a shown one that cannot be read cannot be cleared either
      }
    }
  }
  // Written back only when something was dropped or moved on, so the next launch does not find and
  // log the same entries again.
  if (dropped) Save();
}

void LocalNotifications::Save() const {
  Json scheduled = Json::array();
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    Json entry = ToJson(scheduled_[i]);
    entry["lastFired"] = lastFired_[i] ? Json(FormatLocalIso8601(*lastFired_[i])) : Json(nullptr);
    scheduled.push_back(std::move(entry));
  }
  Json delivered = Json::array();
  for (std::size_t i = 0; i < delivered_.size(); ++i) {
    delivered.push_back(Json{{"notification", ToJson(delivered_[i].notification)},
                             {"shownAt", delivered_[i].shownAt},
                             {"via", static_cast<std::int32_t>(delivered_[i].via)},
                             {"desktopId", deliveredDesktopIds_[i]}});
  }
  const Json root{{"registeredTypes", registeredTypes_},
                  {"nextIdentifier", nextIdentifier_},
                  {"scheduled", scheduled},
                  {"delivered", delivered}};
  std::string error;
  // A failed write is only logged. The lists in memory stay valid, and the next Save tries again
  // with the full state.
  if (!engine::Files::WriteAllTextAtomic(FilePath(), root.dump(4), &error)) {
    engine::Log::Error(std::string(kLogPrefix) + kFileName + " could not be written: " + error);
  }
}

std::string LocalNotifications::ScheduleLocalNotification(const LocalNotification& notification) {
  // Refusing unreadable dates here, as Load does, is what lets Poll dereference the parsed date
  // without a test.
  if (!ParseIso8601(notification.fireDate)) {
    engine::Log::Error(std::string(kLogPrefix) + "not scheduled: the fire date \"" + notification.fireDate +
                       "\" is not an ISO 8601 date with an offset.");
    return "";
  }
  LocalNotification taken = notification;
  // An identifier set by the caller is replaced. The counter is saved with the lists, so numbering
  // continues in later launches, and the returned string is the one to cancel with.
  taken.identifier = std::to_string(nextIdentifier_++);
  scheduled_.push_back(taken);
  lastFired_.emplace_back();
  Save();
  return taken.identifier;
}

void LocalNotifications::CancelAllLocalNotifications() {
  scheduled_.clear();
  lastFired_.clear();
  Save();
}

void LocalNotifications::CancelLocalNotification(const std::string& identifier) {
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    // An unknown identifier falls through the loop and changes nothing, not even the file.
    if (scheduled_[i].identifier != identifier) continue;
    scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
    lastFired_.erase(lastFired_.begin() + static_cast<std::ptrdiff_t>(i));
    Save();
    return;
  }
}

void LocalNotifications::ClearLocalNotifications() {
  for (const std::uint32_t id : deliveredDesktopIds_) {
    // Show stores 0 for a notification that went to a toast, and there is no desktop entry to
    // close for it.
    if (id != 0 && notifier_) notifier_->Close(id);
  }
  ClearNotificationToasts();
  delivered_.clear();
  deliveredDesktopIds_.clear();
  Save();
}

void LocalNotifications::RegisterForNotifications(std::int32_t types) {
  // Only the lowest three bits are kept: 15 becomes 7, and 8 becomes 0.
  registeredTypes_ = types & 7;
  Save();
}

std::optional<TimePoint> LocalNotifications::NextFireTime(const std::string& identifier) const {
  for (std::size_t i = 0; i < scheduled_.size(); ++i) {
    if (scheduled_[i].identifier != identifier) continue;
    const std::optional<TimePoint> first = ParseIso8601(scheduled_[i].fireDate);
    if (!first) return std::nullopt;
    // Before the first firing this is the fire date itself, which may already have passed if Poll
    // has not yet run since.
    return lastFired_[i] ? NextOccurrenceAfter(*first, scheduled_[i].repeatInterval, *lastFired_[i]) : *first;
  }
  return std::nullopt;
}

bool LocalNotifications::LaunchWithLocalNotification(const std::string& identifier) {
  auto match = [&identifier](const LocalNotification& n) { return n.identifier == identifier; };
  if (auto it = std::find_if(scheduled_.begin(), scheduled_.end(), match); it != scheduled_.end()) {
    // Only queued here; the next Poll raises the event. The scheduled entry stays in place and
    // still fires at its time.
    pendingLaunch_.push_back(*it);
    return true;
  }
  for (const ShownNotification& shown : delivered_) {
    if (match(shown.notification)) {
      pendingLaunch_.push_back(shown.notification);
      return true;
    }
  }
  engine::Log::Warning(std::string(kLogPrefix) + "no notification \"" + identifier + "\" to launch from.");
  return false;
}

void LocalNotifications::DeliverRemoteNotification(const RemoteNotification& notification, bool atLaunch) {
  pendingRemote_.emplace_back(notification, atLaunch);
}

void LocalNotifications::FinishRemoteRegistration(const std::string& deviceToken, const std::string& error) {
  // Raised at once, unlike the launch and remote notifications, which wait for Poll.
  DidFinishRegisteringForRemoteNotifications.Invoke(deviceToken, error);
}

void LocalNotifications::SetDesktopNotifier(std::unique_ptr<DesktopNotifier> notifier) {
  // A null notifier is accepted: Show then uses toasts, and clearing skips the desktop.
  notifier_ = std::move(notifier);
}

void LocalNotifications::Show(const LocalNotification& notification, TimePoint now) {
  const std::string title = notification.title.empty() ? engine::Application::productName : notification.title;
  std::optional<std::uint32_t> desktopId;
  if (notifier_) {
    desktopId = notifier_->Show(title, notification.alertBody, ResourceFile(notification.largeIcon),
                                ResourceFile(notification.soundName));
  }
  // Reached both without a notifier and when the notifier could not show it.
  if (!desktopId) ShowNotificationToast(title, notification.alertBody);
  ShownNotification shown{notification, FormatLocalIso8601(now), desktopId ? ShownVia::Desktop : ShownVia::Toast};
  delivered_.push_back(shown);
  deliveredDesktopIds_.push_back(desktopId.value_or(0));
  shownThisRun_.push_back(std::move(shown));
  // Raised after the lists are updated, so a handler that clears the notifications also clears
  // this one.
  DidReceiveLocalNotification.Invoke(notification);
}

void LocalNotifications::Poll() {
  const TimePoint now = engine::Clock::Now();
  std::vector<LocalNotification> due;
  for (std::size_t i = 0; i < scheduled_.size();) {
    const LocalNotification& n = scheduled_[i];
    const std::optional<TimePoint> first = ParseIso8601(n.fireDate);
    // With no last firing the fire date itself is tested, so a new entry whose date has already
    // passed is shown at the next Poll.
    const TimePoint next = lastFired_[i] ? NextOccurrenceAfter(*first, n.repeatInterval, *lastFired_[i]) : *first;
    if (next > now) {
      ++i;
      continue;
    }
    // Copied now because n refers into scheduled_, and the erase below would leave it dangling.
    due.push_back(n);
    if (n.repeatInterval == CalendarUnit::None) {
      // i is not advanced after the erase, since the following entry has moved into this slot.
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(i));
      lastFired_.erase(lastFired_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A long frame (or a clock moved by hours) shows a repeating notification once, not once per
    // missed repetition.
    lastFired_[i] = Occurrence(*first, n.repeatInterval, IndexAfter(*first, n.repeatInterval, now) - 1);
    ++i;
  }
  // Shown after the walk: a handler may schedule or cancel.
  for (const LocalNotification& n : due) Show(n, now);
  // Saved once after all handlers have run, so the file holds the new deliveries together with
  // whatever the handlers changed.
  if (!due.empty()) Save();

  // Taken out of the member before the events are raised, so a handler that queues another launch
  // adds to the next Poll instead of changing the list being walked. The clear gives the
  // moved-from vector a known empty state.
  std::vector<LocalNotification> launches = std::move(pendingLaunch_);
  pendingLaunch_.clear();
  for (const LocalNotification& n : launches) DidLaunchWithLocalNotification.Invoke(n);
  std::vector<std::pair<RemoteNotification, bool>> remotes = std::move(pendingRemote_);
  pendingRemote_.clear();
  for (const auto& [n, atLaunch] : remotes) {
    if (atLaunch) {
      DidLaunchWithRemoteNotification.Invoke(n);
    } else {
      DidReceiveRemoteNotification.Invoke(n);
    }
  }
}

}  // namespace platform::native

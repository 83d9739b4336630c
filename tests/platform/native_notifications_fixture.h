#pragma once
// Shared set-up of the local-notification tests: a pinned clock and time zone, and a desktop
// notification service that records what it is asked to show.

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/time.h"
#include "platform/native/desktop_notifier.h"
#include "platform/native/local_notifications.h"
#include "tests/common/engine_test.h"

namespace native_testing {

class RecordingNotifier : public platform::native::DesktopNotifier {
 public:
  struct Shown {
    std::string title, body, icon, sound;
  };
  explicit RecordingNotifier(bool reachable) : reachable_(reachable) {}
  std::optional<std::uint32_t> Show(const std::string& title, const std::string& body, const std::string& icon,
                                    const std::string& sound) override {
    if (!reachable_) return std::nullopt;
    shown.push_back({title, body, icon, sound});
    return static_cast<std::uint32_t>(100 + shown.size());
  }
  void Close(std::uint32_t id) override { closed.push_back(id); }
  std::vector<Shown> shown;
  std::vector<std::uint32_t> closed;

 private:
  bool reachable_;
};

// Sets TZ for the life of the object and puts the old value back.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (old_) {
      setenv("TZ", old_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }
  ScopedTimeZone(const ScopedTimeZone&) = delete;
  ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

 private:
  std::optional<std::string> old_;
};

class NotificationTest : public testing_support::EngineTest {
 protected:
  using TimePoint = std::chrono::system_clock::time_point;
  using Notifications = platform::native::LocalNotifications;

  void SetUp() override {
    EngineTest::SetUp();
    PinClock();
  }
  // 2026-12-25 09:00:00 UTC.
  static TimePoint Start() { return std::chrono::system_clock::from_time_t(1798189200); }
  void PinClock() {
    engine::Clock::Override([this] { return now; });
  }
  void Advance(std::chrono::seconds by) { now += by; }

  // The engine's service with a recording desktop service in place.
  RecordingNotifier& UseNotifier(bool reachable) {
    auto owned = std::make_unique<RecordingNotifier>(reachable);
    RecordingNotifier& ref = *owned;
    Notifications::Get().SetDesktopNotifier(std::move(owned));
    return ref;
  }
  // A second launch: a fresh engine on the same data folder and the same clock.
  void Relaunch() {
    RestartEngine();
    PinClock();
  }

  ScopedTimeZone zone_{"UTC"};
  TimePoint now = Start();
};

}  // namespace native_testing

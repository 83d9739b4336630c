#pragma once
// Frame time as the game sees it. The engine's Step writes these; game code only reads them, except
// timeScale, which pause screens and briefings set.

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>

namespace engine {

// The scale of game time: 0 pauses, 1 is real time. A negative or non-finite value would run time
// backwards or poison every clock, so it is refused with a warning and the old value stays.
class TimeScale {
 public:
  constexpr TimeScale(float value) : value_(value) {}  // NOLINT(google-explicit-constructor)
  TimeScale(const TimeScale&) = default;
  TimeScale& operator=(const TimeScale& other) { return *this = other.value_; }
  TimeScale& operator=(float value);
  operator float() const { return value_; }  // NOLINT(google-explicit-constructor)

 private:
  float value_;
};

struct Time {
  static inline TimeScale timeScale{1.0f};
  static inline float deltaTime = 0.0f;          // scaled; equals fixedDeltaTime inside fixed steps
  static inline float unscaledDeltaTime = 0.0f;  // the real frame time
  static inline float fixedDeltaTime = 0.02f;
  static inline float time = 0.0f;  // scaled seconds since the engine started
  static inline float unscaledTime = 0.0f;
  static inline float realtimeSinceStartup = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline std::int64_t frameCount = 0;
  static inline bool inFixedTimeStep = false;

  // The same clocks in double precision, which timed waits compare against.
  static inline double timeAsDouble = 0.0;
  static inline double unscaledTimeAsDouble = 0.0;

  static void Reset();
};

// The local date and time, for notification fire dates. Tests inject a fixed clock.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  static std::tm LocalTime();                            // Now() broken down in the local time zone
  static void Override(std::function<TimePoint()> now);  // empty restores the system clock
};

}  // namespace engine

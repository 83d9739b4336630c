/*
 * Keeps the time scale finite and non-negative, restores the frame clocks to their starting
 * values, and reads the date through a replaceable source. Clock::LocalTime goes through Now, so
 * an override reaches both; Time::Reset leaves the override in place.
 */
#include "engine/time.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/log.h"
#include "engine/process_wide.h"

namespace engine {
namespace {
std::function<Clock::TimePoint()>& ClockOverride() {
  static ProcessWide<std::function<Clock::TimePoint()>> now("engine.Clock");
  return *now;
}
}  // namespace

TimeScale& TimeScale::operator=(float value) {
  // NaN is not below zero, so the sign test alone would let it through.
  if (!std::isfinite(value) || value < 0.0f) {
    Log::Warning("Time scale " + std::to_string(value) +
                 " refused: it must be a finite number of 0 or more; it stays " + std::to_string(value_) + ".");
    return *this;
  }
  value_ = value;
  return *this;
}

// These repeat the initial values in time.h, so change both together.
void Time::Reset() {
  timeScale = 1.0f;
  deltaTime = 0.0f;
  unscaledDeltaTime = 0.0f;
  fixedDeltaTime = 0.02f;
  time = 0.0f;
  unscaledTime = 0.0f;
  realtimeSinceStartup = 0.0f;
  fixedTime = 0.0f;
  frameCount = 0;
  inFixedTimeStep = false;
  timeAsDouble = 0.0;
  unscaledTimeAsDouble = 0.0;
}

Clock::TimePoint Clock::Now() {
  if (ClockOverride()) return ClockOverride()();
  return std::chrono::system_clock::now();
}

std::tm Clock::LocalTime() {
  const std::time_t t = std::chrono::system_clock::to_time_t(Now());
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

void Clock::Override(std::function<TimePoint()> now) { ClockOverride() = std::move(now); }

}  // namespace engine

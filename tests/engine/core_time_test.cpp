// Frame time, fixed steps, the injectable clock and the seeded random source.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/time.h"
#include "tests/common/engine_test.h"

using namespace engine;

namespace {

class TimeProbe : public Component {
 public:
  int fixedSteps = 0;
  std::vector<float> fixedDeltas;
  float updateDelta = -1.0f;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDeltas.push_back(Time::inFixedTimeStep ? Time::deltaTime : -1.0f);
  }
  void Update() override { updateDelta = Time::deltaTime; }
};

using CoreTimeTest = testing_support::EngineTest;

TEST_F(CoreTimeTest, FixedStepsFollowScaledTimeUpToEightAFrameAndLongFramesAreNotClamped) {
  struct Row {
    float timeScale;
    float dt;
    int fixedSteps;  // in that frame
  };
  const Row rows[] = {
      {1.0f, 1.0f / 60.0f, 0}, {1.0f, 0.02f, 1}, {1.0f, 0.1f, 5}, {1.0f, 0.5f, 8}, {0.5f, 0.04f, 1}, {0.0f, 0.5f, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "scale " << row.timeScale << " dt " << row.dt);
    RestartEngine();
    Time::timeScale = row.timeScale;
    TimeProbe* p = GameObject::Create("p")->AddComponent<TimeProbe>();
    engine_->Step(row.dt);
    EXPECT_EQ(p->fixedSteps, row.fixedSteps);
    for (const float d : p->fixedDeltas) EXPECT_EQ(d, Time::fixedDeltaTime);
    EXPECT_FLOAT_EQ(p->updateDelta, row.dt * row.timeScale);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, row.dt);
  }
}

TEST_F(CoreTimeTest, AFrameOverTheCapDropsTheRestInsteadOfCatchingUp) {
  TimeProbe* p = GameObject::Create("p")->AddComponent<TimeProbe>();
  engine_->Step(1.0f);
  ASSERT_EQ(p->fixedSteps, 8);
  engine_->Step(0.02f);
  EXPECT_EQ(p->fixedSteps, 9);
}

TEST_F(CoreTimeTest, FrameCountAndRealTimeAdvanceWhilePaused) {
  Time::timeScale = 0.0f;
  Step(30, 0.1f);
  EXPECT_EQ(Time::frameCount, 30);
  EXPECT_NEAR(Time::realtimeSinceStartup, 3.0f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime, 3.0f, 1e-4f);
  EXPECT_EQ(Time::time, 0.0f);
  Time::timeScale = 2.0f;
  Step(10, 0.1f);
  EXPECT_NEAR(Time::time, 2.0f, 1e-4f);
  EXPECT_NEAR(Time::realtimeSinceStartup, 4.0f, 1e-4f);
}

TEST_F(CoreTimeTest, TheClockCanBeInjectedAndRestored) {
  const auto fixed = std::chrono::system_clock::from_time_t(1700000000);
  Clock::Override([fixed] { return fixed; });
  EXPECT_EQ(Clock::Now(), fixed);
  const std::time_t t = std::chrono::system_clock::to_time_t(fixed);
  std::tm expected{};
  localtime_r(&t, &expected);
  const std::tm local = Clock::LocalTime();
  EXPECT_EQ(local.tm_year, expected.tm_year);
  EXPECT_EQ(local.tm_hour, expected.tm_hour);
  Clock::Override(nullptr);
  EXPECT_LT(std::chrono::abs(Clock::Now() - std::chrono::system_clock::now()), std::chrono::minutes(1));
}

TEST_F(CoreTimeTest, TheSameSeedRepeatsTheSameDraws) {
  auto draw = [](std::uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      const int n = Random::Range(3, 7);
      EXPECT_GE(n, 3);
      EXPECT_LT(n, 7);
      const float f = Random::Range(-1.0f, 1.0f);
      EXPECT_GE(f, -1.0f);
      EXPECT_LE(f, 1.0f);
      out.push_back(static_cast<float>(n));
      out.push_back(f);
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 2), 5);
}

// Counts what a bad frame time could derail: fixed steps, a timed wait and a slow repeating call.
class Clockwork : public Component {
 public:
  int fixedSteps = 0;
  int waitsDone = 0;
  int slowCalls = 0;
  void Start() override {
    StartCoroutine(Waits());
    InvokeRepeating(&Clockwork::Slow, 5.0f, 5.0f);
  }
  void FixedUpdate() override { ++fixedSteps; }
  void Slow() { ++slowCalls; }
  Routine Waits() {
    for (;;) {
      co_await WaitForSeconds(1.0f);
      ++waitsDone;
    }
  }
};

std::size_t Warnings() {
  std::size_t n = 0;
  for (const LogLine& line : Log::Captured()) n += line.level == LogLevel::Warning ? 1 : 0;
  return n;
}

// A frame time that is not a finite, non-negative number counts as 0 s with one warning, and the
// clocks go on as if that frame had been instant.
TEST_F(CoreTimeTest, ABadFrameTimeCountsAsZeroAndTimeGoesOn) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad : {nan, inf, -inf, -0.5f}) {
    SCOPED_TRACE(bad);
    RestartEngine();
    Log::ClearCaptured();
    Clockwork* c = GameObject::Create("c")->AddComponent<Clockwork>();
    Step(30, 0.02f);  // 0.6 s
    engine_->Step(bad);
    EXPECT_EQ(Warnings(), 1u);
    EXPECT_TRUE(std::isfinite(Time::time));
    EXPECT_NEAR(Time::timeAsDouble, 0.6, 1e-6);
    EXPECT_NEAR(Time::unscaledTimeAsDouble, 0.6, 1e-6);
    EXPECT_EQ(Time::deltaTime, 0.0f);
    Step(225, 0.02f);  // to 5.1 s
    EXPECT_EQ(c->fixedSteps, 255);
    EXPECT_EQ(c->waitsDone, 5);
    EXPECT_EQ(c->slowCalls, 1);
  }
}

// Time scale is refused when negative or not a number; the old scale stays, with a warning.
TEST_F(CoreTimeTest, ANegativeOrNonFiniteTimeScaleIsRefused) {
  for (const float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(bad);
    RestartEngine();
    Log::ClearCaptured();
    Clockwork* c = GameObject::Create("c")->AddComponent<Clockwork>();
    Time::timeScale = 0.5f;
    Time::timeScale = bad;
    EXPECT_EQ(static_cast<float>(Time::timeScale), 0.5f);
    EXPECT_EQ(Warnings(), 1u);
    Step(100, 0.02f);  // 2 s real, 1 s scaled
    EXPECT_NEAR(Time::timeAsDouble, 1.0, 1e-6);
    EXPECT_EQ(c->fixedSteps, 50);
    Time::timeScale = 1.0f;
    Step(10, 0.02f);
    EXPECT_EQ(c->fixedSteps, 60);
  }
}

class Sleeper : public Component {
 public:
  int woke = 0;
  int called = 0;
  Routine Sleep(float seconds) {
    co_await WaitForSeconds(seconds);
    ++woke;
  }
  void Call() { ++called; }
};

// A wait or call of NaN seconds never comes due, and holds up none of the others.
TEST_F(CoreTimeTest, ANaNWaitNeverComesDueAndHoldsUpNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  Sleeper* never = GameObject::Create("never")->AddComponent<Sleeper>();
  Sleeper* soon = GameObject::Create("soon")->AddComponent<Sleeper>();
  for (int i = 0; i < 3; ++i) {
    never->StartCoroutine(never->Sleep(nan));
    never->Invoke(&Sleeper::Call, nan);
    never->InvokeRepeating(&Sleeper::Call, 0.0f, nan);
    soon->StartCoroutine(soon->Sleep(0.05f * static_cast<float>(i + 1)));
    soon->Invoke(&Sleeper::Call, 0.05f * static_cast<float>(i + 1));
  }
  Step(12);  // 0.2 s
  EXPECT_EQ(soon->woke, 3);
  EXPECT_EQ(soon->called, 3);
  Step(120);
  EXPECT_EQ(never->woke, 0);
  EXPECT_EQ(never->called, 3);  // a NaN repeat rate counts as no repeat: each ran once, when first due
}

// Timed waits and calls come due at their time whatever their length and whatever the frames: many
// short frames, or one frame far longer than any wait.
TEST_F(CoreTimeTest, LongWaitsAndLongFramesBothComeDueOnTime) {
  const float waits[] = {0.01f, 0.5f, 15.9f, 16.1f, 40.0f, 100.0f};
  for (const bool oneLongFrame : {false, true}) {
    SCOPED_TRACE(oneLongFrame ? "one long frame" : "frames of 0.1 s");
    RestartEngine();
    std::vector<Sleeper*> sleepers;
    for (const float w : waits) {
      sleepers.push_back(GameObject::Create("s")->AddComponent<Sleeper>());
      sleepers.back()->StartCoroutine(sleepers.back()->Sleep(w));
      sleepers.back()->Invoke(&Sleeper::Call, w);
    }
    if (oneLongFrame) {
      engine_->Step(99.0f);
      engine_->Step(0.1f);  // a wait ends in a frame after the one it began in
    } else {
      Step(991, 0.1f);  // 99.1 s
    }
    for (std::size_t i = 0; i < sleepers.size(); ++i) {
      const bool due = waits[i] <= 99.1f;
      EXPECT_EQ(sleepers[i]->woke, due ? 1 : 0) << waits[i];
      EXPECT_EQ(sleepers[i]->called, due ? 1 : 0) << waits[i];
    }
    Step(10, 0.1f);
    EXPECT_EQ(sleepers.back()->woke, 1);
    EXPECT_EQ(sleepers.back()->called, 1);
  }
}

}  // namespace

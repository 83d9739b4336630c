// Frame time, fixed steps, the injectable clock and the seeded random source.

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "engine/game_object.h"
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

}  // namespace

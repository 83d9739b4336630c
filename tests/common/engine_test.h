#pragma once
// The fixture every test builds on: a fresh engine, a temporary persistent data folder, a reset of
// every process-wide instance, and captured log lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Advances `frames` frames of `dt` seconds of real time each.
  void Step(int frames = 1, float dt = 1.0f / 60.0f);
  // Advances frames of `dt` until `seconds` of real time have passed.
  void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
  // Pumps frames until `done` is true, for outside work (sockets) that runs on the wall clock.
  // Returns false if `timeoutSeconds` of wall-clock time pass first.
  bool PumpUntil(const std::function<bool()>& done, double timeoutSeconds = 10.0, float dt = 1.0f / 60.0f);

  [[nodiscard]] const std::string& dataDir() const { return dataDir_; }
  [[nodiscard]] static std::size_t LogCount(const std::string& line) { return engine::Log::Count(line); }
  [[nodiscard]] static bool LogHas(const std::string& fragment) { return engine::Log::Contains(fragment); }

  // Makes a fresh engine in place of the current one, keeping the data folder, as a restart would.
  void RestartEngine();

  std::unique_ptr<engine::Engine> engine_;

 private:
  std::string dataDir_;
};

// Resets every registered process-wide instance.
void ResetProcessState();

}  // namespace testing_support

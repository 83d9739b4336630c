/*
 * Builds and tears down the surroundings of one test: state is reset, a temporary data folder is
 * made, log capture starts, and the engine is created last. The stepping helpers then drive that
 * engine frame by frame. RestartEngine repeats the reset but keeps the folder, so files written
 * earlier are still there.
 */
#include "tests/common/engine_test.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/application.h"
#include "engine/reset_registry.h"
#include "engine/time.h"

namespace testing_support {
namespace fs = std::filesystem;

void ResetProcessState() { engine::ResetRegistry::ResetAll(); }

void EngineTest::SetUp() {
  // Tests never reach a host outside this machine, however the test program was started.
  setenv("SKYLINE_LOOPBACK_ONLY", "1", 1);
  ResetProcessState();
  std::string tmpl = (fs::temp_directory_path() / "skyline-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the writable buffer of tmpl.
  char* made = mkdtemp(tmpl.data());
  ASSERT_NE(made, nullptr);
  dataDir_ = made;
  engine::Application::SetPersistentDataPath(dataDir_);
  engine::Log::SetCapture(true);
  engine::Log::ClearCaptured();
  engine_ = std::make_unique<engine::Engine>();
}

void EngineTest::TearDown() {
  engine_.reset();
  ResetProcessState();
  engine::Log::ClearCaptured();
  std::error_code ec;
  fs::remove_all(dataDir_, ec);
}

void EngineTest::RestartEngine() {
  // The old engine goes before the reset, as in TearDown, and the data path is set again before
  // the new engine is built.
  engine_.reset();
  ResetProcessState();
  engine::Application::SetPersistentDataPath(dataDir_);
  engine_ = std::make_unique<engine::Engine>();
}

void EngineTest::Step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) engine_->Step(dt);
}

void EngineTest::StepSeconds(float seconds, float dt) {
  // Rounded, not truncated: 0.5 s at 1/60 s gives 30 frames even if the float quotient falls just
  // below 30.
  const int frames = static_cast<int>(std::lround(seconds / dt));
  Step(frames, dt);
}

bool EngineTest::PumpUntil(const std::function<bool()>& done, double timeoutSeconds, float dt) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    engine_->Step(dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace testing_support

// Process-wide state returns to its first state between tests, and two pieces can never share a reset.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/process_wide.h"
#include "engine/reset_registry.h"

namespace {

constexpr const char* kName = "tests.ProcessWideCounter";

int& Counter() {
  static engine::ProcessWide<int> counter(kName, [] { return 7; });
  return *counter;
}

TEST(ProcessWideTest, ResetReturnsTheFirstStateAndADuplicateNameIsRefused) {
  EXPECT_EQ(Counter(), 7);
  Counter() = 42;
  engine::ResetRegistry::ResetAll();
  EXPECT_EQ(Counter(), 7);

  // A second piece of state under the same name would have shared (and lost) a reset: refused.
  EXPECT_THROW(engine::ResetRegistry::Add(kName, [] {}), std::logic_error);
  EXPECT_THROW((void)engine::ResetHook(kName, [] {}), std::logic_error);
}

}  // namespace

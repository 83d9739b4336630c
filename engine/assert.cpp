#include "engine/assert.h"

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
  // Straight to stderr: the log may be the very thing in a bad state, and a death test reads stderr.
  std::fprintf(stderr, "Assertion failed: %.*s\n  check: %s\n  at: %s:%d\n", static_cast<int>(message.size()),
               message.data(), condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::detail

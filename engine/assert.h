#pragma once
// Engine assertions: misuse that would otherwise read null or corrupt state quietly stops a Debug (or
// sanitizer) build at the faulty line with a message that names what was misused. Release builds
// compile the check out, and the engine goes on with its logged fall-back.
//
//   SKYLINE_ASSERT(ptr != nullptr, "what went wrong, with the names and ids that find it");
//
// The message is evaluated only when the check fails, so it may build a string.

#include <string_view>

#if !defined(SKYLINE_ASSERTS)
#if !defined(NDEBUG)
#define SKYLINE_ASSERTS 1
#else
#define SKYLINE_ASSERTS 0
#endif
#endif

namespace engine {

inline constexpr bool kAssertsEnabled = SKYLINE_ASSERTS != 0;

namespace detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
}  // namespace detail

}  // namespace engine

#if SKYLINE_ASSERTS
#define SKYLINE_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::engine::detail::AssertFailed(#condition, (message), __FILE__, __LINE__))
#else
#define SKYLINE_ASSERT(condition, message) static_cast<void>(0)
#endif

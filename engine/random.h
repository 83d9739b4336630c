#pragma once
// The engine's random source. Seeded, so a run with the same seed repeats exactly.

#include <cstdint>

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t seed);
  static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
  static float Range(float minInclusive, float maxInclusive);
  static float value();  // 0 to 1 inclusive
};

}  // namespace engine

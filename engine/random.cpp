/*
 * Draws ints and floats from one shared Mersenne Twister, so each draw that uses it shifts what
 * later callers get, until InitState or a reset of the process-wide state restarts the sequence.
 */
#include "engine/random.h"

#include <random>

#include "engine/process_wide.h"

namespace engine {
namespace {
constexpr std::uint32_t kDefaultSeed = 5489u;
std::mt19937& Generator() {
  static ProcessWide<std::mt19937> gen("engine.Random", [] { return std::mt19937(kDefaultSeed); });
  return *gen;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends: Range(0, 3) gives 0, 1 or 2. The check above rules out an
  // empty range, so the subtraction cannot overflow.
  std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
  return dist(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
  return dist(Generator());
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace engine

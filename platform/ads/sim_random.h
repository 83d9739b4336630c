#pragma once
// A small seeded generator of our own (splitmix64), so the simulated networks repeat exactly from a
// seed on every standard library and never disturb the game's engine::Random stream.

#include <cstdint>

namespace platform::ads {

class SimRandom {
 public:
  SimRandom() = default;
  explicit SimRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1), from the top 53 bits.
  double Next01() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }

 private:
  std::uint64_t state_ = 0;
};

}  // namespace platform::ads

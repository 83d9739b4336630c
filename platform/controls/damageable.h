#pragma once
// What a package's weapon hits: any component of the struck object (or above it) that takes damage.
// The game's health component implements it, so the packages never need to know the game.

namespace platform {

class IDamageable {
 public:
  virtual ~IDamageable() = default;
  virtual void TakeDamage(int amount) = 0;
};

}  // namespace platform

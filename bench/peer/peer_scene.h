#pragma once
// What the twin rows of `make bench-peer` share with the peer's scenes under bench/peer/godot/: the
// frame (one 0.02 s fixed step per frame), the warm-up, and the trigger scene's layout.

#include <benchmark/benchmark.h>

#include "engine/engine.h"

namespace peer_twin {

constexpr float kFrame = 0.02f;    // the peer runs --fixed-fps 50 with 50 physics steps a second
constexpr int kWarmupFrames = 50;  // as the peer's harness

// The trigger scene: trigger spheres on a 40-column grid 4 m apart, 100 kinematic spheres crossing
// them along +X at 5 m/s, wrapping at the grid's end.
constexpr int kColumns = 40;
constexpr float kSpacing = 4.0f;
constexpr int kBodies = 100;
constexpr float kSpeed = 5.0f;
constexpr float kTriggerRadius = 1.0f;
constexpr float kBodyRadius = 0.5f;

// Warms the engine up, then times whole frames.
inline void RunFrames(benchmark::State& state, engine::Engine& engine) {
  for (int i = 0; i < kWarmupFrames; ++i) engine.Step(kFrame);
  for (auto _ : state) engine.Step(kFrame);
}

}  // namespace peer_twin

#pragma once
// Measures how the movement packages feel in the city, each reading in a fresh headless sandbox
// driven through the same control state the keyboard and the on-screen controls fill, at 60 frames
// per second: speeds, reaction times, the jump, the cameras, the car and flight.

#include <string>
#include <vector>

namespace city_sandbox {

struct Reading {
  std::string name;
  double value = 0.0;
  std::string unit;
};

std::vector<Reading> MeasureFeel();

}  // namespace city_sandbox

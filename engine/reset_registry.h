#pragma once
// Process-wide instances (settings assets, session objects, SDK stand-ins) register here how they
// return to their first state, so each test starts clean whether ctest runs one test per process or a
// whole suite in one. Register through engine/process_wide.h, which registers each piece once; a name
// registered twice is refused with std::logic_error, so two pieces of state can never share a reset.

#include <functional>
#include <string>

namespace engine {

class ResetRegistry {
 public:
  static void Add(const std::string& name, std::function<void()> reset);  // throws on a repeated name
  static void ResetAll();                                                 // runs every reset, newest registration first
};

}  // namespace engine

#pragma once
// Process-wide instances (settings assets, session objects, SDK stand-ins) register here how they
// return to their first state, so each test starts clean whether ctest runs one test per process or a
// whole suite in one. Register when the instance is first created; a name registers once.

#include <functional>
#include <string>

namespace engine {

class ResetRegistry {
 public:
  static void Add(const std::string& name, std::function<void()> reset);
  static void ResetAll();  // runs every reset, newest registration first
};

}  // namespace engine

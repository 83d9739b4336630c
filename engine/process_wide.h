#pragma once
// Process-wide state that tests must see fresh: settings assets, session objects, SDK stand-ins,
// caches. Each piece is a function-local static of one of the two forms below, so it is made on first
// use and registers its reset with ResetRegistry exactly once.
//
// Reset names are "<folder>.<Name>" of where the state lives ("engine.PlayerPrefs",
// "platform.ads.Vungle", "mediation.CWSettings"); a name used twice is a programming error.

#include <functional>
#include <utility>

#include "engine/reset_registry.h"

namespace engine {

// For state the caller keeps itself (static members, a Reset() function of its own):
//   static const ResetHook hook("engine.Application", &Application::Reset);
class ResetHook {
 public:
  ResetHook(const char* name, std::function<void()> reset) { ResetRegistry::Add(name, std::move(reset)); }
};

// A value that returns to its first state on reset: value-initialised, or made by `make` each time.
//   static ProcessWide<PrefsState> state("engine.PlayerPrefs");
//   return *state;
template <class T>
class ProcessWide {
 public:
  explicit ProcessWide(const char* resetName) : ProcessWide(resetName, [] { return T{}; }) {}
  ProcessWide(const char* resetName, std::function<T()> make) : make_(std::move(make)), value_(make_()) {
    ResetRegistry::Add(resetName, [this] { value_ = make_(); });
  }
  ProcessWide(const ProcessWide&) = delete;
  ProcessWide& operator=(const ProcessWide&) = delete;

  T& operator*() { return value_; }
  T* operator->() { return &value_; }

 private:
  std::function<T()> make_;
  T value_;
};

}  // namespace engine

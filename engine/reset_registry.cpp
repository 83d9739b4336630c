/*
 * Keeps one process-wide list of named reset callbacks: Add appends after a search for the same
 * name, and ResetAll calls them from back to front.
 */
#include "engine/reset_registry.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct Entry {
  std::string name;
  std::function<void()> reset;
};

std::vector<Entry>& Entries() {
  // Built on first use, so Add works even during static initialisation in another file.
  static std::vector<Entry> entries;
  return entries;
}

}  // namespace

void ResetRegistry::Add(const std::string& name, std::function<void()> reset) {
  for (Entry& e : Entries()) {
    if (e.name == name) throw std::logic_error("ResetRegistry: \"" + name + "\" is registered twice");
  }
  Entries().push_back({name, std::move(reset)});
}

void ResetRegistry::ResetAll() {
  // A reset may register another instance; walk a copy.
  const std::vector<Entry> entries = Entries();
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) it->reset();
}

}  // namespace engine

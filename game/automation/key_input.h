#pragma once
// Where a script's `key` and `hold` go. Keys are named as SDL names them ("w", "Left Shift", "Space",
// any case); a name SDL does not know is refused, so a typo fails the run instead of pressing nothing.
//
// Each press and release goes to the engine's input service (engine::Input), so the movement code and
// the UI read the keys as a player's; the held set is kept here to let go of them at the run's end.

#include <set>
#include <string>
#include <string_view>

namespace game::automation {

class KeyInput {
 public:
  // Presses or releases the key; false (with the reason) for a name SDL does not know.
  bool Set(std::string_view name, bool down, std::string& error);
  // Releases every key still held (the run's end).
  void ReleaseAll();
  [[nodiscard]] const std::set<std::string>& held() const { return held_; }

 private:
  std::set<std::string> held_;  // SDL's own spelling of each held key
};

}  // namespace game::automation

/*
 * Turns key names into presses and releases for the engine and keeps the set of keys that are
 * down. Set checks and normalises the name, updates the set, then delivers the event; ReleaseAll
 * goes back through Set.
 */
#include "game/automation/key_input.h"

#include <SDL.h>

#include <vector>

#include "engine/engine.h"
#include "engine/input/input.h"

namespace game::automation {
namespace {

// Hands a key on to the engine's input service; it takes effect in the next frame's input phase.
void Deliver(const std::string& name, bool down) {
  if (!engine::Engine::Exists()) return;
  if (down) {
    engine::Input::Get().InjectKeyDown(name);
  } else {
    engine::Input::Get().InjectKeyUp(name);
  }
}

}  // namespace

bool KeyInput::Set(std::string_view name, bool down, std::string& error) {
  const std::string text(name);
  const SDL_Keycode code = SDL_GetKeyFromName(text.c_str());
  if (code == SDLK_UNKNOWN) {
    error = "\"" + text + "\" is not an SDL key name";
    return false;
  }
  // "w" and "W" end up as one entry, so a release spelt differently still matches its press.
  const std::string canonical = SDL_GetKeyName(code);
  if (down) {
    held_.insert(canonical);
  } else {
    held_.erase(canonical);
  }
  Deliver(canonical, down);
  return true;
}

void KeyInput::ReleaseAll() {
  // Iterates over a copy, because Set erases from held_ and would invalidate the loop's iterator.
  const std::vector<std::string> keys(held_.begin(), held_.end());
  for (const std::string& key : keys) {
    std::string ignored;
    Set(key, false, ignored);
  }
}

}  // namespace game::automation

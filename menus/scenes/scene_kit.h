#pragma once
// MenuScreen is what a scene builder hands back: the canvas root, from which tests and automation
// find any control by its path ("ExitScreen/ExitGame") and press it as a player would.

#include <string_view>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

struct MenuScreen {
  engine::Ref<engine::GameObject> root;  // the screen's canvas

  // An object by its path below the canvas ("LevelsPanel/3"); null when absent.
  [[nodiscard]] engine::GameObject* Object(std::string_view path) const;
  [[nodiscard]] engine::Button* ButtonAt(std::string_view path) const;
  // Clicks the button at `path` as a player would: nothing happens unless it can respond (shown,
  // interactable). False when there is no such button.
  bool Press(std::string_view path) const;
};

}  // namespace LumoraInteractive::Forgeline::MenuScenes

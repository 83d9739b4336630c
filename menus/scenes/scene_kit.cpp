/*
 * Looks up controls on a built screen by their path below the canvas, and presses them. A missing
 * canvas, object or button gives null or false.
 */
#include "menus/scenes/scene_kit.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

engine::GameObject* MenuScreen::Object(std::string_view path) const {
  const engine::GameObject* canvas = root.get();
  if (canvas == nullptr) return nullptr;
  engine::Transform* found = canvas->transform()->Find(path);
  return found != nullptr ? found->gameObject() : nullptr;
}

engine::Button* MenuScreen::ButtonAt(std::string_view path) const {
  engine::GameObject* go = Object(path);
  return go != nullptr ? go->GetComponent<engine::Button>() : nullptr;
}

// True means that a button was found and clicked, not that the click changed anything.
bool MenuScreen::Press(std::string_view path) const {
  engine::Button* button = ButtonAt(path);
  if (button == nullptr) return false;
  button->Click();
  return true;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

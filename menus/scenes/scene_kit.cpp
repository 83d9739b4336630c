#include "menus/scenes/scene_kit.h"

#include <utility>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"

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

bool MenuScreen::Press(std::string_view path) const {
  engine::Button* button = ButtonAt(path);
  if (button == nullptr) return false;
  button->Click();
  return true;
}

engine::GameObject* Screen(const std::string& name) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(name);
  root->AddComponent<engine::Canvas>();
  engine::Image* backdrop =
      engine::ui_builder::Box("Backdrop", root->transform(), glm::vec2(0.0f), glm::vec2(1.0f), kBackdrop);
  backdrop->raycastTarget = false;
  return root;
}

engine::GameObject* Panel(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                          glm::vec4 colour) {
  return engine::ui_builder::Box(name, parent, from, to, colour)->gameObject();
}

engine::Text* Caption(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                      const std::string& text, int fontSize) {
  return engine::ui_builder::Label(name, parent, from, to, fontSize, engine::TextAnchor::MiddleCenter, kInk, text);
}

engine::Button* ActionButton(const std::string& name, const std::string& caption, engine::Transform* parent,
                             glm::vec2 from, glm::vec2 to, const engine::Object* owner, std::function<void()> onClick,
                             glm::vec4 colour) {
  engine::Button* button = engine::ui_builder::TextButton(name, parent, from, to, colour, caption, 20, kInk);
  if (onClick) button->onClick.AddListener(std::move(onClick), owner);
  return button;
}

engine::Image* FillBar(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                       glm::vec4 colour) {
  engine::Image* track = engine::ui_builder::Box(name, parent, from, to, kDim);
  track->raycastTarget = false;
  engine::Image* fill = engine::ui_builder::Box("Fill", track->transform(), glm::vec2(0.0f), glm::vec2(1.0f), colour);
  fill->raycastTarget = false;
  fill->type = engine::ImageType::Filled;
  fill->fillMethod = engine::FillMethod::Horizontal;
  fill->SetFillAmount(0.0f);
  return fill;
}

}  // namespace LumoraInteractive::Forgeline::MenuScenes

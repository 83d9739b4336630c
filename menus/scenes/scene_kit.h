#pragma once
// The pieces the menu scenes are built from, in the look every screen shares: a full-screen canvas, a
// panel, a caption, a button named after the operation its click calls, and a horizontal attribute
// bar. Elements are placed by rects given as fractions of their parent (see engine/ui/ui_builder.h).
//
// MenuScreen is what a scene builder hands back: the canvas root, from which tests and automation
// find any control by its path ("ExitScreen/ExitGame") and press it as a player would.

#include <functional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace LumoraInteractive::Forgeline::MenuScenes {

inline constexpr glm::vec4 kBackdrop{0.04f, 0.06f, 0.12f, 1.0f};
inline constexpr glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.92f};
inline constexpr glm::vec4 kButton{0.16f, 0.45f, 0.85f, 1.0f};
inline constexpr glm::vec4 kAccent{0.98f, 0.72f, 0.12f, 1.0f};
inline constexpr glm::vec4 kInk{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kDim{0.25f, 0.28f, 0.35f, 1.0f};

struct MenuScreen {
  engine::Ref<engine::GameObject> root;  // the screen's canvas

  // An object by its path below the canvas ("LevelsPanel/3"); null when absent.
  [[nodiscard]] engine::GameObject* Object(std::string_view path) const;
  [[nodiscard]] engine::Button* ButtonAt(std::string_view path) const;
  // Clicks the button at `path` as a player would: nothing happens unless it can respond (shown,
  // interactable). False when there is no such button.
  bool Press(std::string_view path) const;
};

// A root canvas filling the screen, with a backdrop.
engine::GameObject* Screen(const std::string& name);
engine::GameObject* Panel(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                          glm::vec4 colour = kPanel);
engine::Text* Caption(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                      const std::string& text, int fontSize = 24);
// A button whose object is named `name`; `onClick` is bound with the controller as its owner, so it
// dies with the controller.
engine::Button* ActionButton(const std::string& name, const std::string& caption, engine::Transform* parent,
                             glm::vec2 from, glm::vec2 to, const engine::Object* owner, std::function<void()> onClick,
                             glm::vec4 colour = kButton);
// A bar: a dim track named `name` with a filled horizontal image "Fill" over it. Returns the fill.
engine::Image* FillBar(const std::string& name, engine::Transform* parent, glm::vec2 from, glm::vec2 to,
                       glm::vec4 colour = kAccent);

}  // namespace LumoraInteractive::Forgeline::MenuScenes

#pragma once
// Small builders for UI trees made in code (prefab builders, ad views, dialogues): every element is
// placed by a rect given as fractions of its parent, from `anchorMin` to `anchorMax`, with no offsets.

#include <string>

#include <glm/glm.hpp>

#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::ui_builder {

// An empty element spanning anchorMin..anchorMax of its parent.
GameObject* Element(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax);

// A filled rectangle.
Image* Box(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 colour);

// A label that never takes pointer input (clicks pass to what it sits on).
Text* Label(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, int fontSize,
            TextAnchor alignment, glm::vec4 colour, const std::string& text = "");

// A filled rectangle with a button and a centred caption filling it.
Button* TextButton(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec4 colour, const std::string& caption, int fontSize, glm::vec4 captionColour);

}  // namespace engine::ui_builder

/*
 * Builds placed UI objects in layers: Element makes the object and its rect, Box and Label each
 * add a graphic to one, and TextButton lays a Label over a Box.
 */
#include "engine/ui/ui_builder.h"

#include "engine/ui/rect_transform.h"

namespace engine::ui_builder {

GameObject* Element(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax) {
  GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
  // The unchecked cast relies on CreateWith having given the object a RectTransform.
  auto* rect = static_cast<RectTransform*>(go->transform());
  rect->SetAnchors(anchorMin, anchorMax);
  // Zero offsets put the edges right on the anchors: 0.25 to 0.75 across covers the middle half of
  // the parent.
  rect->SetOffsets(glm::vec2(0.0f), glm::vec2(0.0f));
  return go;
}

Image* Box(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec4 colour) {
  auto* image = Element(name, parent, anchorMin, anchorMax)->AddComponent<Image>();
  image->color = colour;
  return image;
}

Text* Label(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax, int fontSize,
            TextAnchor alignment, glm::vec4 colour, const std::string& text) {
  auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Text>();
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = colour;
  // Keeps a caption from catching the pointer in place of the button beneath it.
  label->raycastTarget = false;
  label->text = text;
  return label;
}

Button* TextButton(const std::string& name, Transform* parent, glm::vec2 anchorMin, glm::vec2 anchorMax,
                   glm::vec4 colour, const std::string& caption, int fontSize, glm::vec4 captionColour) {
  Image* background = Box(name, parent, anchorMin, anchorMax, colour);
  Label("Text", background->transform(), glm::vec2(0.0f), glm::vec2(1.0f), fontSize, TextAnchor::MiddleCenter,
        captionColour, caption);
  // The button goes on the background's object, so with targetGraphic empty its state colours fall
  // on that image.
  return background->gameObject()->AddComponent<Button>();
}

}  // namespace engine::ui_builder

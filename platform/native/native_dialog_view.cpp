/*
 * Builds the modal dialogue's objects and fits them to one request. The registered prefab supplies
 * an empty dialogue with provisional anchors; Show then writes the texts, sizes the panel by the
 * number of answers and adds the buttons. Show belongs on a fresh instance, once, because it adds
 * buttons without removing earlier ones. A press is not judged here: the button hands its request
 * id and label to detail::PressDialogButton.
 */
#include "platform/native/native_dialog_view.h"

#include <algorithm>
#include <cstddef>

#include <glm/glm.hpp>

#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"

namespace platform::native {
namespace {

using glm::vec2;
using glm::vec4;

const vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.55f};
const vec4 kPanel{0.97f, 0.97f, 0.98f, 1.0f};
const vec4 kInk{0.1f, 0.1f, 0.12f, 1.0f};
const vec4 kButton{0.2f, 0.45f, 0.85f, 1.0f};

// Heights as fractions of the screen.
constexpr float kWidth = 0.46f;
constexpr float kTitle = 0.08f;
constexpr float kMessage = 0.16f;
constexpr float kRow = 0.075f;
constexpr float kGap = 0.02f;

}  // namespace

// A missing title or message is passed over, but without a panel nothing is laid out and no button
// is added.
void NativeDialogView::Show(const DialogRecord& record) {
  requestId_ = record.id;
  if (engine::Text* title = Title.get()) title->text = record.title;
  if (engine::Text* message = Message.get()) message->text = record.message;
  engine::GameObject* panel = Panel.get();
  if (panel == nullptr) return;

  const std::size_t count = record.buttons.size();
  const bool sideBySide = count <= 2;
  const std::size_t rows = sideBySide ? 1 : count;
  // One or two answers share a row, giving 0.02 + 0.08 + 0.16 + 0.095 + 0.02 = 0.375 of the screen
  // height; six stacked answers give 0.85.
  const float height = kGap + kTitle + kMessage + static_cast<float>(rows) * (kRow + kGap) + kGap;

  // Centred, or for a share sheet next to the point it was opened from, kept on screen.
  vec2 centre(0.5f);
  if (record.kind == DialogKind::ShareSheet) {
    const vec2 screen(static_cast<float>(engine::Screen::width), static_cast<float>(engine::Screen::height));
    // The middle of the screen stands in while the screen has no size, which avoids dividing by
    // zero.
    const vec2 at = screen.x > 0 && screen.y > 0 ? record.share.anchor / screen : vec2(0.5f);
    centre.x = std::clamp(at.x, kWidth / 2, 1.0f - kWidth / 2);
    // Adding half the height rests the panel's bottom edge on the anchor, and the clamp pulls it
    // back on screen: with height 0.375, an anchor at 0.8 asks for a centre of 0.9875 and gets
    // 0.8125.
    centre.y = std::clamp(at.y + height / 2, height / 2, 1.0f - height / 2);
  }
  auto* rect = static_cast<engine::RectTransform*>(panel->transform());
  rect->SetAnchors(centre - vec2(kWidth, height) / 2.0f, centre + vec2(kWidth, height) / 2.0f);

  // Children are laid out in fractions of the panel, top down.
  auto spanY = [height](float top, float size) { return vec2(1.0f - (top + size) / height, 1.0f - top / height); };
  // Anchors count upwards from the bottom, so spanY flips its distances from the top: at height
  // 0.375 the title runs from 1 - 0.1 / 0.375 = 0.733 to 1 - 0.02 / 0.375 = 0.947.
  const vec2 titleY = spanY(kGap, kTitle);
  const vec2 messageY = spanY(kGap + kTitle, kMessage);
  if (engine::Text* title = Title.get()) {
    static_cast<engine::RectTransform*>(title->transform())->SetAnchors(vec2(0.05f, titleY.x), vec2(0.95f, titleY.y));
  }
  if (engine::Text* message = Message.get()) {
    static_cast<engine::RectTransform*>(message->transform())
        ->SetAnchors(vec2(0.05f, messageY.x), vec2(0.95f, messageY.y));
  }

  engine::Transform* buttons = panel->transform()->Find("Buttons");
  const float firstRow = kGap + kTitle + kMessage + kGap;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& label = record.buttons[i];
    vec2 from, to;
    if (sideBySide) {
      // Two answers get w = 0.45 and span 0.06 to 0.49 and 0.51 to 0.94; a lone one spans 0.06 to
      // 0.94.
      const float w = 0.9f / static_cast<float>(count);
      const vec2 y = spanY(firstRow, kRow);
      from = vec2(0.05f + w * static_cast<float>(i) + 0.01f, y.x);
      to = vec2(0.05f + w * static_cast<float>(i + 1) - 0.01f, y.y);
    } else {
      const vec2 y = spanY(firstRow + static_cast<float>(i) * (kRow + kGap), kRow);
      from = vec2(0.08f, y.x);
      to = vec2(0.92f, y.y);
    }
    engine::Button* button = engine::ui_builder::TextButton(label, buttons != nullptr ? buttons : panel->transform(),
                                                            from, to, kButton, label, 20, vec4(1.0f));
    // The listener keeps copies of id and label, because the record sits in the history vector and
    // can move when another request is added.
    const int id = requestId_;
    button->onClick.AddListener([id, label] { detail::PressDialogButton(id, label); }, this);
    // Keys and controllers answer too: the focus starts on the first answer, and Escape takes a
    // lone one.
    button->defaultFocus = i == 0;
    button->isBackButton = count == 1;
  }
}

void RegisterDialoguePrefab() {
  if (engine::Resources::HasPrefab(kDialoguePrefab)) return;
  engine::Resources::RegisterPrefab(kDialoguePrefab, [](engine::Transform* parent) {
    engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>("NativeDialogue", parent);
    root->AddComponent<engine::Canvas>()->sortingOrder = kDialogueSortingOrder;
    auto* view = root->AddComponent<NativeDialogView>();
    engine::Image* backdrop = engine::ui_builder::Box("Backdrop", root->transform(), vec2(0.0f), vec2(1.0f), kBackdrop);
    engine::Image* panel =
        engine::ui_builder::Box("Panel", backdrop->transform(), vec2(0.27f, 0.3f), vec2(0.73f, 0.7f), kPanel);
    view->Panel = panel->gameObject();
    view->Title = engine::ui_builder::Label("Title", panel->transform(), vec2(0.05f, 0.8f), vec2(0.95f, 0.95f), 26,
                                            engine::TextAnchor::MiddleCenter, kInk);
    view->Message = engine::ui_builder::Label("Message", panel->transform(), vec2(0.05f, 0.4f), vec2(0.95f, 0.78f), 18,
                                              engine::TextAnchor::MiddleCenter, kInk);
    // This element fills the whole panel, so the panel fractions worked out in Show hold unchanged
    // for the buttons placed under it.
    engine::ui_builder::Element("Buttons", panel->transform(), vec2(0.0f), vec2(1.0f));
    return root;
  });
}

}  // namespace platform::native

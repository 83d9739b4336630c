#include "mediation/privacy/consent_dialogue_prefabs.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_builder.h"
#include "mediation/privacy/consent_dialogue.h"

namespace LumoraInteractive::Coinwell {
namespace {

using glm::vec2;
using glm::vec4;

// Above every screen of the game and the ad views: nothing may cover the question.
constexpr int kDialogueSortingOrder = 32000;

const vec4 kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
const vec4 kPanel{1.0f, 1.0f, 1.0f, 1.0f};
const vec4 kInk{0.12f, 0.12f, 0.12f, 1.0f};
const vec4 kBox{0.85f, 0.85f, 0.85f, 1.0f};
const vec4 kTick{0.0f, 0.0f, 0.5f, 1.0f};
const vec4 kAccept{0.16f, 0.55f, 0.25f, 1.0f};
const vec4 kClose{0.55f, 0.55f, 0.55f, 1.0f};
const vec4 kLink{0.16f, 0.36f, 0.75f, 1.0f};

using engine::ui_builder::Box;

engine::Text* Label(const std::string& name, engine::Transform* parent, vec2 from, vec2 to, int fontSize,
                    engine::TextAnchor alignment, const std::string& text) {
  return engine::ui_builder::Label(name, parent, from, to, fontSize, alignment, kInk, text);
}

engine::Button* TextButton(const std::string& name, engine::Transform* parent, vec2 from, vec2 to, vec4 colour,
                           const std::string& caption) {
  return engine::ui_builder::TextButton(name, parent, from, to, colour, caption, 20, vec4(1.0f));
}

// A check box with its tick, on the left of a row; the row's label fills the rest.
engine::Toggle* CheckBox(const std::string& name, engine::Transform* parent, vec2 from, vec2 to, bool on) {
  engine::Image* box = Box(name, parent, from, to, kBox);
  engine::Image* tick = Box("Checkmark", box->transform(), vec2(0.2f), vec2(0.8f), kTick);
  tick->raycastTarget = false;
  auto* toggle = box->gameObject()->AddComponent<engine::Toggle>();
  toggle->graphic = tick;
  toggle->SetIsOnWithoutNotify(on);
  return toggle;
}

// A rect from `from` to `to`, as fractions of its parent.
struct Span {
  vec2 from, to;
};

// Where each part sits, as fractions of the panel (the panel itself as a fraction of the screen).
struct Layout {
  const char* rootName;
  Span panel, title, privacyBox, privacyText, privacyButton, consentBox, consentText, accept, close;
};

// Landscape: a wide panel, the two buttons side by side at the bottom.
constexpr Layout kLandscape{
    "Consent-Dialogue (Landscape)",    // root object
    {{0.18f, 0.14f}, {0.82f, 0.86f}},  // panel
    {{0.05f, 0.84f}, {0.95f, 0.96f}},  // title
    {{0.05f, 0.62f}, {0.11f, 0.74f}},  // privacy toggle
    {{0.14f, 0.60f}, {0.70f, 0.76f}},  // its label
    {{0.72f, 0.62f}, {0.95f, 0.74f}},  // privacy-page button
    {{0.05f, 0.36f}, {0.11f, 0.48f}},  // consent toggle
    {{0.14f, 0.28f}, {0.95f, 0.56f}},  // its label
    {{0.52f, 0.05f}, {0.95f, 0.20f}},  // accept
    {{0.05f, 0.05f}, {0.48f, 0.20f}},  // close
};

// Portrait: a tall panel, the privacy-page button under its row, the buttons stacked.
constexpr Layout kPortrait{
    "Consent-Dialogue (Portrait)",     // root object
    {{0.06f, 0.18f}, {0.94f, 0.82f}},  // panel
    {{0.05f, 0.88f}, {0.95f, 0.97f}},  // title
    {{0.05f, 0.73f}, {0.15f, 0.80f}},  // privacy toggle
    {{0.18f, 0.70f}, {0.95f, 0.83f}},  // its label
    {{0.18f, 0.62f}, {0.70f, 0.69f}},  // privacy-page button
    {{0.05f, 0.47f}, {0.15f, 0.54f}},  // consent toggle
    {{0.18f, 0.36f}, {0.95f, 0.58f}},  // its label
    {{0.10f, 0.16f}, {0.90f, 0.27f}},  // accept
    {{0.10f, 0.03f}, {0.90f, 0.13f}},  // close
};

engine::GameObject* BuildDialogue(const Layout& layout, engine::Transform* parent) {
  engine::GameObject* root = engine::GameObject::CreateWith<engine::RectTransform>(layout.rootName, parent);
  root->AddComponent<engine::Canvas>()->sortingOrder = kDialogueSortingOrder;
  auto* dialogue = root->AddComponent<ConsentDialogue>();

  engine::Image* backdrop = Box("Backdrop", root->transform(), vec2(0.0f), vec2(1.0f), kBackdrop);
  engine::Transform* panel =
      Box("Panel", backdrop->transform(), layout.panel.from, layout.panel.to, kPanel)->transform();
  Label("Title", panel, layout.title.from, layout.title.to, 26, engine::TextAnchor::MiddleCenter, "Your Privacy");

  engine::Toggle* privacyToggle = CheckBox("PrivacyToggle", panel, layout.privacyBox.from, layout.privacyBox.to, false);
  dialogue->PrivacyToggle = privacyToggle;
  dialogue->PrivacyText = Label("PrivacyText", panel, layout.privacyText.from, layout.privacyText.to, 18,
                                engine::TextAnchor::MiddleLeft, "");
  engine::Button* privacyButton =
      TextButton("PrivacyButton", panel, layout.privacyButton.from, layout.privacyButton.to, kLink, "Privacy Policy");
  dialogue->PrivacyButton = privacyButton;

  dialogue->ConsentToggle = CheckBox("ConsentToggle", panel, layout.consentBox.from, layout.consentBox.to, true);
  dialogue->ConsentText = Label("ConsentText", panel, layout.consentText.from, layout.consentText.to, 16,
                                engine::TextAnchor::MiddleLeft, "");

  engine::Button* accept = TextButton("AcceptButton", panel, layout.accept.from, layout.accept.to, kAccept, "Accept");
  accept->interactable = false;  // the privacy policy has not been accepted yet
  dialogue->AcceptButton = accept;
  accept->defaultFocus = true;  // keys and controllers answer it too
  engine::Button* close = TextButton("CloseButton", panel, layout.close.from, layout.close.to, kClose, "Close");
  dialogue->CloseButton = close;

  accept->onClick.AddListener(dialogue, &ConsentDialogue::AcceptConsentStatus);
  close->onClick.AddListener(dialogue, &ConsentDialogue::CloseConsentDialogue);
  privacyButton->onClick.AddListener(dialogue, &ConsentDialogue::OpenPrivacyURL);
  privacyToggle->onValueChanged.AddListener(dialogue, &ConsentDialogue::CheckConsentStatus);
  return root;
}

}  // namespace

void RegisterConsentDialogues() {
  if (!engine::Resources::HasPrefab(kConsentDialogueLandscape)) {
    engine::Resources::RegisterPrefab(kConsentDialogueLandscape,
                                      [](engine::Transform* parent) { return BuildDialogue(kLandscape, parent); });
  }
  if (!engine::Resources::HasPrefab(kConsentDialoguePortrait)) {
    engine::Resources::RegisterPrefab(kConsentDialoguePortrait,
                                      [](engine::Transform* parent) { return BuildDialogue(kPortrait, parent); });
  }
}

}  // namespace LumoraInteractive::Coinwell

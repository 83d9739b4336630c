#pragma once
// The two consent dialogue resources, one per screen orientation. Each is a canvas drawn above every
// other screen, with a dimmed backdrop that keeps touches off the game, and a panel holding:
//
//   the privacy toggle (off at first) with its label PrivacyText and the "Privacy Policy" button,
//   the consent toggle with its label ConsentText,
//   the accept button (usable once the privacy toggle is on) and the close button.
//
// The root carries ConsentDialogue with every field set, and the controls are wired to its handlers:
// accept → AcceptConsentStatus, close → CloseConsentDialogue, privacy button → OpenPrivacyURL,
// privacy toggle changed → CheckConsentStatus.
//
// RegisterConsentDialogues() registers both builders under their resource paths; it is idempotent and
// the consent step calls it before it creates the dialogue.

namespace LumoraInteractive::Coinwell {

inline constexpr const char* kConsentDialogueLandscape =
    "LumoraInteractive/Coinwell/Privacy/Templates/Consent-Dialogue (Landscape)";
inline constexpr const char* kConsentDialoguePortrait =
    "LumoraInteractive/Coinwell/Privacy/Templates/Consent-Dialogue (Portrait)";

void RegisterConsentDialogues();

}  // namespace LumoraInteractive::Coinwell

#pragma once
// ConsentDialogue: the component of the consent dialogue's on-screen object. The dialogue asks the
// player to accept the brand's privacy policy and to consent to the use of their data; its four
// controls are wired to the four handlers below by the dialogue resources (consent_dialogue_prefabs.h).
//
//   accept button      AcceptConsentStatus   stores "ConsentGiven" 1 (consent toggle on) or 0, then hides
//   close button       CloseConsentDialogue  hides without touching the stored answer
//   privacy button     OpenPrivacyURL        opens "/privacy.html" on the brand's host
//   privacy toggle     CheckConsentStatus    accept is usable exactly while the privacy toggle is on;
//                                            in the EEA close follows it too, elsewhere it stays as is
//
// Hiding goes through the owning CW_PrivacyConsent, whose first hide starts the mediator.

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace LumoraInteractive::Coinwell {

class CW_PrivacyConsent;

class ConsentDialogue : public engine::Component {
 public:
  engine::Ref<engine::Toggle> PrivacyToggle;  // accept the privacy policy
  engine::Ref<engine::Text> PrivacyText;      // its label
  engine::Ref<engine::Button> PrivacyButton;  // opens the privacy page
  engine::Ref<engine::Toggle> ConsentToggle;  // consent to the use of data
  engine::Ref<engine::Text> ConsentText;      // its label
  engine::Ref<engine::Button> AcceptButton;
  engine::Ref<engine::Button> CloseButton;
  engine::Ref<CW_PrivacyConsent> _Privacy;  // NOLINT(bugprone-reserved-identifier): the published name

  // Remembers the owner, switches the consent toggle on and writes both labels with the brand's name.
  void SetConsentComponent(CW_PrivacyConsent* privacy);

  void AcceptConsentStatus();
  void CloseConsentDialogue();
  void OpenPrivacyURL();
  void CheckConsentStatus();
};

}  // namespace LumoraInteractive::Coinwell

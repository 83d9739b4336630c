#pragma once
// What the mediator asks of its privacy-consent component: run the consent step (which ends by
// hiding the dialogue, and the first hide starts the mediator proper), and show or hide the dialogue
// again later from the main menu.

namespace LumoraInteractive::Coinwell {

class IPrivacyConsent {
 public:
  virtual ~IPrivacyConsent() = default;
  virtual void InitializePrivacy() = 0;
  virtual void ShowConsent() = 0;
  virtual void HideConsent() = 0;
};

}  // namespace LumoraInteractive::Coinwell

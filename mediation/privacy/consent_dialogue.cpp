/*
 * Fills in the consent dialogue and answers its controls. SetConsentComponent has to run before
 * the handlers are of use, because accept and close hide the dialogue only through the owner it
 * stores. The control references used here are tested for null first, so a missing control skips
 * its own step and the rest still runs.
 */
#include "mediation/privacy/consent_dialogue.h"

#include <string>

#include "engine/application.h"
#include "engine/player_prefs.h"
#include "mediation/cw_settings.h"
#include "mediation/privacy/cw_privacy_consent.h"
#include "mediation/privacy/privacy_hosts.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::EnumToString;
using ::LumoraInteractive::Shared::SharedUtils;

}  // namespace

void ConsentDialogue::SetConsentComponent(CW_PrivacyConsent* privacy) {
  _Privacy = privacy;
  if (engine::Toggle* consent = ConsentToggle.get()) consent->SetIsOn(true);
  const std::string brand = EnumToString(CWSettings::GetBrand());
  if (engine::Text* text = PrivacyText.get()) {
    text->text = "I accept <color=#000080ff>" + brand + "'s</color> Privacy Policy.";
  }
  if (engine::Text* text = ConsentText.get()) {
    text->text = "I consent to " + brand +
                 "'s use of my data to optimize the services offered to me and to show me relevant ads.";
  }
}

void ConsentDialogue::CheckConsentStatus() {
  const engine::Toggle* privacy = PrivacyToggle.get();
  // A missing privacy toggle counts as not accepted, which keeps the accept button disabled.
  const bool accepted = privacy != nullptr && privacy->isOn();
  if (engine::Button* accept = AcceptButton.get()) accept->interactable = accepted;
  const CW_PrivacyConsent* owner = _Privacy.get();
  if (owner != nullptr && owner->Region == EEARegionStatus::InEEA) {
    if (engine::Button* close = CloseButton.get()) close->interactable = accepted;
  }
}

void ConsentDialogue::AcceptConsentStatus() {
  const engine::Toggle* consent = ConsentToggle.get();
  // Overwrites an undecided 2, so the next InitializeConsent does not ask again. A missing toggle
  // stores 0, a refusal, never consent.
  engine::PlayerPrefs::SetInt(CW_PrivacyConsent::kConsentKey, consent != nullptr && consent->isOn() ? 1 : 0);
  if (CW_PrivacyConsent* owner = _Privacy.get()) owner->HideConsent();
}

void ConsentDialogue::CloseConsentDialogue() {
  // In the EEA an undecided 2 survives this, so the next InitializeConsent shows the dialogue
  // again.
  if (CW_PrivacyConsent* owner = _Privacy.get()) owner->HideConsent();
}

void ConsentDialogue::OpenPrivacyURL() {
  const auto brand = CWSettings::GetBrand();
  const std::optional<std::string> url = PrivacyPageURL(brand);
  if (!url) {
    SharedUtils::ShowWarning_CW("Privacy page of " + EnumToString(brand) + " is not configured !");
    return;
  }
  engine::Application::OpenURL(*url);
}

}  // namespace LumoraInteractive::Coinwell

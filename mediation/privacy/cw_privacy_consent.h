#pragma once
// CW_PrivacyConsent: the privacy step that runs before any ad network starts. A component the mediator
// adds to its own object.
//
//   InitializePrivacy()   "ConsentGiven" = 2 when it was never written, then the region lookup
//   lookup finished       region InEEA / NotInEEA / Unknown (error, garbage, time-out), one log line:
//                         "Region Status : InEEA" or
//                         "Region Status : Validate EEA region status via Google service error: <text>"
//   InitializeConsent()   the dialogue is created under this object; outside the EEA (and whenever the
//                         lookup failed) "ConsentGiven" becomes 1 unless it holds a refusal (0), which
//                         only the person changes, through the dialogue; a stored 2 shows the dialogue,
//                         anything else hides it at once
//   first hide            starts the mediator (InitializeCW), once per run; the answer is stored before
//                         the hide, so the networks start with it
//
// While the dialogue is shown the game runs at time scale 0.001 (not 0: the frame loop, the UI and the
// unscaled ad loads go on). Hiding a dialogue that ShowConsent slowed the game for restores 1; hiding
// one that was never shown (the hide at once after the lookup) leaves the time scale alone, so a lookup
// that finishes while the game is paused does not resume it.
//
// ShowConsent before the lookup has created the dialogue (the main menu can be reached first) does
// nothing and logs one line per call; HideConsent then only starts the mediator if it has not started.
//
// The lookup's address and time-out come from RegionLookupSettings.

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "mediation/privacy/consent_dialogue.h"
#include "mediation/privacy/eea_region_status.h"
#include "mediation/privacy_contract.h"

namespace LumoraInteractive::Coinwell {

class CW_PrivacyConsent : public engine::Component, public IPrivacyConsent {
 public:
  static constexpr const char* kConsentKey = "ConsentGiven";  // 2 undecided, 1 consent, 0 refused
  static constexpr float kDialogueTimeScale = 0.001f;

  engine::Ref<::LumoraInteractive::Coinwell::ConsentDialogue> _consent;  // the dialogue's component
  engine::Ref<engine::GameObject> ConsentDialogue;                       // the dialogue's object, once created
  EEARegionStatus Region = EEARegionStatus::Unknown;

  void InitializePrivacy() override;
  engine::Routine DetectRegionViaGoogleService();
  void InitializeConsent();
  // True in the EEA. Outside it, and for an unknown region, stores "ConsentGiven" = 1 and is false.
  bool isConsentRequired();
  void ShowConsent() override;
  void HideConsent() override;

 private:
  void StartMediatorOnce();

  bool slowedTime_ = false;  // ShowConsent set the dialogue's time scale and no hide has undone it
};

}  // namespace LumoraInteractive::Coinwell

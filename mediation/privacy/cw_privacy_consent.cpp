#include "mediation/privacy/cw_privacy_consent.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/player_prefs.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/web/web_request.h"
#include "mediation/coinwell.h"
#include "mediation/privacy/consent_dialogue_prefabs.h"
#include "mediation/privacy/google_service_response.h"
#include "mediation/privacy/region_lookup_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::Orientation;
using ::LumoraInteractive::Shared::SharedUtils;

constexpr int kUndecided = 2;
constexpr int kConsent = 1;
constexpr int kRefused = 0;

void LogLookupError(const std::string& error) {
  SharedUtils::ShowMessage_CW("Region Status : Validate EEA region status via Google service error: " + error);
}

}  // namespace

void CW_PrivacyConsent::InitializePrivacy() {
  if (!engine::PlayerPrefs::HasKey(kConsentKey)) engine::PlayerPrefs::SetInt(kConsentKey, kUndecided);
  StartCoroutine(DetectRegionViaGoogleService());
}

engine::Routine CW_PrivacyConsent::DetectRegionViaGoogleService() {
  std::unique_ptr<engine::WebRequest> request = engine::WebRequest::Get(RegionLookupSettings::Url());
  // The request's own time-out is the lookup's: running out of time fails it like a lost connection.
  request->timeoutSeconds = RegionLookupSettings::TimeoutSeconds();
  co_await request->SendAndWait();

  if (request->isNetworkError() || request->isHttpError()) {
    LogLookupError(request->error());
    Region = EEARegionStatus::Unknown;
  } else {
    const RegionReply reply = ReadRegionReply(request->text());
    Region = reply.region;
    if (reply.error) {
      LogLookupError(*reply.error);
    } else {
      SharedUtils::ShowMessage_CW("Region Status : " + ToString(Region));
    }
  }
  InitializeConsent();
}

void CW_PrivacyConsent::InitializeConsent() {
  RegisterConsentDialogues();
  // A repeated consent step replaces its dialogue instead of stacking a second one.
  if (engine::GameObject* previous = ConsentDialogue.get()) engine::Destroy(previous);
  ConsentDialogue.reset();
  _consent.reset();

  const char* resource =
      SharedUtils::GameOrientation() == Orientation::Portrait ? kConsentDialoguePortrait : kConsentDialogueLandscape;
  engine::GameObject* dialogue = engine::Resources::Instantiate(resource, transform());
  auto* component =
      dialogue != nullptr ? dialogue->GetComponent<::LumoraInteractive::Coinwell::ConsentDialogue>() : nullptr;
  if (component == nullptr) {
    // Without a dialogue there is nothing to ask: go on as for a hidden one, so ads still start.
    SharedUtils::ShowError_CW("Consent Dialogue could not be created !");
    if (dialogue != nullptr) engine::Destroy(dialogue);
    isConsentRequired();
    HideConsent();
    return;
  }
  ConsentDialogue = dialogue;
  _consent = component;
  component->SetConsentComponent(this);

  isConsentRequired();

  if (engine::PlayerPrefs::GetInt(kConsentKey, 0) == kUndecided) {
    ShowConsent();
  } else {
    HideConsent();
  }
}

bool CW_PrivacyConsent::isConsentRequired() {
  if (Region == EEARegionStatus::InEEA) return true;
  // Outside the EEA (or when the lookup failed) an open question is settled as consent, but a refusal
  // is the person's own answer: no region and no failed lookup may turn it into consent. Only the
  // dialogue, reopened from the main menu, changes it.
  if (engine::PlayerPrefs::GetInt(kConsentKey, kUndecided) != kRefused) {
    engine::PlayerPrefs::SetInt(kConsentKey, kConsent);
  }
  return false;
}

void CW_PrivacyConsent::ShowConsent() {
  engine::GameObject* dialogue = ConsentDialogue.get();
  if (dialogue == nullptr) {
    SharedUtils::ShowWarning_CW("Consent Dialogue Not Ready Yet !");
    return;
  }
  dialogue->SetActive(true);
  engine::Time::timeScale = kDialogueTimeScale;
  slowedTime_ = true;
}

void CW_PrivacyConsent::HideConsent() {
  if (engine::GameObject* dialogue = ConsentDialogue.get()) dialogue->SetActive(false);
  if (slowedTime_) {
    engine::Time::timeScale = 1.0f;
    slowedTime_ = false;
  }
  StartMediatorOnce();
}

void CW_PrivacyConsent::StartMediatorOnce() {
  Coinwell* mediator = Coinwell::Instance();
  if (mediator != nullptr && !mediator->IsInitialized) mediator->InitializeCW();
}

}  // namespace LumoraInteractive::Coinwell

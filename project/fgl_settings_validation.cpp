// The settings editor's field checks. They only report; the editor shows the message beside the field.

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "engine/application.h"
#include "project/fgl_settings.h"

namespace {

// The length rule is about characters; a UTF-8 continuation byte does not start one.
std::size_t CharacterCount(const std::string& text) {
  // The top two bits of a continuation byte are 10, so masking with 0xC0 gives 0x80 for those
  // bytes alone. "é" is stored as C3 A9: C3 masks to C0 and is counted, A9 masks to 80 and is
  // skipped, which makes one character.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

// The message is written only on failure; on success errorMessage keeps whatever the caller had in
// it.
bool FGLSettings::ValidateSignature(const std::string& signature, std::string& errorMessage) const {
  if (signature.empty()) {
    errorMessage = "Please provide your user signature !";
    return false;
  }
  const std::size_t length = CharacterCount(signature);
  // Both bounds are exclusive: 35 to 55 characters pass, while 34 and 56 fail.
  if (length <= 34 || length >= 56) {
    errorMessage = "Please provide a valid user signature !";
    return false;
  }
  return true;
}

// Passes when the lower-cased brand name occurs anywhere in the application identifier. The
// identifier itself is not lowered, so for Emberline "com.emberline.game" passes and
// "com.Emberline.game" does not.
bool FGLSettings::IsBundleIDValid() const {
  const Brands brand = Instance().Brand;
  // ToString() turns an undefined value into its number, so without this test a brand of 7 would
  // pass for an identifier that merely contains "7".
  if (!LumoraInteractive::Shared::EnumIsDefined(brand)) return false;
  const std::string& identifier = engine::Application::identifier;
  if (identifier.empty()) return false;
  std::string needle = ToString(brand);
  std::transform(needle.begin(), needle.end(), needle.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return identifier.find(needle) != std::string::npos;
}

// The brand that counts is the one IsBundleIDValid() reads from Instance(), not the argument.
bool FGLSettings::ValidateBundleIdentifier(const std::string& /*brand*/, std::string& errorMessage) const {
  if (IsBundleIDValid()) return true;
  errorMessage = "Please enter a valid bundle identifier in PlayerSettings !";
  return false;
}

// Unlike the other checks here, this one clears the message on success.
bool FGLSettings::ValidateAppleID(const std::string& ID, std::string& msg) const {
  if (ID.empty()) {
    msg = "Please enter the Apple ID as the iOS store identifier in the native plugins' application settings !";
    return false;
  }
  msg.clear();
  return true;
}

bool FGLSettings::VerifyIcon(const std::vector<std::string>& icon, std::string& msg) const {
  if (icon.empty()) {
    msg = "Please copy this game's Icon in Assets/_Meta/Icon";
    return false;
  }
  // Together with the empty test above, this leaves exactly one entry as the passing case.
  if (icon.size() >= 2) {
    msg = "Only one game Icon may be present in Assets/_Meta/Icon !";
    return false;
  }
  return true;
}

bool FGLSettings::VerifyStatements(const std::string& statement, std::string& msg) const {
  if (statement.empty()) {
    msg = "Promo text statement cannot be empty !";
    return false;
  }
  return true;
}

bool FGLSettings::VerifyInterstitialAds(const std::vector<std::string>& Icon, std::string& msg) const {
  if (Icon.empty()) {
    msg = "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial";
    return false;
  }
  return true;
}

bool FGLSettings::VerifyVideoAds(const std::vector<std::string>& Video, std::string& msg) const {
  if (Video.empty()) {
    msg = "Please copy this game's Video Ads in Assets/_Meta/Video";
    return false;
  }
  return true;
}

// A zero does not end the check, so a duplicate found later replaces its message: {0, 5, 5}
// reports 5 as repeated, while {0, 5} reports the forbidden 0.
bool FGLSettings::VerifyCrossPromos(const std::vector<std::int32_t>& ProjectIDs, std::string& errorMessage) const {
  bool result = true;
  if (std::find(ProjectIDs.begin(), ProjectIDs.end(), 0) != ProjectIDs.end()) {
    errorMessage = "CrossPromo ID: 0 is forbidden !";
    result = false;
  }
  // Groups in order of first occurrence: the first id seen twice is the one reported.
  std::map<std::int32_t, int> counts;
  for (const std::int32_t id : ProjectIDs) ++counts[id];
  // The walk goes over the list because the map is sorted by id: for {9, 3, 3, 9} the list reports
  // 9, where the map would report 3.
  for (const std::int32_t id : ProjectIDs) {
    if (counts[id] > 1) {
      errorMessage = "CrossPromo ID: \"" + std::to_string(id) + "\" is defined multiple times !";
      return false;
    }
  }
  return result;
}

// The authoring tool's side of CWSettings: validations, id set-up and build switches. The game never
// calls these; nothing here logs (the messages go back through the out-parameter or `error`).

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/application.h"
#include "mediation/cw_settings.h"
#include "project/shared_utils.h"

namespace LumoraInteractive::Coinwell {
namespace {

using ::LumoraInteractive::Shared::SharedUtils;
using ::LumoraInteractive::Shared::ToString;

// The signature is counted in characters, not bytes.
std::size_t CharacterCount(std::string_view text) {
  // Counts every byte except UTF-8 continuation bytes, whose top two bits are 10. For the two
  // bytes 0xC3 0xA9 of one accented letter, 0xC3 & 0xC0 is 0xC0 and counts, while 0xA9 & 0xC0 is
  // 0x80 and does not, giving 1.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool SignatureLengthOk(const std::string& signature) {
  const std::size_t length = CharacterCount(signature);
  // The lower bound is inclusive and the upper one exclusive: 35 and 55 characters pass, 34 and 56
  // fail.
  return length >= 35 && length < 56;
}

std::string Quoted(PlacementNames placement) { return "\"" + ToString(placement) + "\""; }

// Two passes over the list: duplicate placements are looked for first, records without networks
// second, so a duplicate is reported even when an earlier record has no networks. Only the first
// problem is written; on success errorMessage keeps its old content. An empty list is valid.
template <class Sequence>
bool ValidateSequences(const std::vector<Sequence>& list, std::string& errorMessage) {
  // Groups in order of first appearance: the first placement that has a twin is the one named.
  for (std::size_t i = 0; i < list.size(); ++i) {
    const PlacementNames placement = list[i].PlacementName;
    // For i = 0 the searched range is empty and none_of is true, so the first record starts a
    // group. A later record with the same placement is skipped, since its group has been counted
    // already.
    const bool firstOfGroup = std::none_of(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(i),
                                           [&](const Sequence& s) { return s.PlacementName == placement; });
    if (!firstOfGroup) continue;
    // The count runs over the whole list, not just the part after i. For placements A, B, B, A the
    // check at i = 0 counts two A records and names A, although the B pair is complete sooner.
    const auto count =
        std::count_if(list.begin(), list.end(), [&](const Sequence& s) { return s.PlacementName == placement; });
    if (count >= 2) {
      errorMessage = "Placement " + Quoted(placement) + " is defined multiple times !";
      return false;
    }
  }
  for (const Sequence& sequence : list) {
    // The list is optional, so its presence is tested before it is dereferenced. Only a list that
    // is present and empty is reported here.
    if (sequence.NetworkList && sequence.NetworkList->empty()) {
      errorMessage = "No networks defined for Placement " + Quoted(sequence.PlacementName) + " !";
      return false;
    }
  }
  return true;
}

std::string LowerCase(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

bool CWSettings::ValidateSignature(const std::string& /*signature*/, std::string& errorMessage) const {
  // An absent signature and one of the wrong length get different messages. A signature that is
  // present but empty has length 0 and gets the second one.
  if (!UserSignature) {
    errorMessage = "Please provide your user signature !";
    return false;
  }
  if (!SignatureLengthOk(*UserSignature)) {
    errorMessage = "Please provide a valid user signature !";
    return false;
  }
  return true;
}

bool CWSettings::ValidateBrand(Brands /*brand*/, std::string& errorMessage) const {
  // An enum value outside the defined brands stops here, before it is turned into text, and leaves
  // errorMessage untouched.
  if (!Shared::EnumIsDefined(Brand)) return false;
  const std::string& identifier = engine::Application::identifier;
  // The brand name is searched as a substring anywhere in the application identifier. Only the
  // brand side is lowercased, so an identifier that spells the brand with capitals does not match.
  // An empty identifier fails with the message below.
  if (!identifier.empty() && identifier.find(LowerCase(ToString(Brand))) != std::string::npos) return true;
  errorMessage = "Please choose corret Brand for this project !";
  return false;
}

bool CWSettings::ValidateBannerSequence(const std::vector<BannerAdSequence>& /*sequence*/,
                                        std::string& errorMessage) const {
  return ValidateSequences(BannerAdSequences, errorMessage);
}
bool CWSettings::ValidateInterstitialSequence(const std::vector<InterstitialAdSequence>& /*sequence*/,
                                              std::string& errorMessage) const {
  return ValidateSequences(InterstitialAdSequences, errorMessage);
}
bool CWSettings::ValidateRewardedVideoSequence(const std::vector<RewardedAdSequence>& /*sequence*/,
                                               std::string& errorMessage) const {
  return ValidateSequences(RewardedAdSequences, errorMessage);
}
bool CWSettings::ValidateNativeAdSequence(const std::vector<NativeAdSequence>& /*sequence*/,
                                          std::string& errorMessage) const {
  return ValidateSequences(NativeAdSequences, errorMessage);
}

bool CWSettings::CanGetIDs() {
  if (!UserSignature || UserSignature->empty() || !SignatureLengthOk(*UserSignature)) return false;
  // Passing `error` as the out-parameter is what makes the brand message visible to the tool after
  // a false result.
  return ValidateBrand(Brand, error);
}

// The steps stop at the first failure, so a later check cannot overwrite the message of an earlier
// one. The sequence checks come last and run only once the project, signature and brand have
// passed.
bool CWSettings::CanSyncNetworkData() {
  if (SharedUtils::GetProjectId() == -1) return false;
  if (GetProjectSyncedStatus() == -1) return false;
  if (!CanGetIDs()) return false;
  if (!ValidateBannerSequence(BannerAdSequences, error)) return false;
  return ValidateInterstitialSequence(InterstitialAdSequences, error);
}

int CWSettings::GetProjectSyncedStatus() {
  const auto meta = SharedUtils::GetMeta();
  if (!meta) return -1;
  // The function is static, so the platform comes from the shared instance even when it is called
  // through another record. It is turned into text because the meta entries are compared as
  // strings.
  const std::string platform = ToString(Instance().Platform);
  for (std::size_t i = 0; i < meta->CheckList.size(); ++i) {
    const auto& entry = meta->CheckList[i];
    // The first matching entry wins. Index 0 is a valid result, so callers must compare with -1
    // and not test the value as a boolean.
    if (entry.SyncType == "Project" && entry.Platform == platform) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// The per-network records of one store, in the tool's order, from one raw store record.
struct StoreRecords {
  // The members are references into one CWSettings, so writing through them changes that record,
  // and a StoreRecords must not outlive it.
  std::optional<AdMobIDs>& adMob;
  std::optional<AdColonyIDs>& adColony;
  std::optional<AppLovinIDs>& appLovin;
  std::optional<FacebookIDs>& facebook;
  std::optional<InMobiIDs>& inMobi;
  std::optional<IronSourceIDs>& ironSource;
  std::optional<LeadboltIDs>& leadbolt;
  std::optional<ZentroAdsIDs>& zentroAds;
  std::optional<VungleIDs>& vungle;
  std::optional<GameAnalyticsIDs>& gameAnalytics;

  void Fill(const std::optional<AdIds>& raw) {
    if (!raw) {
      // Without a raw record the store's ids are removed, not left as they were, so no ids from an
      // earlier set-up remain.
      Clear();
      return;
    }
    const AdIds& r = *raw;
    // The constructors take plain strings by position, so the order here must follow each
    // constructor in network_ids.h; a swapped pair would compile. A raw record whose strings are
    // all empty still yields ten present records holding empty strings, not absent ones.
    adMob = AdMobIDs(r.admobAppId, r.admobBanner, r.admobInterstitial, r.admobRewardedVideo, r.admobNativeExpress);
    adColony = AdColonyIDs(r.adColonyAppId, r.adColonyInterstitalZoneIDZoneId, r.adColonyRewardedZoneIDZoneId);
    appLovin = AppLovinIDs(r.applovinSDKKey);
    facebook = FacebookIDs(r.facebookBanner, r.facebookInterstitial, r.facebookRewardedVideo, r.facebookNativeAd);
    inMobi = InMobiIDs(r.inMobiAccId, r.inMobiBannerId, r.inMobiInterstitialId, r.inMobiRewardedVideoId);
    ironSource = IronSourceIDs(r.ironSourceAppKey);
    leadbolt = LeadboltIDs(r.leadboltAPIKey);
    zentroAds = ZentroAdsIDs(r.zentroAdsAppId);
    vungle = VungleIDs(r.vungleAppId, r.vungleInterstitialPlacementID, r.vungleRewardedVideoPlacementID);
    gameAnalytics = GameAnalyticsIDs(r.gaGameKey, r.gaSecretKey);
  }
  void Clear() {
    adMob.reset();
    adColony.reset();
    appLovin.reset();
    facebook.reset();
    inMobi.reset();
    ironSource.reset();
    leadbolt.reset();
    zentroAds.reset();
    vungle.reset();
    gameAnalytics.reset();
  }
};

// The braces fill the references in declaration order. Each network has its own type, so a wrong
// network fails to compile, but a field of the wrong store would not be noticed.
StoreRecords GoogleRecords(CWSettings& s) {
  return {s.AdMob_Google,      s.AdColony_Google, s.AppLovin_Google,  s.FacebookAds_Google, s.InMobi_Google,
          s.IronSource_Google, s.Leadbolt_Google, s.ZentroAds_Google, s.Vungle_Google,      s.GameAnalytics_Google};
}
StoreRecords AmazonRecords(CWSettings& s) {
  return {s.AdMob_Amazon,      s.AdColony_Amazon, s.AppLovin_Amazon,  s.FacebookAds_Amazon, s.InMobi_Amazon,
          s.IronSource_Amazon, s.Leadbolt_Amazon, s.ZentroAds_Amazon, s.Vungle_Amazon,      s.GameAnalytics_Amazon};
}
StoreRecords AppleRecords(CWSettings& s) {
  return {s.AdMob_Apple,      s.AdColony_Apple, s.AppLovin_Apple,  s.FacebookAds_Apple, s.InMobi_Apple,
          s.IronSource_Apple, s.Leadbolt_Apple, s.ZentroAds_Apple, s.Vungle_Apple,      s.GameAnalytics_Apple};
}

}  // namespace

void CWSettings::SetupAdNetworkIDs() {
  const CWSettings& shared = Instance();
  // Copies first: `this` may be the shared instance itself.
  const std::optional<AdIds> google = shared.Google_IDs, amazon = shared.Amazon_IDs, apple = shared.Apple_IDs;
  // The raw ids come from the shared instance, but the results go into this record. The Fetch
  // functions read the shared instance, so they see the new ids only when this is called on it.
  GoogleRecords(*this).Fill(google);
  AmazonRecords(*this).Fill(amazon);
  AppleRecords(*this).Fill(apple);
}

// With the raw records gone as well, a following SetupAdNetworkIDs clears the per-network records
// again until new raw records are stored in the shared instance.
void CWSettings::ResetAdNetworkIDs() {
  CWSettings& shared = Instance();
  shared.Google_IDs.reset();
  shared.Amazon_IDs.reset();
  shared.Apple_IDs.reset();
  GoogleRecords(*this).Clear();
  AmazonRecords(*this).Clear();
  AppleRecords(*this).Clear();
}

void CWSettings::SetScriptDefineSymbols(const std::string& Symbol, bool isActive) {
  // Inserting a symbol that is present or erasing one that is absent changes nothing, so repeated
  // calls are harmless.
  if (isActive) {
    DefineSymbols.insert(Symbol);
  } else {
    DefineSymbols.erase(Symbol);
  }
}

// Brings the network and analytics symbols in line with this record's flags, removing those whose
// flag is off. Each text must equal the one its Toggle function uses, or one path would add a
// symbol that the other cannot remove.
void CWSettings::SetupSymbols() {
  SetScriptDefineSymbols("ZENTROANALYTICS", ZentroAnalytics);
  SetScriptDefineSymbols("GAMEANALYTICS", GameAnalytics);
  SetScriptDefineSymbols("ADMOB", AdMob);
  SetScriptDefineSymbols("ADCOLONY", AdColony);
  SetScriptDefineSymbols("APPLOVIN", AppLovin);
  SetScriptDefineSymbols("FACEBOOKADS", FacebookAds);
  SetScriptDefineSymbols("INMOBI", InMobi);
  SetScriptDefineSymbols("IRONSOURCE", IronSource);
  SetScriptDefineSymbols("LEADBOLT", Leadbolt);
  SetScriptDefineSymbols("LUMORAADS", LumoraAds);
  SetScriptDefineSymbols("ZENTROADS", ZentroAds);
  SetScriptDefineSymbols("VUNGLE", Vungle);
}

void CWSettings::TogglePluginState() {
  SetScriptDefineSymbols("COINWELL", EnablePlugin);
  if (!EnablePlugin) SetupSymbols();
}

namespace {
// Changes a flag and its symbol together on the shared instance, so the two cannot drift apart.
// The pointer to member lets one helper serve every bool switch.
void ToggleSwitch(bool CWSettings::*field, const char* symbol, bool state) {
  CWSettings& shared = CWSettings::Instance();
  shared.*field = state;
  shared.SetScriptDefineSymbols(symbol, state);
}
}  // namespace

void CWSettings::ToggleCompletePlugin(bool state) {
  CWSettings& shared = Instance();
  // The flag is stored first because TogglePluginState reads EnablePlugin instead of taking the
  // state as an argument.
  shared.EnablePlugin = state;
  shared.TogglePluginState();
}
// This switch and those below only pair a flag with its symbol; the pairing must stay the same as
// in SetupSymbols.
void CWSettings::ToggleZentroAnalytics(bool state) {
  ToggleSwitch(&CWSettings::ZentroAnalytics, "ZENTROANALYTICS", state);
}
void CWSettings::ToggleGameAnalytics(bool state) { ToggleSwitch(&CWSettings::GameAnalytics, "GAMEANALYTICS", state); }
void CWSettings::ToggleAdMob(bool state) { ToggleSwitch(&CWSettings::AdMob, "ADMOB", state); }
void CWSettings::ToggleAdColony(bool state) { ToggleSwitch(&CWSettings::AdColony, "ADCOLONY", state); }
void CWSettings::ToggleAppLovin(bool state) { ToggleSwitch(&CWSettings::AppLovin, "APPLOVIN", state); }
void CWSettings::ToggleFacebookAds(bool state) { ToggleSwitch(&CWSettings::FacebookAds, "FACEBOOKADS", state); }
void CWSettings::ToggleInMobi(bool state) { ToggleSwitch(&CWSettings::InMobi, "INMOBI", state); }
void CWSettings::ToggleIronSource(bool state) { ToggleSwitch(&CWSettings::IronSource, "IRONSOURCE", state); }
void CWSettings::ToggleLeadbolt(bool state) { ToggleSwitch(&CWSettings::Leadbolt, "LEADBOLT", state); }
void CWSettings::ToggleLumoraAds(bool state) { ToggleSwitch(&CWSettings::LumoraAds, "LUMORAADS", state); }
void CWSettings::ToggleZentroAds(bool state) { ToggleSwitch(&CWSettings::ZentroAds, "ZENTROADS", state); }
void CWSettings::ToggleVungle(bool state) { ToggleSwitch(&CWSettings::Vungle, "VUNGLE", state); }

}  // namespace LumoraInteractive::Coinwell

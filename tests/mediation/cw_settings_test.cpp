// The mediation settings: loading the shipped resource (and falling back to defaults), store
// selection, sequence lookup and replacement, and the authoring tool's validations.

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/application.h"
#include "engine/reset_registry.h"
#include "engine/resources.h"
#include "project/project_meta.h"
#include "tests/mediation/mediation_fixture.h"

namespace mediation_test {
namespace {

using P = PlacementNames;
using LumoraInteractive::Shared::Brands;
using LumoraInteractive::Shared::Platforms;

// ---- loading --------------------------------------------------------------------------------------

template <class Sequence>
void ExpectUniqueAndFilled(const std::vector<Sequence>& list, std::set<IterationTypes>& iterations) {
  // Lookup by placement stops at the first match, so a second record for the same placement would
  // have no effect. insert().second is false for such a repeat, and the failure message names the
  // placement.
  std::set<P> seen;
  for (const Sequence& s : list) {
    EXPECT_TRUE(seen.insert(s.PlacementName).second) << ToString(s.PlacementName);
    EXPECT_FALSE(s.Networks().empty()) << ToString(s.PlacementName);
    // The set is shared by the calls for all four lists, so the caller can check which iteration
    // types the shipped settings use between them.
    iterations.insert(s.IterationType);
  }
}

TEST(CWSettingsShipped, TheGamesSettingsLoadWithSequencesForItsScreensAndNoCredential) {
  // This is a plain TEST without a fixture, so it resets the process state itself: here so that
  // Instance() loads the shipped resource, and again at the end so that these settings do not
  // reach the next test.
  testing_support::ResetProcessState();
  const CWSettings& s = CWSettings::Instance();

  EXPECT_FALSE(s.UserSignature.has_value());  // an author's credential is never shipped
  std::set<IterationTypes> iterations;
  ExpectUniqueAndFilled(s.BannerAdSequences, iterations);
  ExpectUniqueAndFilled(s.InterstitialAdSequences, iterations);
  ExpectUniqueAndFilled(s.RewardedAdSequences, iterations);
  ExpectUniqueAndFilled(s.NativeAdSequences, iterations);
  // Both iteration types must occur somewhere in the four lists together; a single list may use
  // just one of them.
  EXPECT_EQ(iterations, (std::set<IterationTypes>{IterationTypes::Sequential, IterationTypes::RoundRobin}));
  for (P screen :
       {P::MainMenu, P::LevelSelection, P::PlayerSelection, P::PauseScreen, P::LevelComplete, P::LevelFailed}) {
    // A screen without a sequence would log an error and show nothing when its interstitial is
    // asked for. LoadingScreen is checked for a native ad instead.
    EXPECT_NE(CWSettings::GetInterstitialAdSequenceByPlacement(screen), nullptr) << ToString(screen);
  }
  EXPECT_NE(CWSettings::GetNativeAdSequenceByPlacement(P::LoadingScreen), nullptr);
  // The mediator never asks AppLovin for a banner (see the AppLovin adapter), so naming it would only
  // add a failed attempt to every banner walk.
  for (const BannerAdSequence& sequence : s.BannerAdSequences) {
    EXPECT_EQ(std::count(sequence.Networks().begin(), sequence.Networks().end(),
                         BannerAdSequence::AdvertType::APPLOVINBANNER),
              0)
        << ToString(sequence.PlacementName);
  }
  EXPECT_TRUE(s.FacebookAds_Google && s.FacebookAds_Amazon && s.FacebookAds_Apple);
  EXPECT_FALSE(s.FacebookAds_Google->NativeAdID.empty());
  testing_support::ResetProcessState();
}

// One state of the settings file on disk. A missing file is a normal case and stays silent, while
// a file that is there but cannot be used gives one warning.
struct BadResource {
  const char* name;
  const char* text;  // null: no file at all
  bool warns;
};
void PrintTo(const BadResource& c, std::ostream* os) { *os << c.name; }

class CWSettingsFallbackTest : public testing_support::EngineTest, public testing::WithParamInterface<BadResource> {};

TEST_P(CWSettingsFallbackTest, AMissingOrUnusableResourceGivesTheDefaultsWithoutQuotingTheFile) {
  const BadResource& c = GetParam();
  const std::filesystem::path root = std::filesystem::path(dataDir()) / "resources";
  // The folder is made for the missing-file case too, so that case differs from the others by the
  // file alone.
  std::filesystem::create_directories(root / "LumoraInteractive/Coinwell");
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // settings are loaded.
  if (c.text != nullptr) std::ofstream(root / "LumoraInteractive/Coinwell/CWSettings.json") << c.text;
  // The root must point at the test's folder before Instance() is called below, or the load would
  // look for the resource elsewhere.
  engine::Resources::SetRoot(root.string());

  const CWSettings& s = CWSettings::Instance();

  EXPECT_TRUE(s.BannerAdSequences.empty() && s.InterstitialAdSequences.empty() && s.RewardedAdSequences.empty() &&
              s.NativeAdSequences.empty());
  // In the WrongType case the signature itself is well formed and only the banner list is wrong.
  // It must still be absent, because a file that fails to load is dropped whole and not kept in
  // part.
  EXPECT_FALSE(s.UserSignature.has_value());
  EXPECT_FALSE(s.FacebookAds_Google.has_value());
  EXPECT_EQ(engine::Log::CountContaining("CWSettings:"), c.warns ? 1u : 0u);
  // Two of the texts carry this signature. A parser's error message may quote its input, so the
  // warning must not pass such text on to the log.
  EXPECT_FALSE(LogHas("sig-do-not-print"));
}

// NotJson breaks off in the middle of the object, WrongType is valid JSON with a number where a
// list belongs, and NotAnObject is valid JSON of the wrong outer kind.
INSTANTIATE_TEST_SUITE_P(
    Resources, CWSettingsFallbackTest,
    testing::Values(BadResource{"Missing", nullptr, false},
                    BadResource{"NotJson", R"({"UserSignature": "sig-do-not-print", "Brand": )", true},
                    BadResource{"WrongType", R"({"UserSignature": "sig-do-not-print", "BannerAdSequences": 5})", true},
                    BadResource{"NotAnObject", "[1, 2, 3]", true}),
    [](const testing::TestParamInfo<BadResource>& info) { return std::string(info.param.name); });

// ---- run-time reads -------------------------------------------------------------------------------

class CWSettingsTest : public MediationTest {};

TEST_F(CWSettingsTest, StoreSelectionFollowsTheSharedPlatformNotTheSettingsOwn) {
  // The settings' own platform stays at Google for the whole test, so the Amazon and Apple results
  // can come only from SharedUtils::Platform.
  Settings().Platform = Platforms::Google;
  Settings().FacebookAds_Google = FacebookIDs("g", "", "", "");
  Settings().FacebookAds_Amazon = FacebookIDs("amazon", "", "", "");
  Settings().FacebookAds_Apple = FacebookIDs("apple", "", "", "");
  // Vungle has ids for Apple alone. On Google and Amazon the fetch must come back empty and not
  // borrow another store's record.
  Settings().Vungle_Apple = VungleIDs("vungle-apple", "", "");
  const struct {
    Platforms platform;
    const char* facebook;
    bool vungle;
  } cases[] = {
      {Platforms::Google, "g", false}, {Platforms::Amazon, "amazon", false}, {Platforms::Apple, "apple", true}};
  for (const auto& c : cases) {
    SharedUtils::Platform = c.platform;
    // FetchFacebookIDs() is dereferenced on the next line, so the test has to stop here if it is
    // empty.
    ASSERT_TRUE(CWSettings::FetchFacebookIDs().has_value());
    EXPECT_EQ(CWSettings::FetchFacebookIDs()->BannerID, c.facebook);
    EXPECT_EQ(CWSettings::FetchVungleIDs().has_value(), c.vungle);
  }
  // A platform value outside the three stores gives no ids, with no default store to fall back on.
  SharedUtils::Platform = static_cast<Platforms>(9);
  EXPECT_FALSE(CWSettings::FetchFacebookIDs().has_value());
}

TEST_F(CWSettingsTest, LookupReturnsTheFirstRecordAndAnOverrideReplacesTheWholeList) {
  Settings().BannerAdSequences = {
      {IterationTypes::Sequential, P::MainMenu, std::vector<Banner>{Banner::FACEBOOKBANNER}},
      {IterationTypes::RoundRobin, P::MainMenu, std::vector<Banner>{Banner::INMOBIBANNER}}};
  // Comparing addresses shows two things: the first of two MainMenu records wins, and the result
  // points into the live list. A pointer kept across an override must therefore not be relied on.
  EXPECT_EQ(CWSettings::GetBannerAdSequenceByPlacement(P::MainMenu), &Settings().BannerAdSequences[0]);
  EXPECT_EQ(CWSettings::GetBannerAdSequenceByPlacement(P::PauseScreen), nullptr);

  Settings().InterstitialAdSequences = {{IterationTypes::Sequential, P::LevelComplete}};
  // The new list does not mention LevelComplete, and its lookup must fail afterwards: an override
  // replaces the old list and does not merge with it.
  CWSettings::OverrideInterstitialAdSequences({{IterationTypes::RoundRobin, P::MainMenu}});
  EXPECT_EQ(CWSettings::GetInterstitialAdSequenceByPlacement(P::LevelComplete), nullptr);
  ASSERT_NE(CWSettings::GetInterstitialAdSequenceByPlacement(P::MainMenu), nullptr);
  EXPECT_EQ(&CWSettings::GetInterstitialAdSequences(), &Settings().InterstitialAdSequences);  // live, not a copy
}

// ---- authoring ------------------------------------------------------------------------------------

struct SignatureCase {
  std::optional<std::size_t> length;  // empty: never set
  bool valid;
  const char* message;
};

// The cases sit on both sides of each limit: 34 and 35, 55 and 56. A signature that was never set
// gets a different message from one that is set but empty.
TEST_F(CWSettingsTest, SignatureMustBe35To55Characters) {
  const SignatureCase cases[] = {{std::nullopt, false, "Please provide your user signature !"},
                                 {0, false, "Please provide a valid user signature !"},
                                 {34, false, "Please provide a valid user signature !"},
                                 {35, true, ""},
                                 {55, true, ""},
                                 {56, false, "Please provide a valid user signature !"}};
  for (const SignatureCase& c : cases) {
    CWSettings s;
    // Length 0 still sets the optional, to an empty string. Leaving it unset for nullopt keeps the
    // two cases apart.
    if (c.length) s.UserSignature = std::string(*c.length, 'k');
    std::string message;
    // The first argument has 7 characters and would fail the length rule, yet 35 and 55 pass: the
    // check reads the object's own UserSignature. 999 only labels the unset case in a failure
    // message.
    EXPECT_EQ(s.ValidateSignature("ignored", message), c.valid) << (c.length ? *c.length : 999);
    EXPECT_EQ(message, c.message);
  }
  CWSettings accented;
  // The last character takes two bytes in UTF-8, so the string is one byte longer than its number
  // of characters.
  accented.UserSignature = std::string(34, 'k') + "\xC3\xA9";  // 35 characters, 36 bytes
  std::string message;
  EXPECT_TRUE(accented.ValidateSignature("", message));
}

// Sets the global application identifier for one scope and puts the old value back on leaving it,
// also when an ASSERT returns early. Without this, a test's identifier would carry over into later
// brand checks.
class IdentifierGuard {
 public:
  // The old value is copied in the initializer list, which runs before the body overwrites it.
  explicit IdentifierGuard(std::string id) : saved_(engine::Application::identifier) {
    engine::Application::identifier = std::move(id);
  }
  ~IdentifierGuard() { engine::Application::identifier = saved_; }

 private:
  std::string saved_;
};

// The brand's name must occur in the identifier, in lower case in these examples: Tidewater
// matches com.tidewater.skylineheroes but not com.lumorainteractive.skylineheroes. A brand value
// outside the enum fails as well, but leaves the message empty.
TEST_F(CWSettingsTest, BrandMustAppearInTheApplicationIdentifier) {
  const struct {
    Brands brand;
    const char* identifier;
    bool valid;
    const char* message;
  } cases[] = {
      {Brands::Tidewater, "com.lumorainteractive.skylineheroes", false,
       "Please choose corret Brand for this project !"},
      {Brands::Tidewater, "com.tidewater.skylineheroes", true, ""},
      {Brands::Quartzel, "com.quartzel.skyline", true, ""},
      {Brands::Emberline, "", false, "Please choose corret Brand for this project !"},
      {static_cast<Brands>(3), "com.tidewater.skylineheroes", false, ""},
  };
  for (const auto& c : cases) {
    IdentifierGuard guard(c.identifier);
    CWSettings s;
    s.Brand = c.brand;
    std::string message;
    // Tidewater is passed for each case, yet the Quartzel case passes with a Quartzel identifier,
    // so the brand checked is the one stored in the object and not the argument.
    EXPECT_EQ(s.ValidateBrand(Brands::Tidewater, message), c.valid) << c.identifier;
    EXPECT_EQ(message, c.message) << c.identifier;
  }
}

// In the first case MainMenu's repeat comes earlier in the list (records 1 and 2), but LevelFailed
// is named because its first record is at 0. Its empty list at 3 goes unreported, since duplicates
// are looked for first. A list that was never set (nullopt) passes; one that is set but empty does
// not.
TEST_F(CWSettingsTest, SequenceValidationNamesTheFirstDuplicatedPlacementThenTheFirstEmptyList) {
  const struct {
    std::vector<BannerAdSequence> list;
    bool valid;
    const char* message;
  } cases[] = {
      {{{IterationTypes::Sequential, P::LevelFailed, std::vector<Banner>{Banner::FACEBOOKBANNER}},
        {IterationTypes::Sequential, P::MainMenu, std::vector<Banner>{Banner::FACEBOOKBANNER}},
        {IterationTypes::Sequential, P::MainMenu, std::vector<Banner>{Banner::FACEBOOKBANNER}},
        {IterationTypes::Sequential, P::LevelFailed, std::vector<Banner>{}}},
       false,
       "Placement \"LevelFailed\" is defined multiple times !"},
      {{{IterationTypes::Sequential, P::MainMenu, std::nullopt},
        {IterationTypes::Sequential, P::LevelComplete, std::vector<Banner>{}}},
       false,
       "No networks defined for Placement \"LevelComplete\" !"},
      {{{IterationTypes::Sequential, P::LevelComplete, std::nullopt}}, true, ""},
  };
  for (const auto& c : cases) {
    CWSettings s;
    s.BannerAdSequences = c.list;
    // The interstitial list holds a duplicate on purpose: if the banner check looked at it, the
    // third case would fail.
    s.InterstitialAdSequences = {{IterationTypes::Sequential, P::PauseScreen},
                                 {IterationTypes::RoundRobin, P::PauseScreen}};
    std::string message;
    EXPECT_EQ(s.ValidateBannerSequence({}, message), c.valid);
    EXPECT_EQ(message, c.message);
  }
  CWSettings s;
  // Both lists hold one value, NONE, so they do not count as empty and the duplicate is the sole
  // reason to fail. Differing iteration types do not make two records for one placement distinct.
  s.InterstitialAdSequences = {{IterationTypes::Sequential, P::PauseScreen, std::vector<Inter>{Inter::NONE}},
                               {IterationTypes::RoundRobin, P::PauseScreen, std::vector<Inter>{Inter::NONE}}};
  std::string message;
  EXPECT_FALSE(s.ValidateInterstitialSequence({}, message));
  EXPECT_EQ(message, "Placement \"PauseScreen\" is defined multiple times !");
}

TEST_F(CWSettingsTest, CanGetIdsNeedsAGoodSignatureAndLeavesTheBrandMessageInError) {
  IdentifierGuard guard("com.emberline.skyline");
  CWSettings s;
  s.UserSignature = std::string(40, 's');
  s.Brand = Brands::Tidewater;
  // The signature of 40 characters is within its limits, so the refusal comes from the brand,
  // whose message is left in the error field.
  EXPECT_FALSE(s.CanGetIDs());
  EXPECT_EQ(s.error, "Please choose corret Brand for this project !");
  s.Brand = Brands::Emberline;
  EXPECT_TRUE(s.CanGetIDs());
  // The brand is right at this point, so this refusal comes from the signature alone.
  s.UserSignature = "";
  EXPECT_FALSE(s.CanGetIDs());
}

// One setup for the sync check. The early cases carry the later defects too, a duplicated banner
// and an empty interstitial list, so an empty error shows that the check stopped before reaching
// the sequences.
struct SyncCase {
  const char* name;
  int projectId;
  const char* syncedPlatform;  // the meta file's "Project" entry; null: no meta file
  std::size_t signatureLength;
  const char* identifier;
  bool twoBannersForMainMenu, emptyInterstitialList, twoRewardedForMainMenu;
  bool expected;
  const char* error;
};

// The order is project id, synced store, signature, brand, banner list, interstitial list. A
// failure in the first three leaves the error empty; from the brand onwards it holds that check's
// message.
TEST_F(CWSettingsTest, NetworkDataSyncChecksItsConditionsInOrderAndLeavesTheFirstMessage) {
  const std::filesystem::path root = std::filesystem::path(dataDir()) / "resources";
  std::filesystem::create_directories(root);
  engine::Resources::SetRoot(root.string());  // the meta file sits beside the resources folder
  const char* brand = "Please choose corret Brand for this project !";
  // clang-format off
  const SyncCase cases[] = {
      // name, id, synced for, signature, identifier, banner dup, empty inter, rewarded dup, result, error
      {"NoProjectId", -1, "Google", 40, "com.tidewater.a", true, true, false, false, ""},
      {"NoMetaFile", 7, nullptr, 40, "com.tidewater.a", true, true, false, false, ""},
      {"SyncedForAnotherStore", 7, "Apple", 40, "com.tidewater.a", true, true, false, false, ""},
      {"ShortSignature", 7, "Google", 34, "com.tidewater.a", true, true, false, false, ""},
      {"WrongBrand", 7, "Google", 40, "com.emberline.a", true, true, false, false, brand},
      {"DuplicatedBanner", 7, "Google", 40, "com.tidewater.a", true, true, false, false,
       "Placement \"MainMenu\" is defined multiple times !"},
      {"EmptyInterstitialList", 7, "Google", 40, "com.tidewater.a", false, true, false, false,
       "No networks defined for Placement \"LevelComplete\" !"},
      {"RewardedListIsNotChecked", 7, "Google", 40, "com.tidewater.a", false, false, true, true, ""},
  };
  // clang-format on
  for (const SyncCase& c : cases) {
    // Removes the meta file of the case before, otherwise NoMetaFile would find the one written
    // for NoProjectId.
    std::filesystem::remove_all(std::filesystem::path(dataDir()) / "ProjectSettings");
    if (c.syncedPlatform != nullptr) {
      std::filesystem::create_directories(std::filesystem::path(dataDir()) / "ProjectSettings");
      // The Google \"Icon\" entry is there in each file as a decoy. In SyncedForAnotherStore
      // Google appears with \"Icon\" only and the status must be -1, so a match needs both the
      // store and the \"Project\" kind.
      const LumoraInteractive::Shared::ProjectMeta meta(
          c.projectId, "1.0", {{"Google", "Icon", true}, {c.syncedPlatform, "Project", false}}, {});
      std::ofstream(SharedUtils::GetSavePath()) << engine::json::ToJson(meta, true);
    }
    SharedUtils::ProjectID = c.projectId;
    IdentifierGuard guard(c.identifier);
    CWSettings& s = Settings();
    // Settings() is the same object in each round, so an error left by the previous case would
    // otherwise be compared with this one's.
    s.error.clear();
    s.UserSignature = std::string(c.signatureLength, 's');
    s.BannerAdSequences = {{IterationTypes::Sequential, P::MainMenu, std::vector<Banner>{Banner::FACEBOOKBANNER}}};
    if (c.twoBannersForMainMenu) s.BannerAdSequences.push_back(s.BannerAdSequences.front());
    s.InterstitialAdSequences = {
        {IterationTypes::Sequential, P::LevelComplete,
         c.emptyInterstitialList ? std::vector<Inter>{} : std::vector<Inter>{Inter::FACEBOOKINTERSTITIAL}}};
    // The rewarded list is empty in each case, and in the last one it is duplicated as well. That
    // case still expects true, so neither defect in the rewarded sequences blocks a sync.
    s.RewardedAdSequences = {{IterationTypes::Sequential, P::MainMenu, std::vector<Rewarded>{}}};
    if (c.twoRewardedForMainMenu) s.RewardedAdSequences.push_back(s.RewardedAdSequences.front());

    EXPECT_EQ(s.CanSyncNetworkData(), c.expected) << c.name;
    EXPECT_EQ(s.error, c.error) << c.name;
    const bool syncedHere = c.syncedPlatform != nullptr && std::string(c.syncedPlatform) == "Google";
    // The status depends on the meta file and not on the project id: NoProjectId still gives 1
    // although the sync itself is refused.
    EXPECT_EQ(CWSettings::GetProjectSyncedStatus(), syncedHere ? 1 : -1) << c.name;
  }
}

TEST_F(CWSettingsTest, IdSetUpMapsEachStoreRecordFieldToItsNetworkAndResetClearsThem) {
  // The ids arrive as one flat record per store and are spread over one record per network. Each
  // field gets its own text, so a value copied to the wrong network or field would be noticed.
  AdIds google;
  google.facebookBanner = "fb-b";
  google.facebookNativeAd = "fb-n";
  google.vungleRewardedVideoPlacementID = "vg-r";
  google.gaSecretKey = "ga-s";
  AdIds apple;
  apple.adColonyRewardedZoneIDZoneId = "ac-r";
  Settings().Google_IDs = google;
  Settings().Apple_IDs = apple;

  Settings().SetupAdNetworkIDs();
  EXPECT_EQ(Settings().FacebookAds_Google->BannerID, "fb-b");
  EXPECT_EQ(Settings().FacebookAds_Google->NativeAdID, "fb-n");
  EXPECT_EQ(Settings().Vungle_Google->RewardedVideoPlacementID, "vg-r");
  EXPECT_EQ(Settings().GameAnalytics_Google->SecretKey, "ga-s");
  EXPECT_EQ(Settings().AdColony_Apple->RewardedZoneID, "ac-r");
  // Amazon_IDs was not set in this test, yet its network record exists afterwards: set-up creates
  // records for a store even without source ids, so has_value() does not mean that ids are
  // present.
  EXPECT_TRUE(Settings().Leadbolt_Amazon.has_value());

  // The reset must clear both sides, the store records that came in and the network records made
  // from them.
  Settings().ResetAdNetworkIDs();
  EXPECT_FALSE(Settings().Google_IDs || Settings().Amazon_IDs || Settings().Apple_IDs);
  EXPECT_FALSE(Settings().FacebookAds_Google || Settings().AdColony_Apple || Settings().Leadbolt_Amazon);
}

TEST_F(CWSettingsTest, SwitchingThePluginOffReappliesEveryNetworkSwitchToItsSymbol) {
  CWSettings::ToggleCompletePlugin(true);
  CWSettings::ToggleAdColony(true);
  CWSettings::ToggleVungle(true);
  EXPECT_EQ(Settings().DefineSymbols, (std::set<std::string>{"COINWELL", "ADCOLONY", "VUNGLE"}));
  // Changing the switch directly leaves the symbols out of step: VUNGLE is still defined and
  // LUMORAADS is not yet.
  Settings().Vungle = false;  // changed in the tool without its toggle
  Settings().LumoraAds = true;
  CWSettings::ToggleCompletePlugin(false);
  // COINWELL goes with the plugin. VUNGLE is dropped and LUMORAADS added to match their switches,
  // while ADCOLONY stays because its switch is still on; turning the plugin off does not clear the
  // network symbols.
  EXPECT_EQ(Settings().DefineSymbols, (std::set<std::string>{"ADCOLONY", "LUMORAADS"}));
}

}  // namespace
}  // namespace mediation_test

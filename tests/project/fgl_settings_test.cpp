#include "project/fgl_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"

namespace {
using namespace LumoraInteractive::Shared;
using LumoraInteractive::Forgeline::AdPlacements;
using LumoraInteractive::Forgeline::CampaignType;
namespace fs = std::filesystem;

// Settings read from a resource tree of the test's own.
class FGLSettingsAssetTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    root_ = dataDir() + "/resources";
    fs::create_directories(root_ + "/LumoraInteractive/Forgeline");
    engine::Resources::SetRoot(root_);
  }
  void WriteAsset(const std::string& text) {
    std::ofstream(root_ + "/LumoraInteractive/Forgeline/FGLSettings.json") << text;
  }
  std::string root_;
};

void ExpectDefaults(const FGLSettings& s) {
  EXPECT_EQ(s.PlayableLevels, 10);
  EXPECT_EQ(s.TotalPlayers, 3);
  EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
  EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
  EXPECT_EQ(s.CampaignType, CampaignType::UniversalCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::UniversalCampaign);
  for (const std::string* link :
       {&s.RateUs_Google, &s.RateUs_Amazon, &s.RateUs_Apple, &s.MoreGames_Google, &s.MoreGames_Amazon,
        &s.MoreGames_Apple, &s.SocialMedia_Facebook, &s.SocialMedia_Instagram, &s.SocialMedia_Youtube}) {
    EXPECT_EQ(*link, "Not Fetched");
  }
  EXPECT_EQ(s.ProjectID, 0);
  EXPECT_TRUE(s.UserSignature.empty());
  EXPECT_FALSE(s.EnableAdvertisements);
  EXPECT_FALSE(s.EnableCrossPromo);
  EXPECT_FALSE(s.EnableLogs);
  EXPECT_TRUE(s.AdPlacement.empty());
  EXPECT_TRUE(s.LockLevels);
  EXPECT_TRUE(s.LockPlayers);
}

TEST_F(FGLSettingsAssetTest, MissingMalformedOrWronglyTypedAssetGivesDefaults) {
  const char* cases[] = {nullptr, "{ \"PlayableLevels\": 4, ", "{ \"PlayableLevels\": \"four\", \"ProjectID\": 9 }",
                         "[1, 2]", "",
                         // The parser's own message would quote the unterminated signature.
                         "{ \"ProjectID\": 9, \"UserSignature\": \"sig-stays-private-0123456789abcdef}"};
  for (const char* text : cases) {
    SCOPED_TRACE(text == nullptr ? "(no asset)" : text);
    if (text != nullptr) WriteAsset(text);
    testing_support::ResetProcessState();
    engine::Resources::SetRoot(root_);
    ExpectDefaults(FGLSettings::Instance());
    EXPECT_FALSE(LogHas("sig-stays-private"));
  }
}

TEST_F(FGLSettingsAssetTest, LoadedOnceAndKeptForTheRun) {
  WriteAsset("{ \"PlayableLevels\": 4 }");
  FGLSettings& first = FGLSettings::Instance();
  EXPECT_EQ(first.PlayableLevels, 4);
  EXPECT_EQ(first.TotalPlayers, 3);  // missing keys keep their defaults
  WriteAsset("{ \"PlayableLevels\": 7 }");
  EXPECT_EQ(&FGLSettings::Instance(), &first);
  EXPECT_EQ(FGLSettings::GetPlayableLevels(), 4);
}

// The asset this game ships with, from the real resource tree.
TEST(FGLSettingsShipped, CarriesTheGamesConfiguration) {
  testing_support::ResetProcessState();
  const FGLSettings& s = FGLSettings::Instance();
  EXPECT_TRUE(s.EnableAdvertisements);
  EXPECT_TRUE(s.EnableCrossPromo);
  EXPECT_FALSE(s.EnableTestAds);
  EXPECT_FALSE(s.EnableLogs);
  EXPECT_EQ(s.ProjectID, 0);
  EXPECT_EQ(s.PlayableLevels, 10);
  EXPECT_TRUE(s.LockLevels);
  EXPECT_TRUE(s.LockPlayers);
  EXPECT_FLOAT_EQ(s.DefaultTimeScale, 1.0f);
  EXPECT_FLOAT_EQ(s.PauseTimeScale, 0.01f);
  std::string message;
  EXPECT_TRUE(s.ValidateSignature(s.UserSignature, message)) << message;
  for (const auto& [value, name] : EnumNames<PlacementNames>::members) {
    EXPECT_TRUE(FGLSettings::GetPlacementByName(value).has_value()) << name;
  }
  EXPECT_EQ(s.AdPlacement.size(), EnumNames<PlacementNames>::members.size());
  for (const std::string* link : {&s.RateUs_Google, &s.MoreGames_Google, &s.SocialMedia_Facebook,
                                  &s.SocialMedia_Instagram, &s.SocialMedia_Youtube}) {
    EXPECT_EQ(link->rfind("https://", 0), 0u) << *link;
  }
  testing_support::ResetProcessState();
}

class FGLSettingsTest : public testing_support::EngineTest {
 protected:
  FGLSettings& Use(const FGLSettings& s) {
    FGLSettings::SetInstanceForTests(s);
    return FGLSettings::Instance();
  }
};

TEST_F(FGLSettingsTest, StoreLinksFollowThePlatform) {
  FGLSettings s;
  s.RateUs_Google = "rate-g";
  s.RateUs_Apple = "rate-a";
  s.RateUs_Amazon = "rate-z";
  s.MoreGames_Google = "more-g";
  s.MoreGames_Apple = "more-a";
  s.MoreGames_Amazon = "more-z";
  FGLSettings& live = Use(s);
  const std::tuple<Platforms, const char*, const char*> cases[] = {
      {Platforms::Google, "rate-g", "more-g"},
      {Platforms::Apple, "rate-a", "more-a"},
      {Platforms::Amazon, "rate-z", "more-z"},
  };
  for (const auto& [platform, rate, more] : cases) {
    live.Platform = platform;
    EXPECT_EQ(FGLSettings::GetRateUsURL(), rate);
    EXPECT_EQ(FGLSettings::GetMoreGamesURL(), more);
  }
  live.Platform = static_cast<Platforms>(5);
  EXPECT_FALSE(FGLSettings::GetRateUsURL().has_value());
  EXPECT_FALSE(FGLSettings::GetMoreGamesURL().has_value());
}

TEST_F(FGLSettingsTest, PlacementLookupTakesTheFirstEntry) {
  FGLSettings s;
  s.AdPlacement = {AdPlacements(false, PlacementNames::LevelFailed, PlacementTypes::Network),
                   AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::CrossPromo),
                   AdPlacements(false, PlacementNames::MainMenu, PlacementTypes::Both)};
  Use(s);
  const auto found = FGLSettings::GetPlacementByName(PlacementNames::MainMenu);
  ASSERT_TRUE(found.has_value());
  EXPECT_TRUE(found->Use);
  EXPECT_EQ(found->PlacementType, PlacementTypes::CrossPromo);
  EXPECT_FALSE(FGLSettings::GetPlacementByName(PlacementNames::PauseScreen).has_value());

  FGLSettings::OverridePlacements({});
  EXPECT_FALSE(FGLSettings::GetPlacementByName(PlacementNames::MainMenu).has_value());
}

TEST_F(FGLSettingsTest, ServerOverridesReachSharedUtilsOnlyWhenCopied) {
  Use(FGLSettings{});
  FGLSettings::OverrideProjectSettings(true, false, true, true, CampaignType::LocalCampaign,
                                       CampaignType::BrandCampaign);
  const FGLSettings& s = FGLSettings::Instance();
  EXPECT_TRUE(s.EnableTestAds);
  EXPECT_FALSE(FGLSettings::IsAdvertisementsEnabled());
  EXPECT_TRUE(FGLSettings::IsCrossPromoEnabled());
  EXPECT_EQ(s.CampaignType, CampaignType::LocalCampaign);
  EXPECT_EQ(s.ReceiveUniversalAds, CampaignType::BrandCampaign);
  EXPECT_FALSE(SharedUtils::EnableLogs);
  FGLSettings::OverrideSharedData();
  EXPECT_TRUE(SharedUtils::EnableLogs);
  EXPECT_TRUE(SharedUtils::TestAds);
}

TEST_F(FGLSettingsTest, OverrideSharedDataCopiesTheIdentity) {
  FGLSettings s;
  s.ProjectID = 77;
  s.UserSignature = std::string(40, 'k');
  s.Brand = Brands::Quartzel;
  s.Platform = Platforms::Amazon;
  s.Category = ProjectCategory::Racing;
  Use(s);
  FGLSettings::OverrideSharedData();
  EXPECT_EQ(SharedUtils::ProjectID, 77);
  EXPECT_EQ(SharedUtils::Signature, s.UserSignature);
  EXPECT_EQ(SharedUtils::Brand, Brands::Quartzel);
  EXPECT_EQ(SharedUtils::GetCurrentPlatform(), Platforms::Amazon);
  EXPECT_EQ(SharedUtils::Category, ProjectCategory::Racing);
}

TEST_F(FGLSettingsTest, RedactedDescriptionNeverCarriesTheSignature) {
  FGLSettings s;
  s.UserSignature = "sig-" + std::string(36, 'q');
  s.ProjectID = 5;
  const std::string text = Use(s).DescribeRedacted();
  EXPECT_EQ(text.find(s.UserSignature), std::string::npos);
  EXPECT_NE(text.find("\"ProjectID\": 5"), std::string::npos);
  EXPECT_EQ(FGLSettings::GetSignature(), s.UserSignature);  // the live value is untouched
}

TEST_F(FGLSettingsTest, RateUsLinksFromTheBuild) {
  FGLSettings s;
  s.AppleID = "123456";
  s.SetRateUsURLs();
  EXPECT_EQ(s.RateUs_Google, "https://play.google.com/store/apps/details?id=" + engine::Application::identifier);
  EXPECT_EQ(s.RateUs_Amazon, "https://www.amazon.com/gp/mas/dl/android?p=" + engine::Application::identifier);
  EXPECT_EQ(s.RateUs_Apple, "https://apps.apple.com/us/app/id123456");
}

TEST_F(FGLSettingsTest, SignatureLengthRule) {
  const FGLSettings s;
  const std::string accented = "\xC3\xA9";  // one character, two bytes
  const std::pair<std::string, const char*> cases[] = {
      {"", "Please provide your user signature !"},
      {std::string(34, 'x'), "Please provide a valid user signature !"},
      {std::string(35, 'x'), nullptr},
      {std::string(55, 'x'), nullptr},
      {std::string(56, 'x'), "Please provide a valid user signature !"},
      {std::string(34, 'x') + accented, nullptr},  // 35 characters in 36 bytes
      {std::string(54, 'x') + accented, nullptr},  // 55 characters in 56 bytes
      {std::string(33, 'x') + accented, "Please provide a valid user signature !"},
  };
  for (const auto& [signature, message] : cases) {
    std::string error;
    EXPECT_EQ(s.ValidateSignature(signature, error), message == nullptr) << signature.size() << " bytes";
    if (message != nullptr) {
      EXPECT_EQ(error, message) << signature.size() << " bytes";
    }
  }
}

TEST_F(FGLSettingsTest, CrossPromoIds) {
  const FGLSettings s;
  const std::pair<std::vector<std::int32_t>, const char*> cases[] = {
      {{4, 0, 4}, "CrossPromo ID: \"4\" is defined multiple times !"},
      {{0, 7}, "CrossPromo ID: 0 is forbidden !"},
      {{9, 3, 3, 9}, "CrossPromo ID: \"9\" is defined multiple times !"},
      {{}, nullptr},
      {{1, 2, 3}, nullptr},
  };
  for (const auto& [ids, message] : cases) {
    std::string error;
    EXPECT_EQ(s.VerifyCrossPromos(ids, error), message == nullptr) << testing::PrintToString(ids);
    if (message != nullptr) {
      EXPECT_EQ(error, message);
    }
  }
}

TEST_F(FGLSettingsTest, MediaChecks) {
  const FGLSettings s;
  std::string msg;
  EXPECT_FALSE(s.VerifyIcon({}, msg));
  EXPECT_EQ(msg, "Please copy this game's Icon in Assets/_Meta/Icon");
  msg.clear();
  EXPECT_FALSE(s.VerifyIcon({"a.png", "b.png"}, msg));
  EXPECT_FALSE(msg.empty());
  EXPECT_NE(msg, "Please copy this game's Icon in Assets/_Meta/Icon");
  EXPECT_TRUE(s.VerifyIcon({"a.png"}, msg));

  EXPECT_FALSE(s.VerifyStatements("", msg));
  EXPECT_EQ(msg, "Promo text statement cannot be empty !");
  EXPECT_FALSE(s.VerifyInterstitialAds({}, msg));
  EXPECT_EQ(msg, "Please copy this game's Interstitial Ads in Assets/_Meta/Interstitial");
  EXPECT_FALSE(s.VerifyVideoAds({}, msg));
  EXPECT_EQ(msg, "Please copy this game's Video Ads in Assets/_Meta/Video");
  EXPECT_FALSE(s.ValidateAppleID("", msg));
  EXPECT_FALSE(msg.empty());
  EXPECT_TRUE(s.ValidateAppleID("123", msg));
  EXPECT_TRUE(msg.empty());
}

TEST_F(FGLSettingsTest, BundleIdentifierMustNameTheBrand) {
  const std::string before = engine::Application::identifier;
  struct Case {
    Brands brand;
    const char* identifier;
    bool valid;
  };
  const Case cases[] = {
      {Brands::Emberline, "com.emberline.skyline", true},
      {Brands::Emberline, "com.Emberline.skyline", false},  // case-sensitive on the identifier's side
      {Brands::Tidewater, "com.emberline.skyline", false},
      {Brands::Quartzel, "", false},
      {static_cast<Brands>(3), "com.3.skyline", false},
  };
  FGLSettings& live = Use(FGLSettings{});
  for (const Case& c : cases) {
    live.Brand = c.brand;
    engine::Application::identifier = c.identifier;
    std::string msg;
    EXPECT_EQ(live.ValidateBundleIdentifier("ignored", msg), c.valid) << c.identifier;
    if (!c.valid) {
      EXPECT_EQ(msg, "Please enter a valid bundle identifier in PlayerSettings !");
    }
  }
  engine::Application::identifier = before;
}

}  // namespace

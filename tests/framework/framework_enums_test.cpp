/*
 * Pins the number and the spelling of the enum members in tables, and checks that ToString and the
 * parse functions undo each other. The tables go through one shared helper; a second test covers
 * exact spellings and names that must be refused.
 */
#include "framework/framework_enums.h"

#include <gtest/gtest.h>

namespace {
using namespace LumoraInteractive::Forgeline;
using LumoraInteractive::Shared::EnumNames;

// Compares the member count first, so a member added to the enum without a row here fails. A
// failed ASSERT leaves only this helper, and the calling test goes on to its next enum.
template <class E>
void ExpectMembers(const std::vector<std::pair<int, std::string>>& expected,
                   std::optional<E> (*parse)(std::string_view)) {
  ASSERT_EQ(EnumNames<E>::members.size(), expected.size());
  for (const auto& [value, name] : expected) {
    EXPECT_EQ(ToString(static_cast<E>(value)), name) << value;
    // Has to be an ASSERT, since the next line dereferences the parsed optional.
    ASSERT_TRUE(parse(name).has_value()) << name;
    EXPECT_EQ(static_cast<int>(*parse(name)), value) << name;
  }
}

TEST(FrameworkEnums, MembersHaveTheirValuesAndNames) {
  ExpectMembers<Scenes>({{0, "SplashScreen"},
                         {1, "LoadingScreen"},
                         {2, "MainMenu"},
                         {3, "LevelSelection"},
                         {4, "PlayerSelection"},
                         {5, "GamePlay"}},
                        ParseScenes);
  ExpectMembers<GameMode>({{0, "LevelMode"}, {1, "SurvivalMode"}}, ParseGameMode);
  ExpectMembers<GameState>({{0, "None"}, {1, "GamePaused"}, {2, "GameResumed"}, {3, "GameWin"}, {4, "GameLoose"}},
                           ParseGameState);
  ExpectMembers<SoundType>({{0, "GameSplash"},
                            {1, "MenusMusic"},
                            {2, "GamePlayMusic"},
                            {3, "LevelComplete"},
                            {4, "LevelFailed"},
                            {5, "ButtonPressed"},
                            {6, "CountDown"},
                            {7, "VirtualItemPurchased"}},
                           ParseSoundType);
  ExpectMembers<ItemPurchaseTypes>({{0, "None"}, {1, "LevelBased"}, {2, "VirtualItem"}}, ParseItemPurchaseTypes);
  ExpectMembers<CurrencyTypes>({{0, "Coins"}, {1, "Other"}}, ParseCurrencyTypes);
  ExpectMembers<CampaignType>(
      {{0, "LocalCampaign"}, {1, "BrandCampaign"}, {2, "CategoryCampaign"}, {3, "UniversalCampaign"}},
      ParseCampaignType);
}

TEST(FrameworkEnums, NamesUsedVerbatimInMessagesAndLoads) {
  EXPECT_EQ(ToString(Scenes::GamePlay), "GamePlay");
  EXPECT_EQ(ToString(static_cast<LumoraInteractive::Shared::PlacementNames>(4)), "PauseScreen");
  // Parsing is exact: a difference in case, or "GameLose" for the member spelled "GameLoose",
  // gives no value instead of a nearest match.
  EXPECT_FALSE(ParseScenes("gameplay").has_value());
  EXPECT_FALSE(ParseGameState("GameLose").has_value());
}

}  // namespace

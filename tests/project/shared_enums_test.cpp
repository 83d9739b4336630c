#include <gtest/gtest.h>

#include <string>

#include "project/shared_enums.h"

namespace {
using namespace LumoraInteractive::Shared;

// Every member of an enumeration: its value is the one the server and the records use, its text is
// its own name, and that name parses back to it and to nothing else.
template <class E>
void ExpectMembers(const std::vector<std::pair<int, std::string>>& expected,
                   std::optional<E> (*parse)(std::string_view)) {
  ASSERT_EQ(EnumNames<E>::members.size(), expected.size());
  for (const auto& [value, name] : expected) {
    const E e = static_cast<E>(value);
    EXPECT_EQ(ToString(e), name) << value;
    ASSERT_TRUE(parse(name).has_value()) << name;
    EXPECT_EQ(static_cast<int>(*parse(name)), value) << name;
  }
}

TEST(SharedEnums, MembersHaveTheirValuesAndNames) {
  ExpectMembers<Orientation>({{0, "Landscape"}, {1, "Portrait"}}, ParseOrientation);
  ExpectMembers<Brands>({{0, "Tidewater"}, {1, "Emberline"}, {2, "Quartzel"}}, ParseBrands);
  ExpectMembers<Platforms>({{0, "Google"}, {1, "Apple"}, {2, "Amazon"}}, ParsePlatforms);
  ExpectMembers<ProjectCategory>({{0, "Action"},
                                  {1, "Adventure"},
                                  {2, "Arcade"},
                                  {3, "Board"},
                                  {4, "Card"},
                                  {5, "Casino"},
                                  {6, "Casual"},
                                  {7, "Education"},
                                  {8, "Music"},
                                  {9, "Puzzle"},
                                  {10, "Racing"},
                                  {11, "RolePlaying"},
                                  {12, "Simulation"},
                                  {13, "Sports"},
                                  {14, "Strategy"},
                                  {15, "Trivia"},
                                  {16, "Word"}},
                                 ParseProjectCategory);
  ExpectMembers<PlacementTypes>({{0, "Network"}, {1, "CrossPromo"}, {2, "Both"}}, ParsePlacementTypes);
  ExpectMembers<PlacementNames>({{0, "MainMenu"},
                                 {1, "LevelSelection"},
                                 {2, "PlayerSelection"},
                                 {3, "LoadingScreen"},
                                 {4, "PauseScreen"},
                                 {5, "LevelComplete"},
                                 {6, "LevelFailed"}},
                                ParsePlacementNames);
  ExpectMembers<AdTypes>(
      {{1, "ICON"}, {2, "INTERSTITIAL"}, {3, "NATIVE"}, {4, "VIDEO"}, {5, "BANNER"}, {6, "REWARDED"}}, ParseAdTypes);
  ExpectMembers<SyncTypes>({{0, "Project"},
                            {1, "Icon"},
                            {2, "Interstitial"},
                            {3, "Placements"},
                            {4, "IdFetch"},
                            {5, "NetworkData"},
                            {6, "Video"},
                            {7, "CPId"}},
                           ParseSyncTypes);
}

TEST(SharedEnums, ParsingIsExactAndCaseSensitive) {
  for (const char* text : {"mainmenu", "MAINMENU", " MainMenu", "MainMenu ", "", "0", "Main Menu"}) {
    EXPECT_FALSE(ParsePlacementNames(text).has_value()) << '"' << text << '"';
  }
  EXPECT_FALSE(ParseAdTypes("Icon").has_value());
}

TEST(SharedEnums, UndefinedValueShowsItsNumberNotAnotherName) {
  EXPECT_EQ(ToString(static_cast<AdTypes>(0)), "0");
  EXPECT_EQ(ToString(static_cast<Platforms>(7)), "7");
}

}  // namespace

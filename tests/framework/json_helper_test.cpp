/*
 * Checks that lists of records are written as an object with a "Data" array and read back
 * unchanged, and that unreadable replies are refused. TryFromJson keeps a failure apart from an
 * empty list and fills in the reason, while FromJson turns both into an empty list.
 */
#include "framework/json_helper.h"

#include <gtest/gtest.h>

#include "framework/settings_records.h"

namespace {
using namespace LumoraInteractive::Forgeline;

TEST(JsonHelper, WrapsArraysInData) {
  const std::vector<AdPlacementsServer> list = {{"MainMenu", "Network", 1}, {"PauseScreen", "Both", 0}};
  EXPECT_EQ(JsonHelper::ToJson(list), R"({"Data":[{"Placement":"MainMenu","PlacementType":"Network","Use":1},)"
                                      R"({"Placement":"PauseScreen","PlacementType":"Both","Use":0}]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<MoreFunURL>{}, true), "{\n    \"Data\": []\n}");

  // Reads the indented form back, so the added whitespace must not affect the result.
  const auto back = JsonHelper::FromJson<AdPlacementsServer>(JsonHelper::ToJson(list, true));
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].Placement, "PauseScreen");
  EXPECT_EQ(back[1].PlacementType, "Both");
  EXPECT_EQ(back[0].Use, 1);
}

TEST(JsonHelper, BadRepliesAreToldApartFromEmptyLists) {
  engine::json::ReadResult why;
  const auto empty = JsonHelper::TryFromJson<MoreFunURL>(R"({"Data":[]})", &why);
  ASSERT_TRUE(empty.has_value());
  EXPECT_TRUE(empty->empty());

  // Three kinds of failure: no text, text that is not JSON, and well-formed JSON whose Link is a
  // number where the record needs a string.
  for (const char* reply : {"", "Sorry, failed", R"({"Data":[{"Link":5}]})"}) {
    EXPECT_FALSE(JsonHelper::TryFromJson<MoreFunURL>(reply, &why).has_value()) << reply;
    EXPECT_FALSE(why.ok());
    EXPECT_TRUE(JsonHelper::FromJson<MoreFunURL>(reply).empty());
  }
}

}  // namespace

namespace {

// A server reply nested a hundred thousand levels deep is a bad reply like any other.
TEST(JsonHelper, ADeeplyNestedReplyIsRefusedNotACrash) {
  // The brackets balance, so depth is the only thing wrong. A reader that recursed once per level
  // without a limit could exhaust the stack here.
  const std::string deep = R"({"Data": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
  engine::json::ReadResult why;
  EXPECT_FALSE(JsonHelper::TryFromJson<MoreFunURL>(deep, &why).has_value());
  EXPECT_EQ(why.status, engine::json::ReadResult::Status::Malformed);
  EXPECT_TRUE(JsonHelper::FromJson<MoreFunURL>(deep).empty());
}

}  // namespace

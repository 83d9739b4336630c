/*
 * Checks two rules of the level records without building a level: a time limit given in minutes
 * and seconds becomes 32-bit seconds, and editor labels follow whether an object reference is set
 * and alive.
 */
#include "framework/level_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/game_object.h"
#include "tests/common/engine_test.h"

namespace {
using namespace LumoraInteractive::Forgeline::GameController;

class LevelRecordsTest : public testing_support::EngineTest {};

TEST_F(LevelRecordsTest, TimeLimitIsMinutesAndSeconds) {
  LevelData level;
  level.Minutes = 1;
  level.Seconds = 30;
  EXPECT_EQ(level.TimeLimitSeconds(), 90);
  // With the 30 seconds still set this is 3,600,000,030 s, above the 32-bit maximum of
  // 2,147,483,647, so the result must stop at the limit instead of wrapping to a wrong sign.
  level.Minutes = 60'000'000;  // more than 32 bits of seconds
  EXPECT_EQ(level.TimeLimitSeconds(), std::numeric_limits<std::int32_t>::max());
  level.Minutes = -60'000'000;
  EXPECT_EQ(level.TimeLimitSeconds(), std::numeric_limits<std::int32_t>::min());
}

TEST_F(LevelRecordsTest, EditorLabelsFollowWhatIsAssigned) {
  PlayerAttributes player;
  EXPECT_EQ(player.GetPlayerName(), "No Player Assigned !");
  engine::GameObject* hero = engine::GameObject::Create("Hero");
  player.PlayerObject = hero;
  EXPECT_EQ(player.GetPlayerName(), "Hero");
  engine::Destroy(hero);
  EXPECT_EQ(player.GetPlayerName(), "No Player Assigned !");  // a destroyed player reads as none

  ObjectivesInfo objective;
  EXPECT_TRUE(objective.ShowMarkerInfo());
  objective.ObjectiveMarker = engine::GameObject::Create("Marker");
  EXPECT_FALSE(objective.ShowMarkerInfo());
}

}  // namespace

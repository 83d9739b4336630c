/*
 * Plays whole races in simulated time to check the start zone, the chain of gates and the prize.
 * The fixture builds a start zone and a car, and adds races on request; a test puts the hero at
 * the wheel, teleports the car into the zone, lets the countdown run out and then moves the car
 * from gate to gate. Order matters: a race has to be in the zone's list, and the hero driving,
 * before the car enters. The running flag and the finish count are statics of Race, so they
 * outlive a test until the zone of the next one starts.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/save_data.h"
#include "gameplay/race.h"
#include "gameplay/race_checkpoint.h"
#include "gameplay/race_prefab.h"
#include "platform/vehicle_kit/car.h"
#include "platform/vehicle_kit/car_prefab.h"
#include "platform/vehicle_kit/vehicle_driver.h"
#include "platform/waypoints/waypoints.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using gameplay_testing::GameplayTest;
using LumoraInteractive::Forgeline::SaveData;

constexpr glm::vec3 kStartZone{0.0f, 0.0f, 30.0f};

// A start zone 30 m ahead of the hero, one prepared race up the +Z axis (grid at z 60, checkpoints at
// 90 and 120, the finish at 150) and a parked car beside the hero.
class RaceTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    triggers = engine::GameObject::Create("RaceTriggers");
    ui()->RaceTriggerManager = triggers;
    gameplay_prefabs::RaceStartOptions start;
    start.position = kStartZone;
    start.canvas = hud.canvas->transform();
    race = gameplay_prefabs::BuildRaceStart(start);
    // The zone hangs under the object the HUD knows as RaceTriggerManager, so RaceTriggerOff,
    // which deactivates that object, takes the zone down with it.
    race->transform()->SetParent(triggers->transform());
    platform::vehicle_kit::CarOptions options;
    options.position = glm::vec3(3.0f, 0.0f, 0.0f);
    car = platform::vehicle_kit::BuildCar(options);
    Step(2);  // the zone starts, clearing what a previous scene recorded
  }

  // Returns a reference into the races vector. Another call may reallocate the vector and leave
  // that reference dangling, so a test with several races indexes races instead of keeping it.
  gameplay_prefabs::BuiltRace& AddRace(int opponents, int finishCoins = 10) {
    gameplay_prefabs::RaceOptions options;
    options.name = "Race " + std::to_string(races.size() + 1);
    options.opponents = opponents;
    options.grid = glm::vec3(0.0f, 0.0f, 60.0f);
    // The path ends at z 170, 20 m beyond the finish gate at 150, so opponents cross the line
    // before they run out of path.
    options.path = {glm::vec3(0, 0, 100), glm::vec3(0, 0, 170)};
    options.checkpoints = {glm::vec3(0, 0, 90), glm::vec3(0, 0, 120), glm::vec3(0, 0, 150)};
    options.finishCoins = finishCoins;
    options.opponentSpeed = 25.0f;
    races.push_back(gameplay_prefabs::BuildRace(options));
    race->RaceList.push_back(races.back().root);
    return races.back();
  }

  // A failed assertion in here ends only this helper; the calling test carries on.
  void GetIn() {
    ASSERT_TRUE(hero->GetComponent<platform::vehicle_kit::VehicleDriver>()->EnterVehicle(
        car->GetComponent<platform::vehicle_kit::Car>()));
    Step();
  }
  // Puts the hero's car (or the hero) somewhere and lets the triggers see it.
  void Teleport(engine::GameObject* what, glm::vec3 at) {
    what->transform()->SetPosition(at);
    Step(2);
  }
  void DriveIntoTheZone() { Teleport(car.get(), kStartZone); }
  std::string TimerText() const { return race->timer ? race->timer->text : ""; }
  // Reads 0 while there is no save, so a balance can be taken at any point and compared with a
  // later one.
  static std::int32_t Coins() { return SaveData::Instance ? SaveData::Instance->Coins : 0; }
  [[nodiscard]] bool HandBrake() const { return vehicles->HandBrake(); }

  engine::Ref<engine::GameObject> triggers;
  engine::Ref<Race> race;
  engine::Ref<engine::GameObject> car;
  std::vector<gameplay_prefabs::BuiltRace> races;
};

TEST_F(RaceTest, TheCountdownHoldsTheCarForFourSecondsThenTheOpponentsGo) {
  gameplay_prefabs::BuiltRace& built = AddRace(3);
  GetIn();
  // Taken before the teleport, whose two steps therefore count as elapsed time; the 0.1 s
  // tolerances below have to cover them.
  const float start = engine::Time::time;
  DriveIntoTheZone();
  ASSERT_TRUE(Race::IsInRace);
  EXPECT_TRUE(built.root->activeSelf()) << "the race picked is shown";
  EXPECT_TRUE(race->timerPanel->activeSelf());
  EXPECT_LT(glm::length(car->transform()->position() - built.playerSlot->position()), 0.1f) << "on the grid";
  EXPECT_TRUE(HandBrake());

  // Full throttle all through the countdown: the brake holds the car.
  Input().move = glm::vec2(0.0f, 1.0f);
  struct Shown {
    std::string text;
    float at;
  };
  std::vector<Shown> shown;
  float released = -1.0f;
  while (engine::Time::time - start < 5.0f) {
    // Adds an entry only when the text changes. A text that flickered or came back would add a
    // fifth entry and fail the count of four.
    if (shown.empty() || shown.back().text != TimerText()) shown.push_back({TimerText(), engine::Time::time - start});
    if (released < 0.0f && !HandBrake()) released = engine::Time::time - start;
    // These checks stop with the release, because from then on the open throttle is free to move
    // the car off its slot.
    if (released < 0.0f) {
      EXPECT_LT(glm::length(car->transform()->position() - built.playerSlot->position()), 0.3f);
      for (const auto& o : built.opponents)
        EXPECT_FALSE(o->GetComponent<platform::waypoints::WaypointMover>()->enabled());
    }
    Step();
  }
  Input().move = glm::vec2(0.0f);
  ASSERT_EQ(shown.size(), 4u);
  const std::vector<std::string> texts = {"3", "2", "1", "GO"};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(shown[i].text, texts[i]);
    // Text i is due i seconds after entry: 3 at 0, 2 at 1, 1 at 2 and GO at 3. The brake then
    // holds one second more, until 4.
    EXPECT_NEAR(shown[i].at, static_cast<float>(i), 0.1f) << shown[i].text;
  }
  EXPECT_NEAR(released, 4.0f, 0.1f);
  EXPECT_FALSE(race->timerPanel->activeSelf());
  for (const auto& o : built.opponents) {
    auto* mover = o->GetComponent<platform::waypoints::WaypointMover>();
    EXPECT_TRUE(mover->enabled());
    EXPECT_EQ(mover->path(),
              built.root->transform()->GetChild(0)->gameObject()->GetComponent<platform::waypoints::WaypointPath>());
    // The loop above ran to 5 s, which leaves the opponents about one second of driving from the
    // grid at z 60.
    EXPECT_GT(o->transform()->position().z, 65.0f) << "driving the path";
  }
}

// One finish to play through. The place is 1 when the opponents get no time to finish, otherwise
// one more than their number: 2 opponents give place 3.
struct PlaceCase {
  int opponents;
  bool letThemFinish;
  int place;
  int prize;
};

class RacePrizeTest : public RaceTest, public testing::WithParamInterface<PlaceCase> {};

TEST_P(RacePrizeTest, TheFinishPaysByPlace) {
  const PlaceCase c = GetParam();
  // 35 differs from the fixed prizes and from the default of 10, so the seventh-place case shows
  // that this race's own amount was paid.
  gameplay_prefabs::BuiltRace& built = AddRace(c.opponents, 35);
  GetIn();
  DriveIntoTheZone();
  StepSeconds(4.2f);
  // Read after the countdown and before the first gate, so the difference at the end covers the
  // gates as well as the finish.
  const std::int32_t before = Coins();
  // The gates in chain order: each one shows the next, the finish last.
  ASSERT_FALSE(built.checkpoints[1]->gameObject()->activeSelf());
  Teleport(car.get(), glm::vec3(0, 0, 90));
  EXPECT_FALSE(built.checkpoints[0]->gameObject()->activeSelf());
  EXPECT_TRUE(built.checkpoints[1]->gameObject()->activeSelf());
  Teleport(car.get(), glm::vec3(0, 0, 120));
  EXPECT_TRUE(built.checkpoints[2]->gameObject()->activeSelf());
  Teleport(car.get(), glm::vec3(-20, 0, 135));  // beside the road, short of the line
  if (c.letThemFinish) {
    // From the grid at z 60 to the path's end at 170 is 110 m, or 4.4 s at 25 m/s, so 8 s lets the
    // whole field through.
    StepSeconds(8.0f);
    for (const auto& o : built.opponents) EXPECT_FALSE(o->activeSelf()) << "off the road past the finish";
    // RacePostion counts the opponents already home while the race runs; the place shown to the
    // hero comes out one higher.
    EXPECT_EQ(Race::RacePostion, c.opponents);
  }
  EXPECT_TRUE(Race::IsInRace);
  Teleport(car.get(), glm::vec3(0, 0, 150));
  EXPECT_FALSE(Race::IsInRace);
  EXPECT_TRUE(Shown("RaceFinishedPanel"));
  EXPECT_EQ(ui()->RacePositionText->text, std::to_string(c.place));
  EXPECT_EQ(ui()->RaceEarnCoins->text, std::to_string(c.prize));
  EXPECT_EQ(Coins() - before, c.prize);
  EXPECT_EQ(SaveData::Instance->Coins, Coins());
}

INSTANTIATE_TEST_SUITE_P(Places, RacePrizeTest,
                         testing::Values(PlaceCase{3, false, 1, 150}, PlaceCase{2, true, 3, 50},
                                         PlaceCase{6, true, 7, 35}));

// The second argument is the race's own finish amount. It is paid from sixth place down and also
// for place 0, while fourth and fifth share a fixed 20.
TEST(RacePrizeTable, ByPlace) {
  const std::vector<std::pair<int, int>> table = {{1, 150}, {2, 100}, {3, 50}, {4, 20}, {5, 20}, {6, 9}, {0, 9}};
  for (const auto& [place, prize] : table) EXPECT_EQ(Race::Prize(place, 9), prize) << place;
}

TEST_F(RaceTest, OnFootInAnotherCarOrASecondTimeStartsNothing) {
  gameplay_prefabs::BuiltRace& built = AddRace(2);
  Teleport(hero.get(), kStartZone + glm::vec3(0, 0.1f, 0));
  EXPECT_FALSE(Race::IsInRace) << "on foot";
  EXPECT_FALSE(race->RaceIsSet);
  // The hero leaves the zone before getting in, so the next attempt begins with it empty.
  Teleport(hero.get(), glm::vec3(0.0f));

  // Driving, but the car that rolls in is somebody else's.
  GetIn();
  platform::vehicle_kit::CarOptions other;
  other.tag = "Traffic";
  other.position = glm::vec3(-30.0f, 0.0f, 0.0f);
  engine::GameObject* traffic = platform::vehicle_kit::BuildCar(other);
  Step();
  // The hero is at the wheel by now, so this shows that driving is not enough: the car in the zone
  // must be the one being driven.
  Teleport(traffic, kStartZone);
  EXPECT_FALSE(Race::IsInRace) << "not the hero's car";
  Teleport(traffic, glm::vec3(-30.0f, 0.0f, 0.0f));

  DriveIntoTheZone();
  ASSERT_TRUE(Race::IsInRace);
  StepSeconds(4.5f);
  Teleport(car.get(), glm::vec3(0, 0, 90));
  Teleport(car.get(), glm::vec3(0, 0, 120));
  Teleport(car.get(), glm::vec3(0, 0, 150));
  ASSERT_FALSE(Race::IsInRace);
  const std::int32_t coins = Coins();

  DriveIntoTheZone();
  EXPECT_FALSE(Race::IsInRace) << "once per scene load";
  EXPECT_FALSE(race->timerPanel->activeSelf());
  EXPECT_FALSE(HandBrake());
  EXPECT_EQ(Coins(), coins);
  // The finished race stays visible; only a race called off is hidden again.
  EXPECT_TRUE(built.root->activeSelf());
}

TEST_F(RaceTest, ACheckpointWithNoRaceRunningChangesNothing) {
  gameplay_prefabs::BuiltRace& built = AddRace(2);
  // No countdown has shown this race, so the test shows it and its last gate by hand. Otherwise
  // the car would have no active gates to meet.
  built.root->SetActive(true);
  built.checkpoints[2]->gameObject()->SetActive(true);
  GetIn();
  const std::int32_t coins = Coins();
  Teleport(car.get(), glm::vec3(0, 0, 90));
  EXPECT_TRUE(built.checkpoints[0]->gameObject()->activeSelf());
  EXPECT_FALSE(built.checkpoints[1]->gameObject()->activeSelf());
  Teleport(car.get(), glm::vec3(0, 0, 150));
  Teleport(built.opponents[0].get(), glm::vec3(3, 0, 150));
  EXPECT_FALSE(Shown("RaceFinishedPanel"));
  EXPECT_EQ(Coins(), coins);
  EXPECT_TRUE(built.opponents[0]->activeSelf());
  // An opponent crossing the line is neither counted nor hidden unless a race is running.
  EXPECT_EQ(Race::RacePostion, 0);
}

TEST_F(RaceTest, TheRaceIsPickedByTheSeededRandomSource) {
  AddRace(1);
  AddRace(1);
  // A seed whose first draw picks the second race, then the same draw made by the zone.
  std::optional<std::uint32_t> seed;
  // Stops at the first seed whose draw is 1, the index of the second race in the list.
  for (std::uint32_t s = 1; s < 64 && !seed; ++s) {
    engine::Random::InitState(s);
    if (engine::Random::Range(0, 2) == 1) seed = s;
  }
  ASSERT_TRUE(seed);
  GetIn();
  // Seeded last, after the step in GetIn, because a draw made in between would shift the sequence
  // and the zone would get a different number.
  engine::Random::InitState(*seed);
  DriveIntoTheZone();
  ASSERT_TRUE(Race::IsInRace);
  const int shown = races[0].root->activeSelf() ? 0 : 1;
  // This check is what makes the deduction above valid: if the first race is hidden, exactly the
  // second is shown.
  EXPECT_NE(races[0].root->activeSelf(), races[1].root->activeSelf()) << "one race only";
  EXPECT_EQ(shown, 1);
}

TEST_F(RaceTest, HidingTheZoneMidCountdownCallsTheRaceOffAndFreesTheCar) {
  gameplay_prefabs::BuiltRace& built = AddRace(2);
  GetIn();
  DriveIntoTheZone();
  StepSeconds(1.5f);
  ASSERT_TRUE(HandBrake());
  ui()->RaceTriggerOff();  // an objective reached meanwhile hides the race starts
  Step();
  EXPECT_FALSE(HandBrake());
  EXPECT_FALSE(Race::IsInRace);
  EXPECT_FALSE(race->timerPanel->activeSelf());
  EXPECT_FALSE(built.root->activeSelf());
  // 1.5 s plus 4 s is well past the 4 s mark, so a countdown still running would have released the
  // opponents by now.
  StepSeconds(4.0f);
  for (const auto& o : built.opponents) EXPECT_FALSE(o->GetComponent<platform::waypoints::WaypointMover>()->enabled());
}

}  // namespace

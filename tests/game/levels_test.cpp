// The ten levels and the survival level of the game's gameplay scene, each reached and won (or lost)
// by a script through the automation interface, as a player would play them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/text.h"
#include "framework/save_data.h"
#include "game/scenes/city_layout.h"
#include "game/scenes/city_traffic.h"
#include "game/scenes/levels.h"
#include "game/scenes/levels_behaviours.h"
#include "gameplay/character_health.h"
#include "gameplay/level_trigger.h"
#include "gameplay/objective_manager.h"
#include "gameplay/ui_manager.h"
#include "platform/action_controller/action_camera.h"
#include "platform/controls/control_input.h"
#include "tests/game/game_scene_fixture.h"

namespace {

using game_testing::GameSceneTest;
namespace FG = LumoraInteractive::Forgeline;

// A test opens a level through the save, plays it with script text and then reads the state dump,
// the save and the scene. Run gives 0 when the whole script went through and 1 when a command
// failed, so an expected 1 shows that a control is absent or out of reach.
class LevelsTest : public GameSceneTest {
 protected:
  [[nodiscard]] static int Coins() { return FG::SaveData::Instance->Coins; }
  [[nodiscard]] static int SavedLevel() { return FG::SaveData::Instance->Level; }

  // Fights every enemy of the current objective with punch combos, standing in front of each in turn.
  void FightCurrentObjective() {
    // Each round looks the objective up again, because the last enemy's fall can complete it and
    // move the level on. The limit of twelve rounds ends the helper even when an enemy will not go
    // down and is picked again each time.
    for (int round = 0; round < 12; ++round) {
      engine::GameObject* group = game::automation::ScriptRunner::Resolve("objective");
      if (group == nullptr) return;
      engine::GameObject* enemy = nullptr;
      for (int i = 0; i < group->transform()->childCount(); ++i) {
        engine::GameObject* child = group->transform()->GetChild(i)->gameObject();
        // A beaten enemy can still be listed among the children, so being alive is checked before
        // the tag. Children with other tags are passed over.
        if (child->IsAlive() && child->CompareTag("Enemy")) {
          enemy = child;
          break;
        }
      }
      if (enemy == nullptr) return;
      engine::GameObject* hero = Hero();
      // A failed ASSERT leaves this helper, not the test that called it; the caller's own checks
      // on the level's state still run after it.
      ASSERT_NE(hero, nullptr);
      const glm::vec3 at = enemy->transform()->position();
      // The hero is put 1.1 m on the enemy's -Z side and turned to +Z, within reach of a punch.
      // This also spares the script from walking or aiming.
      hero->transform()->SetPosition(at + glm::vec3(0.0f, 0.0f, -1.1f));
      hero->transform()->SetEulerAngles(glm::vec3(0.0f, 0.0f, 0.0f));  // facing +Z, at the enemy
      // At most eight volleys of two punches, 0.35 s apart: 16 punches in about 2.8 s. The loop
      // stops as soon as the enemy is gone.
      for (int hit = 0; hit < 8 && enemy->IsAlive(); ++hit) {
        ASSERT_EQ(Run("click ActionControlsPanel/PunchBtn\nclick ActionControlsPanel/PunchBtn\nwait 0.35"), 0)
            << err_.str();
      }
      EXPECT_FALSE(enemy->IsAlive()) << enemy->name << " is still standing";
    }
  }
};

TEST_F(LevelsTest, TrainingDayTeachesTheHudThenAWalkInTheParkWinsIt) {
  Open(1);
  // The tutorial counts as one of the two objectives, so finishing it leaves the walk to the
  // point.
  ASSERT_EQ(Run("expect-state level.TotalObjectives 2\n"
                "expect-state gameManager.CurrentGameState GamePaused   # the briefing\n"
                "click HideLevelBrief\n"
                "wait 1\n"
                "state\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "TutorialPanel")) << LastState()["panels"].dump();
  // Seven tips, each acknowledged; the highlighted control sits on the overlay meanwhile.
  for (int tip = 1; tip <= 7; ++tip) {
    if (tip == 3) {
      // The punch tip: the button itself sits on the overlay, above the dimming, and still punches.
      EXPECT_NE(game::automation::ScriptRunner::Resolve("TutorialPanel/PunchBtn"), nullptr);
      // While highlighted, the button has left its own panel altogether; it is moved, not copied.
      EXPECT_EQ(game::automation::ScriptRunner::Resolve("ActionControlsPanel/PunchBtn"), nullptr);
      ASSERT_EQ(Run("click TutorialPanel/PunchBtn\n"), 0) << err_.str();
    }
    // The second of waiting covers the delay before the next tip appears. Without it the following
    // click would find no button.
    ASSERT_EQ(Run("click GotIt\nwait 1\n"), 0) << "tip " << tip << ": " << err_.str();
  }
  EXPECT_NE(game::automation::ScriptRunner::Resolve("ActionControlsPanel/PunchBtn"), nullptr) << "put back";
  // After the seventh tip the same click has to fail, which shows that the loop went through all
  // of them.
  EXPECT_EQ(Run("click GotIt"), 1) << "no tip left";
  ASSERT_EQ(Run("expect-state level.CompletedObjectives 1\n"
                "teleport hero objective\nframes 3\n"
                "expect-state level.decided true\n"
                "wait 3\n"
                "state\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "LevelComplete")) << LastState()["panels"].dump();
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Coins(), 50);
}

TEST_F(LevelsTest, OnPatrolIsWonOnFootAndALevelLostByItsClockNamesTheReason) {
  Open(2);
  // The clock does not run during the walk to the first point. Arriving starts it, and waiting 120
  // s from there outlasts what is left of it.
  ASSERT_EQ(Run("click HideLevelBrief\n"
                "teleport hero objective\nframes 2\n"
                "expect-state level.LevelTime 119   # the clock began with the first point\n"
                "wait 120\n"
                "expect-state gameManager.CurrentGameState GameLoose\n"
                "wait 3\n"
                "state\n"),
            0)
      << err_.str();
  const auto lost = LastState();
  EXPECT_TRUE(HasPanel(lost, "LevelFailed")) << lost["panels"].dump();
  EXPECT_TRUE(HasPanel(lost, "ReasonPanel")) << lost["panels"].dump();
  EXPECT_EQ(Controller()->Interface.ReasonText->text, "Out of time, or out of strength!");
  // A lost level neither moves the save on nor pays anything, so the player can try level 2 again
  // with the same purse.
  EXPECT_EQ(SavedLevel(), 2);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(LevelsTest, ParkBrawlIsWonByPunchingDownTheBrawlers) {
  Open(3);
  // Arriving at the first point completes it and makes the group of brawlers the current
  // objective, which is what the fight helper looks up.
  ASSERT_EQ(Run("click HideLevelBrief\nteleport hero objective\nframes 2\nexpect-state level.CompletedObjectives 1\n"),
            0)
      << err_.str();
  FightCurrentObjective();
  ASSERT_EQ(Run("expect-state level.decided true\nwait 3\nexpect-state save.Level 4\n"), 0) << err_.str();
  EXPECT_EQ(Coins(), 60);
  // Winning is not enough here: the hero must also come out of the brawl with health left.
  EXPECT_GT(Hero()->GetComponent<CharacterHealth>()->currentHealth(), 0.0f);
}

TEST_F(LevelsTest, CrossfireIsWonByTakingDownTheGunmen) {
  Open(4);
  ASSERT_EQ(Run("click HideLevelBrief\nteleport hero objective\nframes 2\nexpect-state level.CompletedObjectives 1\n"),
            0)
      << err_.str();
  // The helper moves the hero right up to each gunman, so this shows that they can be beaten by
  // punches, not how well one gets near them under fire.
  FightCurrentObjective();
  ASSERT_EQ(Run("expect-state level.decided true\nwait 3\nexpect-state save.Level 5\n"), 0) << err_.str();
  EXPECT_EQ(Coins(), 70);
}

TEST_F(LevelsTest, GetawayCountsOnlyArrivalsByCar) {
  Open(5);
  // The starting place is noted before the teleport, because the car stands there and the hero
  // must be brought back to it to get in.
  const glm::vec3 spawn = Hero()->transform()->position();
  ASSERT_EQ(Run("click HideLevelBrief\nteleport hero objective\nframes 2\n"
                "expect-state level.CompletedObjectives 0   # on foot: the prompt to get a car\n"),
            0)
      << err_.str();
  engine::GameObject* prompt = engine::GameObject::Find("GetVehiclePanel");
  ASSERT_NE(prompt, nullptr);
  EXPECT_TRUE(prompt->activeInHierarchy());
  Hero()->transform()->SetPosition(spawn);  // back by the car
  // The e key is held for two frames and then released, which puts the hero at the wheel. The same
  // teleport that was refused on foot now counts, and the second one wins the level.
  ASSERT_EQ(Run("click GetVehiclePanel/Close\nframes 2\n"
                "key e down\nframes 2\nkey e up\nframes 2\n"
                "teleport hero objective\nframes 3\nexpect-state level.CompletedObjectives 1\n"
                "teleport hero objective\nframes 3\nexpect-state level.decided true\nwait 3\n"
                "expect-state save.Level 6\n"),
            0)
      << err_.str();
  EXPECT_EQ(Coins(), 90);
}

TEST_F(LevelsTest, StreetRaceIsWonAtTheFinishAndPaysThePrizeAndTheReward) {
  Open(6);
  // The order is that of a real race: reach the start by car, sit out the countdown, pass the
  // three checkpoints in turn and cross the finish. The last teleport goes to the objective that
  // follows the race.
  ASSERT_EQ(Run("click HideLevelBrief\nframes 2\n"
                "key e down\nframes 2\nkey e up\nframes 2\n"
                "teleport hero objective\nframes 3\n"
                "expect-state level.CompletedObjectives 1\n"
                "wait 4.5      # 3, 2, 1, GO\n"
                "teleport hero \"Checkpoint 1\"\nframes 3\n"
                "teleport hero \"Checkpoint 2\"\nframes 3\n"
                "teleport hero \"Checkpoint 3\"\nframes 3\n"
                "teleport hero Finish\nframes 3\n"
                "teleport hero objective\nframes 3\n"
                "expect-state level.decided true\nwait 3\nexpect-state save.Level 7\nstate\n"),
            0)
      << err_.str();
  EXPECT_TRUE(engine::GameObject::Find("RaceFinishedPanel") != nullptr);
  // The race's prize and the level's reward are paid separately, and the purse must show both: 230
  // coins.
  EXPECT_EQ(Coins(), 150 + 80);  // first over the line, with most of the clock left
}

TEST_F(LevelsTest, RooftopCourierIsFlownByAFlyingHero) {
  Open(7, 2);
  // Hero 2 is opened because he can fly. The level has three deliveries, each becoming the
  // objective once the one before is reached, so the same teleport line leads to a new place each
  // time.
  ASSERT_EQ(Run("expect-state save.CanFly true\nclick HideLevelBrief\nclick FlyActiveBtn\nframes 2\n"
                "teleport hero objective\nframes 3\nexpect-state level.CompletedObjectives 1\n"
                "teleport hero objective\nframes 3\nexpect-state level.CompletedObjectives 2\n"
                "teleport hero objective\nframes 3\nexpect-state level.decided true\nwait 3\n"
                "expect-state save.Level 8\n"),
            0)
      << err_.str();
}

TEST_F(LevelsTest, HeroOneHasNoFlyButton) {
  // The same level as above with the other hero: what differs is the ability to fly, and with it
  // the button.
  Open(7, 1);
  ASSERT_EQ(Run("expect-state save.CanFly false\nclick HideLevelBrief\nframes 2\n"), 0) << err_.str();
  EXPECT_EQ(Run("click FlyActiveBtn"), 1);
}

TEST_F(LevelsTest, TheClimbIsWonByHookingUpTheTower) {
  const game::city::Building& tower = game::levels::ClimbTarget();
  // The spot carries the yaw and pitch that bring the tower's wall into the hook's aim. The test
  // uses them further down in place of a player's eye.
  const std::optional<game::levels::HookSpot> spot = game::levels::FindHookSpot(tower, nullptr);
  ASSERT_TRUE(spot.has_value()) << "no street sees the top of any tower";
  // The target need not be the tallest building, but it must come close: with a tallest of 100 m,
  // at least 85 m.
  EXPECT_GE(tower.height, 0.85f * game::city::TallestBuilding().height) << "among the tallest of the city";
  Open(8);
  // The first objective is the point in the street from which the hook is fired, so the teleport
  // also puts the hero where the spot's angles hold.
  ASSERT_EQ(Run("click HideLevelBrief\nclick HookUI\nteleport hero objective\nframes 3\n"
                "expect-state level.CompletedObjectives 1\n"),
            0)
      << err_.str();
  // The controller holds its interface by a more general type; the camera is a member of this one,
  // hence the cast.
  auto* hud = dynamic_cast<UiManager*>(Controller()->uiManager.get());
  ASSERT_NE(hud, nullptr);
  platform::action_controller::ActionCamera* camera = hud->actionCamera.get();
  ASSERT_NE(camera, nullptr);
  // The player turns the camera to the wall and looks up at its top (the look input written as the
  // mouse would give it), then fires the hook.
  platform::ControlInput::SetSource({});
  camera->SetYaw(spot->yaw);
  // The pitches are added because the camera's counts downwards and the spot's upwards. From a
  // camera pitch of 10 to a spot pitch of 50 the turn is 60, and dividing by lookSpeed gives the
  // input that makes it in one frame.
  platform::ControlInput::State().look.y = (camera->pitch() + spot->pitch) / camera->lookSpeed;
  Step();
  // The input is a rate of turning per frame, so it is cleared after a single step. Left in place
  // it would turn the camera on past the wall.
  platform::ControlInput::State().look.y = 0.0f;
  StepSeconds(0.5f);
  // The sight at the middle of the screen turns green: the hook has the wall in its aim.
  engine::GameObject* sight = game::automation::ScriptRunner::Resolve("HookUi/HookSight");
  ASSERT_NE(sight, nullptr);
  // Green is told by the lack of red, which leaves the exact shade free to change.
  EXPECT_LT(sight->GetComponent<engine::Text>()->color.r, 0.5f);
  ASSERT_EQ(Run("click HookUi/HookBtn\n"), 0) << err_.str();
  float highest = 0.0f;
  // The climb gets at most 6 s at 60 frames a second, and the loop ends early once the level is
  // decided.
  for (int i = 0; i < 6 * 60 && !Controller()->IsLevelDecided(); ++i) {
    Step();
    // The highest point is kept, since the hero may already be lower again when the loop ends.
    highest = std::max(highest, Hero()->transform()->position().y);
  }
  EXPECT_TRUE(Controller()->IsLevelDecided());
  EXPECT_GT(highest, tower.height - 4.0f) << "pulled up the wall to the roof's edge";
  ASSERT_EQ(Run("wait 3\nexpect-state save.Level 9\n"), 0) << err_.str();
}

TEST_F(LevelsTest, HotZoneFiresAndWiresLoseTheLevelWithTheirReason) {
  struct Case {
    const char* zone;
    const char* reason;
  };
  // Every case opens the level afresh, because the loss before it has decided the level. The two
  // zones must give different reasons, so the text cannot come from a common default.
  for (const Case& c : {Case{"Fire 1", "You ran into the fire!"}, Case{"Live Wire 2", "You touched a live wire!"}}) {
    Open(9);
    ASSERT_EQ(Run(std::string("click HideLevelBrief\nteleport hero \"") + c.zone + "\"\nframes 3\n" +
                  "expect-state gameManager.CurrentGameState GameLoose\nwait 3\nstate\n"),
              0)
        << c.zone << ": " << err_.str();
    EXPECT_TRUE(HasPanel(LastState(), "ReasonPanel")) << LastState()["panels"].dump();
    EXPECT_EQ(Controller()->Interface.ReasonText->text, c.reason);
    // Two losses in a row leave the save at level 9, ready for the winning run below.
    EXPECT_EQ(SavedLevel(), 9);
  }
  // Going round them wins.
  Open(9);
  // The teleports go from point to point and so never touch a fire or a wire on the way.
  ASSERT_EQ(
      Run("click HideLevelBrief\n"
          "teleport hero objective\nframes 3\nteleport hero objective\nframes 3\nteleport hero objective\nframes 3\n"
          "expect-state level.decided true\nwait 3\nexpect-state save.Level 10\n"),
      0)
      << err_.str();
  EXPECT_EQ(Coins(), 120);
}

TEST_F(LevelsTest, FinalShowdownEndsTheGameOnTheGameCompleteScreen) {
  Open(10);
  // The finale mixes the kinds of objective: arrive by car, get out with the panel's own button,
  // fight on foot, then reach the last point. Getting out comes before the fight because the
  // punches are given through the controls on foot.
  ASSERT_EQ(Run("click HideLevelBrief\nframes 2\nkey e down\nframes 2\nkey e up\n"
                "frames 2\nteleport hero objective\nframes 3\nexpect-state level.CompletedObjectives 1\n"
                "click DriverControlsPanel/Interact\nframes 3\n"),
            0)
      << err_.str();
  FightCurrentObjective();
  ASSERT_EQ(Run("expect-state level.CompletedObjectives 2\nteleport hero objective\nframes 3\n"
                "expect-state level.decided true\nwait 3\nstate\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "GameComplete")) << LastState()["panels"].dump();
  // The saved level goes one past the last of the ten, so a save at 11 stands for a finished game.
  EXPECT_EQ(SavedLevel(), 11);
  // With no level left, the button for the next one leads to the main menu instead.
  ASSERT_EQ(Run("click GameComplete/LoadNextLevel\nwait 1\nexpect-state gameManager.NextSceneToLoad MainMenu\n"), 0)
      << err_.str();
}

TEST_F(LevelsTest, SurvivalIsOutlastedHighAboveTheAttackers) {
  Open(1, 2, FG::GameMode::SurvivalMode);
  // Three seconds of climbing take hero 2 out of the attackers' reach. After 30 s of waiting the
  // level must still be open and after 60 s it must be won, in line with the limit of 60 s.
  ASSERT_EQ(Run("expect-state level.mode SurvivalMode\nexpect-state level.TotalObjectives 1\n"
                "click HideLevelBrief\nclick FlyActiveBtn\nhold Space 3\n"
                "wait 30\nexpect-state level.decided false\n"
                "wait 30\nexpect-state level.decided true\nexpect-state level.CompletedObjectives 1\nwait 4\nstate\n"),
            0)
      << err_.str() << " hero at y " << Hero()->transform()->position().y;
  EXPECT_TRUE(HasPanel(LastState(), "GameComplete")) << LastState()["panels"].dump();
  // Survival ends on the same screen whether won or lost, as the test of the hero who stands still
  // shows. The coins tell the two apart: 50 here and none there.
  EXPECT_FALSE(HasPanel(LastState(), "LevelFailed"));
  EXPECT_EQ(Coins(), 50);
  // Attackers must really have come, or the hero would have outlasted nothing.
  EXPECT_GT(engine::GameObject::Find("Waves")->GetComponent<EnemyWaves>()->spawned(), 3);
}

TEST_F(LevelsTest, ASaveNamingNoSuchHeroOrLevelStillPlays) {
  // Both numbers are out of range and are handled differently: level 42 falls back to level 10,
  // the last one, while hero 7 leaves the level with no hero at all.
  Open(42, 7);  // edited by hand, or left by a later version of the game
  EXPECT_TRUE(LogHas("Player->7 has not been assigned in the inspector !"));
  // No hero to hand over: the controls stay faded out and dead, the level's own HUD still works.
  ASSERT_EQ(Run("expect-state level.currentLevel 10\nexpect-state level.hero null\nclick HideLevelBrief\n"
                "click PauseGame\nclick PauseScreen/ResumeGame\nwait 1\n"),
            0)
      << err_.str();
  // The level's own buttons worked above, but this one belongs to the hero's controls and must
  // refuse the click.
  EXPECT_EQ(Run("click HookUI"), 1);
}

TEST_F(LevelsTest, SurvivalTakesHugeFramesAndAStoppedClock) {
  Open(1, 1, FG::GameMode::SurvivalMode);
  ASSERT_EQ(Run("click HideLevelBrief\n"), 0) << err_.str();
  engine::Time::timeScale = 0.0f;
  // Thirty frames pass with the clock stopped, so arrivals must depend on game time and not on the
  // number of frames.
  Step(30);
  EXPECT_EQ(engine::GameObject::Find("Waves")->GetComponent<EnemyWaves>()->spawned(), 0)
      << "nothing comes while time stands";
  engine::Time::timeScale = 1.0f;
  // Five frames of 30 s make 150 s of game time. Spawning that caught up on all the missed time in
  // a loop could exceed five arrivals, so the upper bound holds it to one a frame.
  Step(5, 30.0f);  // a machine that stalled: each frame half a minute
  const int spawned = engine::GameObject::Find("Waves")->GetComponent<EnemyWaves>()->spawned();
  EXPECT_GE(spawned, 1);
  EXPECT_LE(spawned, 5) << "at most one arrival a frame";
}

TEST_F(LevelsTest, SurvivalIsLostByAHeroWhoStandsStill) {
  Open(1, 1, FG::GameMode::SurvivalMode);
  // Hero 1 gets no commands after the briefing, so the attackers reach him and bring him down
  // before the 60 s are over.
  ASSERT_EQ(Run("click HideLevelBrief\nwait 60\nexpect-state gameManager.CurrentGameState GameLoose\nwait 6\nstate\n"),
            0)
      << err_.str();
  EXPECT_TRUE(HasPanel(LastState(), "GameComplete")) << LastState()["panels"].dump();
  EXPECT_EQ(Coins(), 0);
}

}  // namespace

namespace {

// What a player who goes straight for the points needs, leg by leg, once the clock runs (it starts
// with the first point): streets are walked round blocks, so distances count along both axes.
float SecondsFor(const glm::vec3& from, const glm::vec3& to, const engine::GameObject* marker) {
  // A target 30 m east and 40 m north counts as 70 m, not the 50 m of the straight line.
  const float streets = std::abs(to.x - from.x) + std::abs(to.z - from.z);
  const LevelTrigger* trigger = marker->GetComponent<LevelTrigger>();
  // A group of enemies without a trigger takes 12 s for each enemy plus the walk at 6.8 m/s. Three
  // enemies 68 m away need 36 + 10 = 46 s.
  if (const auto* counter = marker->GetComponent<ObjectiveManager>(); counter != nullptr && trigger == nullptr) {
    return 12.0f * static_cast<float>(counter->totalEnemies) + streets / 6.8f;
  }
  // By car the same streets go by at 15 m/s, so 150 m take 10 s, and no climb is added.
  if (trigger != nullptr && trigger->isVechicalMission) return streets / 15.0f;
  // A point more than 1 m up is on a roof and costs a flat 15 s on top, whatever the height: 68 m
  // of street and a roof make 25 s.
  const float climb = to.y > 1.0f ? 15.0f : 0.0f;  // to the hook spot's aim, and up
  return streets / 6.8f + climb;
}

// How near the city's traffic comes to `p`, along the lanes of every loop.
float DistanceToTraffic(const glm::vec3& p) {
  float nearest = 1e9f;
  for (const game::city::TrafficLoop& loop : game::city::TrafficLoops()) {
    const std::vector<glm::vec3> lane = game::city::LaneWaypoints(loop);
    for (std::size_t i = 0; i < lane.size(); ++i) {
      // The lane is a closed loop, so the modulo joins the last waypoint back to the first.
      const glm::vec2 a(lane[i].x, lane[i].z), b(lane[(i + 1) % lane.size()].x, lane[(i + 1) % lane.size()].z);
      const glm::vec2 q(p.x, p.z);
      // t is where the point falls along the segment, held between the two ends: from (0, 0) to
      // (10, 0), the point (13, 4) gives 1.3, held at 1, and so a distance of 5. The tiny lower
      // bound avoids dividing by zero when two waypoints coincide.
      const float t = glm::clamp(glm::dot(q - a, b - a) / std::max(1e-6f, glm::dot(b - a, b - a)), 0.0f, 1.0f);
      nearest = std::min(nearest, glm::distance(q, a + t * (b - a)));
    }
  }
  return nearest;
}

// No scene is loaded here. The levels are built directly and their layout is checked as data, so a
// misplaced point or a tight clock shows up without playing the level.
class LevelLayoutTest : public testing_support::EngineTest {};

TEST_F(LevelLayoutTest, EveryPointStandsInTheOpenAndEveryClockLeavesTimeToSpare) {
  game::levels::LevelSite site;
  const game::levels::BuiltLevels built = game::levels::BuildLevels(site);
  ASSERT_EQ(built.levels.size(), static_cast<std::size_t>(game::levels::kLevelCount));
  int n = 0;
  for (const auto& level : built.levels) {
    ++n;
    SCOPED_TRACE("level " + std::to_string(n) + " " + level.LevelName);
    EXPECT_TRUE(level.EnableTimer);
    EXPECT_TRUE(level.EnableRewards);
    ASSERT_FALSE(level.LevelRewards.empty());
    ASSERT_FALSE(level.Objectives.empty());
    glm::vec3 at = level.PrimaryPlayer.SpawnPoint->position();
    float needed = 0.0f;
    // The clock starts with the first point reached, so the way there from the spawn point costs
    // nothing. Counting begins with the leg after it.
    bool clockRuns = false;
    for (const auto& objective : level.Objectives) {
      EXPECT_FALSE(objective.Instruction.empty());
      const engine::GameObject* marker = objective.ObjectiveMarker.get();
      ASSERT_NE(marker, nullptr) << objective.Instruction;
      const glm::vec3 to = marker->transform()->position();
      // Roof points are left out of this check, since they lie within a building's outline by
      // design.
      if (marker->GetComponent<LevelTrigger>() != nullptr && to.y < 1.0f) {
        EXPECT_FALSE(game::city::OnRiver(to.x, to.z)) << objective.Instruction;
        for (const game::city::Building& b : game::city::Buildings()) {
          // The sizes are full widths, so half of each is taken to either side: a building 20 m
          // wide centred at x 100 covers 90 to 110.
          EXPECT_FALSE(std::abs(to.x - b.centre.x) < 0.5f * b.size.x && std::abs(to.z - b.centre.z) < 0.5f * b.size.y)
              << objective.Instruction << " stands inside a building";
        }
      }
      if (const LevelTrigger* trigger = marker->GetComponent<LevelTrigger>();
          trigger != nullptr && (trigger->isVechicalMission || trigger->isflyMission)) {
        // Anything but the hero's own arrival sets off a prompt here: no traffic may drive through.
        EXPECT_GT(DistanceToTraffic(to), 10.0f) << objective.Instruction;
      }
      if (marker->GetComponent<LevelTrigger>() != nullptr && to.y > 1.0f) {
        // A roof: hero 1, who cannot fly, hooks up to it from the street.
        const auto roof = std::find_if(
            game::city::Buildings().begin(), game::city::Buildings().end(), [&to](const game::city::Building& b) {
              // A roof point is expected at the centre of its building, which is how the building
              // is found again. A point moved towards the roof's edge would fail the check that
              // follows.
              return std::abs(b.centre.x - to.x) < 0.1f && std::abs(b.centre.z - to.z) < 0.1f;
            });
        ASSERT_NE(roof, game::city::Buildings().end()) << objective.Instruction;
        EXPECT_TRUE(game::levels::FindHookSpot(*roof, nullptr).has_value()) << objective.Instruction;
      }
      if (marker->GetComponent<LevelTrigger>() == nullptr && marker->GetComponent<ObjectiveManager>() == nullptr) {
        // The skip also leaves `at` and `clockRuns` alone, so the next objective is still treated
        // as the first point.
        continue;  // the tutorial: no point, and the clock waits for the first one
      }
      // The leg is timed before `at` moves on, so it runs from the previous point to this one.
      if (clockRuns) needed += SecondsFor(at, to, marker);
      clockRuns = true;
      at = to;
    }
    const float limit = static_cast<float>(level.TimeLimitSeconds());
    // A fifth of the limit must be left over: with a clock of 120 s, the estimate has to stay
    // under 96 s.
    EXPECT_LT(needed, 0.8f * limit) << "needs " << needed << " s of " << limit;
  }
  // The survival tests wait in step with these 60 s; a different limit would need their scripts
  // changed too.
  EXPECT_EQ(built.survival.TimeLimitSeconds(), 60);
  EXPECT_EQ(built.survival.Objectives.size(), 1u);
}

}  // namespace

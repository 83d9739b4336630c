/*
 * Exercises the HUD manager through its buttons and direct calls: hits, flight, race results,
 * prompts and changes of hero. Punch and kick presses are gathered in a window of 0.2 s of game
 * time; when it closes, their number and the first button decide the hit, and a hit starts a
 * seven-second fight stance. Most tests press HUD buttons by path, so the wiring of the buttons is
 * covered along with the logic behind them. One fixture logs the hero's animator states and can
 * step in hundredths of a second; the second leaves both out and covers time scale, a long frame
 * and a destroyed HUD.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/ui/text.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "gameplay/race.h"
#include "platform/action_controller/action_character.h"
#include "platform/action_controller/action_input.h"
#include "platform/flight/flight.h"
#include "platform/third_person/third_person_character.h"
#include "platform/vehicle_kit/follow_camera.h"
#include "platform/vehicle_kit/vehicle_driver.h"
#include "tests/gameplay/gameplay_fixture.h"

namespace {

using gameplay_testing::GameplayTest;
using gameplay_testing::StateLog;
using LumoraInteractive::Forgeline::FGL_SaveSystem;
using LumoraInteractive::Forgeline::SaveData;

constexpr float kFrame = 1.0f / 100.0f;  // fine frames, so press times land where the table says

// Adds a log of the animator states the hero enters. StepTo aims at a time counted from a fixed
// origin, so rounding does not build up from one press to the next, and its small tolerance keeps
// a rounding error from costing an extra frame.
class UiManagerTest : public GameplayTest {
 protected:
  void SetUp() override {
    GameplayTest::SetUp();
    log = hero->AddComponent<StateLog>();
  }
  // Steps to `t` seconds after `origin`.
  void StepTo(float origin, float t) {
    while (engine::Time::time < origin + t - 1e-4f) Step(1, kFrame);
  }
  // A component of the hero, so it is gone once the hero is destroyed.
  StateLog* log = nullptr;
};

struct PressCase {
  std::string name;
  std::vector<std::pair<float, char>> presses;  // time after the first press, 'P' punch or 'K' kick
  std::vector<std::string> hits;                // the hit states entered, in order
  bool combo;
};

class HitWindowTest : public UiManagerTest, public testing::WithParamInterface<PressCase> {};

TEST_P(HitWindowTest, PressesInsideTheWindowDecideTheHit) {
  const PressCase& c = GetParam();
  const float origin = engine::Time::time;
  for (const auto& [at, button] : c.presses) {
    StepTo(origin, at);
    if (button == 'P') hud.Press("ActionControlsPanel/PunchBtn");
    if (button == 'K') hud.Press("ActionControlsPanel/KickBtn");
  }
  // The latest press in the table is at 0.8 s and its window closes at 1.0 s, so by 1.5 s each
  // case is decided.
  StepTo(origin, 1.5f);
  std::vector<std::string> hits;
  // The log also takes in states that are not hits; only the four hit states are compared, in the
  // order entered.
  for (const std::string& s : log->entered) {
    if (s == "Punch" || s == "PunchCombo" || s == "Kick" || s == "KickCombo") hits.push_back(s);
  }
  EXPECT_EQ(hits, c.hits);
  EXPECT_EQ(UiManager::playerIsHitting, !c.hits.empty());  // no enemy took it
  EXPECT_EQ(UiManager::hitIsCombo, c.combo);
  // The counter goes back to zero even when the window produced no hit, as with three presses; a
  // leftover count would spoil the next window.
  EXPECT_EQ(ui()->clickedCounter, 0);
}

// One press gives a plain hit and two give a combo named after the first button, so punch then
// kick is a PunchCombo. Three presses give nothing at all. A press at 0.8 s is long past the first
// window and opens one of its own, which is why that case ends with two plain hits.
INSTANTIATE_TEST_SUITE_P(
    Presses, HitWindowTest,
    testing::Values(PressCase{"TwoPunchesApartByATenth", {{0.0f, 'P'}, {0.1f, 'P'}}, {"PunchCombo"}, true},
                    PressCase{"OnePunch", {{0.0f, 'P'}}, {"Punch"}, false},
                    PressCase{"ThreePunches", {{0.0f, 'P'}, {0.05f, 'P'}, {0.1f, 'P'}}, {}, false},
                    PressCase{"TwoKicks", {{0.0f, 'K'}, {0.15f, 'K'}}, {"KickCombo"}, true},
                    PressCase{"PunchThenKickIsAPunchCombo", {{0.0f, 'P'}, {0.1f, 'K'}}, {"PunchCombo"}, true},
                    PressCase{"KickThenPunchIsAKickCombo", {{0.0f, 'K'}, {0.1f, 'P'}}, {"KickCombo"}, true},
                    PressCase{"PressesInTwoWindows", {{0.0f, 'P'}, {0.8f, 'K'}}, {"Punch", "Kick"}, false}),
    [](const testing::TestParamInfo<PressCase>& info) { return info.param.name; });

TEST_F(UiManagerTest, APlainPunchComesOnlyOnceTheWindowCloses) {
  const float origin = engine::Time::time;
  hud.Press("ActionControlsPanel/PunchBtn");
  // 0.17 s and 0.23 s sit on either side of the 0.2 s window. The stance begins with the hit, not
  // with the press.
  StepTo(origin, 0.17f);
  EXPECT_FALSE(UiManager::playerIsHitting);
  EXPECT_FALSE(heroAnim()->GetBool("FightMood"));
  StepTo(origin, 0.23f);
  EXPECT_TRUE(UiManager::playerIsHitting);
  EXPECT_TRUE(heroAnim()->GetBool("FightMood"));
  EXPECT_EQ(log->Count("Punch"), 1);
}

TEST_F(UiManagerTest, TheStanceLastsSevenSecondsAfterTheLastHit) {
  const float origin = engine::Time::time;
  hud.Press("ActionControlsPanel/PunchBtn");  // lands at 0.2
  StepTo(origin, 6.0f);
  hud.Press("ActionControlsPanel/PunchBtn");  // lands at 6.2
  // The first hit alone would end the stance at 0.2 + 7 = 7.2 s, so at 7.5 s only the second hit
  // can be keeping it up. That one ends it at 6.2 + 7 = 13.2 s, between the last two checks.
  StepTo(origin, 7.5f);
  EXPECT_TRUE(heroAnim()->GetBool("FightMood")) << "the first hit's end was cancelled by the second";
  StepTo(origin, 13.1f);
  EXPECT_TRUE(heroAnim()->GetBool("FightMood"));
  StepTo(origin, 13.3f);
  EXPECT_FALSE(heroAnim()->GetBool("FightMood"));
}

TEST_F(UiManagerTest, AfterTheLossTheStanceStaysAndTheLossIsReportedOnce) {
  hud.Press("ActionControlsPanel/PunchBtn");
  // Long enough for the punch to land, so the stance is already on when the loss comes.
  StepSeconds(0.5f);
  ui()->GameLoose(0);
  ui()->GameLoose(3);
  // Eight seconds outlast the seven of the stance, so its normal end would have shown by now.
  StepSeconds(8.0f);
  EXPECT_TRUE(heroAnim()->GetBool("FightMood"));
  // Only the argument of the first call, 0, reaches the controller; the later 3 is dropped.
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});
  EXPECT_EQ(LogCount("Game loose is being called multiple times !"), 0u) << "the HUD's own guard stops the second";
  EXPECT_TRUE(UiManager::GameIsOver);
}

TEST_F(UiManagerTest, TheHudStartingClearsALossOfAnEarlierScene) {
  // The flag is static and outlives the HUD that set it. A HUD built afterwards resets it when it
  // starts during the next step.
  UiManager::GameIsOver = true;
  (void)gameplay_prefabs::BuildHud();
  Step();
  EXPECT_FALSE(UiManager::GameIsOver);
}

TEST_F(UiManagerTest, FlyingFromOnFootAndLandingAgain) {
  ASSERT_TRUE(hud.Press("NotFlyBtns/FlyActiveBtn"));
  engine::Rigidbody* body = heroBody();
  // Checked without a step in between: the press itself switches body, panels, controllers and
  // cameras. The mass tells the modes apart, 80 in flight and 1 on foot.
  EXPECT_EQ(body->mass, 80.0f);
  EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::ContinuousDynamic);
  EXPECT_TRUE(Shown("FlyControls"));
  for (const char* hidden : {"NotFlyBtns", "ActionControlsPanel", "DriverControlsPanel"}) {
    EXPECT_FALSE(Shown(hidden)) << hidden;
  }
  EXPECT_TRUE(platform::flight::FlightController::AllowFly());
  EXPECT_TRUE(ui()->FlyScirpt->enabled() && ui()->flyBase->enabled() && ui()->flyMove->enabled());
  EXPECT_TRUE(ui()->FlyCamera->enabled());
  EXPECT_FALSE(ui()->NormalCamera->enabled());
  EXPECT_FALSE(ui()->actionCharacter->enabled());
  // The scripts for walking with the third-person character and for driving must be off too, or
  // they would compete with flight for the same body.
  EXPECT_FALSE(ui()->charScript->enabled() || ui()->charController->enabled() || ui()->vehicleDriver->enabled());
  EXPECT_EQ(heroAnim()->runtimeAnimatorController()->name(), "_Animator/CharacterController");
  EXPECT_FALSE(ui()->ActionCameraObject->activeSelf());
  EXPECT_TRUE(ui()->DriveCamera->activeSelf());

  // No input is set during this second, so the climb past 2 m comes from taking off alone.
  StepSeconds(1.0f);
  const float high = hero->transform()->position().y;
  EXPECT_GT(high, 2.0f) << "the hero lifts off";
  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(1.0f);
  Input().move = glm::vec2(0.0f);
  EXPECT_GT(hero->transform()->position().z, 8.0f) << "and flies where the stick points";
  EXPECT_EQ(body->mass, 80.0f) << "still in the air";

  // No button ends the flight here. Reaching the ground while descending is enough to bring back
  // everything the take-off switched.
  Input().descend = true;
  StepSeconds(3.0f);
  Input().descend = false;
  EXPECT_LT(hero->transform()->position().y, 0.2f);
  EXPECT_EQ(body->mass, 1.0f);
  EXPECT_EQ(body->collisionDetectionMode, engine::CollisionDetectionMode::Discrete);
  EXPECT_TRUE(Shown("ActionControlsPanel"));
  EXPECT_TRUE(Shown("NotFlyBtns"));
  EXPECT_FALSE(Shown("FlyControls"));
  EXPECT_FALSE(Shown("DriverControlsPanel"));
  EXPECT_FALSE(platform::flight::FlightController::AllowFly());
  EXPECT_FALSE(ui()->FlyScirpt->enabled() || ui()->flyBase->enabled() || ui()->flyMove->enabled());
  EXPECT_TRUE(ui()->actionCharacter->enabled() && ui()->actionInput->enabled());
  EXPECT_FALSE(ui()->charScript->enabled() || ui()->vehicleDriver->enabled());
  EXPECT_EQ(heroAnim()->runtimeAnimatorController()->name(), "_Animator/ActionShooterMeleev2");
  EXPECT_TRUE(ui()->ActionCameraObject->activeSelf());
  EXPECT_TRUE(body->useGravity);
}

// One key serves both directions, since it clicks whichever of the fly and land buttons is
// showing. It is released after a single step each time, so the second use counts as a new press.
TEST_F(UiManagerTest, TheLandButtonDropsTheHeroWhoLandsOnFoot) {
  Input().fly = true;  // the fly key clicks the shown fly button
  Step();
  Input().fly = false;
  StepSeconds(1.0f);
  ASSERT_GT(hero->transform()->position().y, 2.0f);
  ASSERT_TRUE(Shown("FlyControls"));
  Input().fly = true;  // now the land button
  Step();
  Input().fly = false;
  // The hero falls without the descend input, and the switch to on-foot mode comes with the
  // landing.
  StepSeconds(3.0f);
  EXPECT_EQ(heroBody()->mass, 1.0f);
  EXPECT_TRUE(Shown("ActionControlsPanel"));
  EXPECT_LT(hero->transform()->position().y, 0.2f);
}

TEST_F(UiManagerTest, RaceFinishedShowsTheResultAndSavesThePrize) {
  GameManager().InitializeGame();
  SaveData::Instance->Coins = 1000;
  ui()->RaceFinished(2, 150);
  EXPECT_EQ(ui()->RacePositionText->text, "2");
  EXPECT_EQ(ui()->RaceEarnCoins->text, "150");
  EXPECT_EQ(SaveData::Instance->Coins, 1150);
  EXPECT_TRUE(Shown("RaceFinishedPanel"));
  // With the instance in memory dropped, the 1150 read below can only come from the saved file.
  SaveData::Instance = nullptr;
  FGL_SaveSystem::LoadProgress();
  EXPECT_EQ(SaveData::Instance->Coins, 1150) << "written to the file";
}

TEST_F(UiManagerTest, ARacePrizeAtTheTopOfTheBalanceDoesNotWrap) {
  GameManager().InitializeGame();
  // 2147483600 + 150 is 103 more than a signed 32-bit integer can hold. The balance must stop at
  // 2147483647 rather than turn negative.
  SaveData::Instance->Coins = 2147483600;
  ui()->RaceFinished(1, 150);
  EXPECT_EQ(SaveData::Instance->Coins, 2147483647);
}

TEST_F(UiManagerTest, PromptsTogglesAndTheResultButton) {
  ui()->GetCarPanel();
  ui()->GetSuperHero();
  EXPECT_TRUE(Shown("GetVehiclePanel"));
  EXPECT_TRUE(Shown("GetSuperHeroPanel"));
  hud.Press("GetVehiclePanel/Close");
  EXPECT_FALSE(Shown("GetVehiclePanel"));

  for (const char* path : {"ActionControlsPanel/SetShootingControls", "ActionControlsPanel/HookUI"}) {
    // The button and the panel it toggles have different names, and HookUi is not a child of
    // ActionControlsPanel, so the panel is chosen by the path's ending.
    const char* panel = std::string(path).ends_with("HookUI") ? "HookUi" : "ActionControlsPanel/ShootingControls";
    ASSERT_FALSE(Shown(panel));
    hud.Press(path);
    EXPECT_TRUE(Shown(panel)) << path;
    hud.Press(path);
    EXPECT_FALSE(Shown(panel)) << path;
  }

  // This fixture sets up no race triggers, so the test supplies an object for RaceTriggerOff to
  // hide.
  engine::GameObject* triggers = engine::GameObject::Create("RaceTriggers");
  ui()->RaceTriggerManager = triggers;
  ui()->RaceTriggerOff();
  EXPECT_FALSE(triggers->activeSelf());

  ui()->TaskComplete();
  EXPECT_EQ(controller->statusChecks, std::vector<int>{0});

  bool loaded = false;
  // Stands in for the real loading scene, so the result button can be followed as far as the scene
  // change without building one.
  engine::SceneManager::Register("LoadingScreen", [&loaded] { loaded = true; });
  ui()->RaceFinished(1, 150);
  ASSERT_TRUE(hud.Press("RaceFinishedPanel/raceFinishedBtn"));
  Step();
  EXPECT_TRUE(loaded);
}

TEST_F(UiManagerTest, TheAimButtonReachesTheActionInput) {
  EXPECT_FALSE(ui()->actionInput->isAiming());
  hud.Press("ActionControlsPanel/AimBtn");
  EXPECT_TRUE(ui()->actionInput->isAiming());
  EXPECT_TRUE(heroAnim()->GetBool("ShootingMode"));
}

TEST_F(UiManagerTest, ANewHeroTakesOverTheButtonsAndTheOldOneLetsGo) {
  gameplay_prefabs::HeroOptions options;
  options.name = "Second";
  options.position = glm::vec3(10.0f, 0.0f, 0.0f);
  engine::GameObject* second = gameplay_prefabs::BuildHero(options);
  hero->SetActive(false);
  ui()->SettingReferences(second);
  ui()->EnableActionController();
  Step();
  // A count of two would mean the first hero's listener is still attached and one press would act
  // on both heroes.
  EXPECT_EQ(ui()->FlyActiveBtn->onClick.listenerCount(), 1u);
  EXPECT_EQ(ui()->AimBtn->onClick.listenerCount(), 1u);
  hud.Press("ActionControlsPanel/AimBtn");
  EXPECT_TRUE(second->GetComponent<platform::action_controller::ActionInput>()->isAiming());
  EXPECT_FALSE(hero->GetComponent<platform::action_controller::ActionInput>()->isAiming());
  EXPECT_EQ(ui()->NormalCamera->target.get(), second->transform());
}

TEST_F(UiManagerTest, NoHeroIsLoggedAndChangesNothing) {
  ui()->SettingReferences(nullptr);
  EXPECT_TRUE(LogHas("UiManager: no hero to take over"));
  // The previous hero's references stay in place, so a failed handover leaves the HUD usable.
  EXPECT_EQ(ui()->Anim.get(), heroAnim());
}

TEST_F(UiManagerTest, ModeSwitchesWithTheHeroGoneDoNotCrash) {
  engine::Destroy(hero.get());
  Step();
  ui()->Fly();
  ui()->NotFly();
  ui()->DisableActionController();
  ui()->EnableActionController();
  hud.Press("ActionControlsPanel/PunchBtn");
  // Eight seconds cover both the press window and the seven-second stance, so whatever runs when
  // they end also runs with the hero gone.
  StepSeconds(8.0f);
  // The last switch made was EnableActionController, and its panels appear even without a hero.
  EXPECT_TRUE(Shown("ActionControlsPanel"));
}

}  // namespace

namespace {

using gameplay_testing::GameplayTest;

class UiManagerTimeTest : public GameplayTest {};

TEST_F(UiManagerTimeTest, TheWindowAndTheStanceRunOnGameTime) {
  engine::Time::timeScale = 0.0f;  // paused: nothing decides while the game stands still
  hud.Press("ActionControlsPanel/PunchBtn");
  // StepSeconds goes on stepping at time scale 0, while the window, which counts game time, stays
  // open.
  StepSeconds(2.0f);
  EXPECT_FALSE(UiManager::playerIsHitting);
  hud.Press("ActionControlsPanel/PunchBtn");  // still inside the frozen window
  engine::Time::timeScale = 1.0f;
  StepSeconds(0.3f);
  EXPECT_TRUE(UiManager::hitIsCombo);
  engine::Time::timeScale = 0.01f;  // the pause time scale stretches the stance a hundredfold
  // 60 s at a scale of 0.01 add only 0.6 s of game time, so the seven-second stance has barely
  // begun. The 7 s at full speed that follow take it past its end.
  StepSeconds(60.0f);
  EXPECT_TRUE(heroAnim()->GetBool("FightMood"));
  engine::Time::timeScale = 1.0f;
  StepSeconds(7.0f);
  EXPECT_FALSE(heroAnim()->GetBool("FightMood"));
}

TEST_F(UiManagerTimeTest, AHugeFrameClosesTheWindowWithOnePress) {
  hud.Press("ActionControlsPanel/PunchBtn");
  // One frame of 0.5 s jumps over the whole window. The single press must still count as one plain
  // hit, neither lost nor doubled.
  Step(1, 0.5f);
  EXPECT_TRUE(UiManager::playerIsHitting);
  EXPECT_FALSE(UiManager::hitIsCombo);
  EXPECT_EQ(ui()->clickedCounter, 0);
}

TEST_F(UiManagerTimeTest, AHudDestroyedInsideTheWindowDecidesNothing) {
  hud.Press("ActionControlsPanel/PunchBtn");
  // Destroyed with the window still open, so the pending decision goes with the HUD and neither
  // hit nor stance follows.
  engine::Destroy(hud.root.get());
  StepSeconds(1.0f);
  EXPECT_FALSE(UiManager::playerIsHitting);
  EXPECT_FALSE(heroAnim()->GetBool("FightMood"));
  // The hero's packages go on without their HUD.
  Input().move = glm::vec2(0.0f, 1.0f);
  StepSeconds(1.0f);
  EXPECT_GT(hero->transform()->position().z, 1.5f);
}

}  // namespace

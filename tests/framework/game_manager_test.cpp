/*
 * Takes the session singleton from its first access, which also creates the fade and Coinwell
 * objects, through objective, loss and player reports to repeated initialisation. Reports reach a
 * scene's controller only after InitializeGC has found it, so the tests add a RecordingController
 * first, then call InitializeGC and read what the controller recorded. Tests of single-instance
 * components step a frame before they count what is left.
 */
#include "framework/game_manager.h"

#include <gtest/gtest.h>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/fgl_demo.h"
#include "mediation/coinwell.h"
#include "menus/fade_system.h"
#include "menus/sfx_controller.h"
#include "menus/store_manager.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"
#include "tests/framework/session_fixture.h"

namespace {
using namespace LumoraInteractive::Forgeline;
using session_testing::RecordingController;
using session_testing::SessionTest;

// Counts exact name matches over the live objects, so a test can tell a duplicate (2) from a kept
// single (1) or a removed one (0).
std::size_t ObjectsNamed(const std::string& name) {
  std::size_t n = 0;
  for (engine::GameObject* go : engine::AllGameObjects()) n += go->name == name ? 1 : 0;
  return n;
}

TEST_F(SessionTest, FirstAccessStartsTheSessionAndItsSceneObjects) {
  GameManager& gm = GameManager::Instance();
  EXPECT_EQ(gm.CurrentLevel, 1);
  EXPECT_EQ(gm.CurrentPlayer, 1);
  EXPECT_EQ(gm.Objectives, 1);
  EXPECT_TRUE(gm.FirstLaunch);
  EXPECT_EQ(gm.SessionStartScene, Scenes::GamePlay);
  EXPECT_EQ(gm.NextSceneToLoad, Scenes::SplashScreen);
  EXPECT_EQ(gm.CurrentGameMode, GameMode::LevelMode);
  EXPECT_EQ(gm.CurrentGameState, GameState::None);
  EXPECT_EQ(ObjectsNamed("FadeSystem"), 1u);
  EXPECT_EQ(ObjectsNamed("Coinwell"), 1u);
  ASSERT_NE(FadeSystem::Instance(), nullptr);
  EXPECT_NE(LumoraInteractive::Coinwell::Coinwell::Instance(), nullptr);
  // The settings' identity is copied in at creation.
  EXPECT_EQ(LumoraInteractive::Shared::SharedUtils::ProjectID, FGLSettings::GetProjectID());

  // A second access has to return the same object, and neither it nor the next frame may add
  // another fade or Coinwell object.
  EXPECT_EQ(&GameManager::Instance(), &gm);
  Step();
  EXPECT_EQ(ObjectsNamed("FadeSystem"), 1u);
  EXPECT_EQ(ObjectsNamed("Coinwell"), 1u);
}

TEST_F(SessionTest, ExistingMediatorIsKept) {
  // The component has to exist before the first Instance() call. It sits on an object with another
  // name, so a count of 0 for "Coinwell" shows that the session looks for the component and not
  // for the object's name.
  engine::GameObject::Create("SceneMediator")->AddComponent<LumoraInteractive::Coinwell::Coinwell>();
  (void)GameManager::Instance();
  EXPECT_EQ(ObjectsNamed("Coinwell"), 0u);
  EXPECT_EQ(ObjectsNamed("SceneMediator"), 1u);
}

TEST_F(SessionTest, LaterFadeSystemRemovesItselfAndTheFirstPersists) {
  (void)GameManager::Instance();
  FadeSystem* first = FadeSystem::Instance();
  engine::GameObject::Create("SceneFade")->AddComponent<FadeSystem>();
  Step();
  EXPECT_EQ(FadeSystem::Instance(), first);
  EXPECT_EQ(ObjectsNamed("SceneFade"), 0u);

  engine::SceneManager::Register("Empty", [] {});
  // Loading a scene clears the objects of the previous one, so the first fade system is still
  // there only because it persists across loads.
  engine::SceneManager::LoadScene("Empty");
  Step(2);
  EXPECT_EQ(FadeSystem::Instance(), first);
  EXPECT_EQ(ObjectsNamed("FadeSystem"), 1u);
}

// The other persistent single-instance components follow the same rule.
TEST_F(SessionTest, AudioControllerAndStoreAreSingleInstances) {
  EXPECT_FALSE(GameManager::IsSFXControllerAvailable());
  auto* sfx = engine::GameObject::Create("Audio")->AddComponent<FGL_SFXController>();
  auto* store = engine::GameObject::Create("Store")->AddComponent<FGL_StoreManager>();
  engine::GameObject::Create("Audio2")->AddComponent<FGL_SFXController>();
  engine::GameObject::Create("Store2")->AddComponent<FGL_StoreManager>();
  Step();
  EXPECT_TRUE(GameManager::IsSFXControllerAvailable());
  EXPECT_EQ(FGL_SFXController::Instance(), sfx);
  EXPECT_EQ(FGL_StoreManager::Instance(), store);
  EXPECT_EQ(ObjectsNamed("Audio2") + ObjectsNamed("Store2"), 0u);

  // Availability follows the live component: once the kept controller is destroyed, the check has
  // to turn false again and not go on reporting the old one.
  engine::Destroy(sfx->gameObject());
  Step();
  EXPECT_FALSE(GameManager::IsSFXControllerAvailable());
}

TEST_F(SessionTest, ObjectiveReportsRunTheStatusCheck) {
  struct Case {
    int before;
    int after;
    bool checked;
  };
  // The count stops at 0, yet a report at 0 still runs a check, and so does one that leaves
  // objectives open (2 to 1). Only a negative count is left alone, with no check at all.
  const Case cases[] = {{2, 1, true}, {1, 0, true}, {0, 0, true}, {-1, -1, false}};
  GameManager& gm = GameManager::Instance();
  RecordingController* gc = AddController();
  gm.InitializeGC();
  for (const Case& c : cases) {
    // Cleared for each row, so the comparison sees only this row's call. The recorded 0 is the
    // value an objective report passes, where GameLoose passes its own argument.
    gc->statusChecks.clear();
    gm.Objectives = c.before;
    gm.ObjectiveComplete();
    EXPECT_EQ(gm.Objectives, c.after) << c.before;
    EXPECT_EQ(gc->statusChecks, c.checked ? std::vector<int>{0} : std::vector<int>{}) << c.before;
  }
}

TEST_F(SessionTest, SecondLossReportIsRefused) {
  GameManager& gm = GameManager::Instance();
  RecordingController* gc = AddController();
  gm.InitializeGC();
  gm.GameLoose(1);
  gm.GameLoose(1);
  EXPECT_EQ(gc->statusChecks, std::vector<int>{1});
  EXPECT_EQ(gm.CurrentGameState, GameState::GameLoose);
  EXPECT_EQ(WarningCount("Game loose is being called multiple times !"), 1u);
}

TEST_F(SessionTest, ReportsWithoutAControllerDoNothingQuietly) {
  GameManager& gm = GameManager::Instance();
  gm.InitializeGC();  // no object tagged "GameController"
  // Emptied after InitializeGC, so anything logged while looking for the controller does not count
  // against the reports below.
  engine::Log::ClearCaptured();
  gm.ObjectiveComplete();
  gm.SwitchPlayer(2, true);
  gm.GameLoose(3);
  // The session's own state still moves without a controller: Objectives goes from its initial 1
  // to 0, and the loss is recorded.
  EXPECT_EQ(gm.Objectives, 0);
  EXPECT_EQ(gm.CurrentGameState, GameState::GameLoose);
  EXPECT_TRUE(engine::Log::Captured().empty());
}

TEST_F(SessionTest, DemoButtonsForwardToTheSession) {
  GameManager& gm = GameManager::Instance();
  RecordingController* gc = AddController();
  gm.InitializeGC();
  auto* demo = engine::GameObject::Create("Demo")->AddComponent<FGL_Demo>();

  demo->PauseTimer();
  EXPECT_EQ(gm.CurrentGameState, GameState::GamePaused);
  demo->ResumeTimer();
  EXPECT_EQ(gm.CurrentGameState, GameState::GameResumed);
  demo->SwitchPlayer(3);
  // The demo button takes only the player number and supplies the true itself.
  EXPECT_EQ(gc->switches, (std::vector<std::pair<int, bool>>{{3, true}}));
  demo->TaskComplete();
  demo->GameLoose(2);
  EXPECT_EQ(gc->statusChecks, (std::vector<int>{0, 2}));

  demo->OpenStore();
  EXPECT_EQ(WarningCount("StoreManager Instace not found !"), 1u);
  engine::GameObject::Create("Store")->AddComponent<FGL_StoreManager>();
  demo->OpenStore();
  // The count covers the whole test, so it stays at 1 when the second OpenStore, now with a store
  // present, adds no message.
  EXPECT_EQ(LogCount("StoreManager Instace not found !"), 1u);
}

TEST_F(SessionTest, InitializeGameLoadsOnceAndRunsHandlersEachTime) {
  GameManager& gm = GameManager::Instance();
  int calls = 0;
  // The connection is kept in a named variable so that the subscription lasts for both calls; a
  // discarded one would end at once and calls would stay 0.
  const engine::ScopedConnection counting = gm.OnGameInitialized.Subscribe([&calls] { ++calls; });
  gm.InitializeGame();
  ASSERT_TRUE(SaveData::Instance);
  SaveData* loaded = SaveData::Instance.get();
  loaded->Coins = 99;  // in memory only: a second load would bring back the file's 0
  gm.InitializeGame();
  EXPECT_EQ(SaveData::Instance.get(), loaded);
  EXPECT_EQ(SaveData::Instance->Coins, 99);
  EXPECT_EQ(calls, 2);
}

// The scene controllers' pattern: the handler removes itself first, so it runs once per scene.
struct SceneController : engine::Component {
  int initialised = 0;
  void Start() override {
    // Subscribing has to come first: InitializeGame runs the handlers before it returns, so a
    // later subscription would miss this scene's call.
    GameManager::Instance().OnGameInitialized.Subscribe(this, &SceneController::InitializeController);
    GameManager::Instance().InitializeGame();
  }
  void InitializeController() {
    // Removes the handler while the event is still being raised, so the event has to allow its
    // list to change during a call.
    GameManager::Instance().OnGameInitialized.Unsubscribe(this, &SceneController::InitializeController);
    ++initialised;
  }
};

TEST_F(SessionTest, SelfRemovingHandlerRunsOncePerScene) {
  auto* a = engine::GameObject::Create("MenuA")->AddComponent<SceneController>();
  Step();
  auto* b = engine::GameObject::Create("MenuB")->AddComponent<SceneController>();
  Step();
  // MenuA's start raises the event and removes A; MenuB's start raises it again and reaches only
  // B. This third call finds no handlers, so both counts stay at 1.
  GameManager::Instance().InitializeGame();
  EXPECT_EQ(a->initialised, 1);
  EXPECT_EQ(b->initialised, 1);
  EXPECT_TRUE(GameManager::Instance().OnGameInitialized.Empty());
}

TEST_F(SessionTest, SessionStartsFreshInEveryTest) {
  // Paired with the tests above, which change the state and load a save.
  EXPECT_EQ(GameManager::Instance().CurrentGameState, GameState::None);
  // Accessing the session does not load the save; that waits for InitializeGame.
  EXPECT_FALSE(SaveData::Instance);
}

}  // namespace

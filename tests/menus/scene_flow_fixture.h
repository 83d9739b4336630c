#pragma once
// Shared set-up of the scene-flow tests: project settings with ten playable levels and a placement
// for each menu, the mediator ready (as after the consent step) with a recording analytics adapter,
// and the five menu scenes registered under their names as the game registers them, each build
// keeping its handles here. "GamePlay" is an empty scene unless a test registers the example one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "framework/game_manager.h"
#include "framework/save_data.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "menus/scenes/menu_scenes.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"
#include "tests/framework/level_fixture.h"
#include "tests/menus/menus_fixture.h"

namespace flow_testing {

using namespace LumoraInteractive::Forgeline;
using namespace LumoraInteractive::Forgeline::MenuScenes;
using LumoraInteractive::Shared::PlacementNames;
using LumoraInteractive::Shared::PlacementTypes;
using LumoraInteractive::Shared::Platforms;
using LumoraInteractive::Shared::SharedUtils;

class FlowTest : public menus_testing::MenusTest {
 protected:
  void SetUp() override {
    MenusTest::SetUp();
    FGLSettings settings;
    settings.PlayableLevels = 10;
    settings.EnableAdvertisements = true;
    settings.EnableCrossPromo = true;
    settings.EnableLogs = true;
    settings.RateUs_Google = "https://127.0.0.1/rate/google";
    settings.RateUs_Amazon = "https://127.0.0.1/rate/amazon";
    settings.RateUs_Apple = "https://127.0.0.1/rate/apple";
    settings.MoreGames_Google = "https://127.0.0.1/more/google";
    settings.MoreGames_Amazon = "https://127.0.0.1/more/amazon";
    settings.MoreGames_Apple = "https://127.0.0.1/more/apple";
    settings.SocialMedia_Facebook = "https://127.0.0.1/facebook";
    settings.SocialMedia_Instagram = "https://127.0.0.1/instagram";
    settings.SocialMedia_Youtube = "https://127.0.0.1/youtube";
    settings.AdPlacement = {AdPlacements(true, PlacementNames::MainMenu, PlacementTypes::Network),
                            AdPlacements(true, PlacementNames::LevelSelection, PlacementTypes::Network),
                            AdPlacements(true, PlacementNames::PlayerSelection, PlacementTypes::Network)};
    FGLSettings::SetInstanceForTests(settings);
    LumoraInteractive::Coinwell::CWSettings::SetInstanceForTests(LumoraInteractive::Coinwell::CWSettings{});
    SharedUtils::EnsureResetRegistered();

    (void)GameManager::Instance();
    auto* mediator = LumoraInteractive::Coinwell::Coinwell::Instance();
    ASSERT_NE(mediator, nullptr);
    mediator->IsInitialized = true;
    analytics = mediator->gameObject()->AddComponent<level_testing::RecordingAnalytics>();
    mediator->_GameAnalytics = analytics;

    engine::SceneManager::Register("SplashScreen", [this] { splash = BuildSplashScene(splashWithAudio); });
    engine::SceneManager::Register("MainMenu", [this] {
      startSceneSeenByMainMenu = GameManager::Instance().SessionStartScene;
      mainMenu = BuildMainMenuScene();
    });
    engine::SceneManager::Register("LevelSelection", [this] { levels = BuildLevelSelectionScene(); });
    engine::SceneManager::Register("PlayerSelection", [this] {
      players = BuildPlayerSelectionScene();
      if (configurePlayers) configurePlayers(players);
    });
    engine::SceneManager::Register("LoadingScreen", [this] {
      loading = BuildLoadingScene();
      if (configureLoading) configureLoading(loading);
    });
    engine::SceneManager::Register("GamePlay", [] {});
    watchLoads_ = engine::SceneManager::sceneLoaded().Subscribe([this](const engine::Scene& s) {
      loads.push_back(s.name);
      loadTimes.push_back(engine::Time::unscaledTime);
    });
    engine::Log::ClearCaptured();
  }

  // Opens a scene as the game does (it is built at the end of the frame) and lets its first frame,
  // with the components' Start, run.
  void Open(const std::string& name) {
    engine::SceneManager::LoadScene(name);
    Step(2);
    loads.clear();
    loadTimes.clear();
  }
  static std::string Active() { return engine::SceneManager::GetActiveScene().name; }
  static GameManager& Session() { return GameManager::Instance(); }
  static SaveData& Save() { return *SaveData::Instance; }

  // Steps until `scene` is the active one; false after `limit` seconds of real time.
  bool StepUntilActive(const std::string& scene, float limit = 10.0f, float dt = 1.0f / 60.0f) {
    const float start = engine::Time::unscaledTime;
    while (Active() != scene) {
      if (engine::Time::unscaledTime - start > limit) return false;
      Step(1, dt);
    }
    return true;
  }
  // Lines equal to `text` logged at `level`.
  static std::size_t Lines(engine::LogLevel level, const std::string& text) {
    std::size_t n = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) n += line.level == level && line.text == text ? 1 : 0;
    return n;
  }
  static std::size_t AdsShown(const std::string& placement) {
    return LogCount("Forgeline: Show Advertisement Called ----------> Placement Name : " + placement);
  }

  bool splashWithAudio = false;
  SplashScene splash;
  MainMenuScene mainMenu;
  LevelSelectionScene levels;
  PlayerSelectionScene players;
  LoadingScene loading;
  std::function<void(PlayerSelectionScene&)> configurePlayers;
  std::function<void(LoadingScene&)> configureLoading;
  Scenes startSceneSeenByMainMenu = Scenes::GamePlay;
  level_testing::RecordingAnalytics* analytics = nullptr;
  std::vector<std::string> loads;
  engine::ScopedConnection watchLoads_;
  std::vector<float> loadTimes;
};

}  // namespace flow_testing

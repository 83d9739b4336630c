#pragma once
// Shared set-up of the level-controller tests: project settings with three playable levels and the
// three end-screen placements, a save record, the mediator ready with a recording analytics
// adapter, and the example gameplay scene built as the editor would build it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/scene_manager.h"
#include "engine/time.h"
#include "engine/world.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "framework/testing/gameplay_fixture.h"
#include "mediation/analytics_contract.h"
#include "mediation/coinwell.h"
#include "mediation/cw_settings.h"
#include "menus/fade_system.h"
#include "project/fgl_settings.h"
#include "project/shared_utils.h"
#include "tests/common/engine_test.h"

namespace level_testing {

using namespace LumoraInteractive::Forgeline;
using LumoraInteractive::Forgeline::Testing::GameplayScene;
using LumoraInteractive::Forgeline::Testing::GameplaySceneOptions;
using LumoraInteractive::Shared::PlacementNames;
using LumoraInteractive::Shared::PlacementTypes;
using LumoraInteractive::Shared::SharedUtils;

// What the level reports to analytics, with the game time of each report.
class RecordingAnalytics : public engine::Component, public LumoraInteractive::Coinwell::IAnalyticsAdapter {
 public:
  struct Event {
    std::string what;
    float at;
  };
  std::vector<Event> events;
  void InitializeAnalytics() override {}
  void SceneLoadEvent(const std::string& name) override { Add("scene " + name); }
  void SceneLoadEvent(const std::string& name, int index) override {
    Add("scene " + name + " " + std::to_string(index));
  }
  void LevelStartEvent(const std::string& level) override { Add("start " + level); }
  void LevelWinEvent(const std::string& level) override { Add("win " + level); }
  void LevelFailedEvent(const std::string& level) override { Add("fail " + level); }
  void CrossPromoAdDisplayed(LumoraInteractive::Shared::AdTypes, const std::string&) override {}
  void CrossPromoAdClicked(LumoraInteractive::Shared::AdTypes, const std::string&) override {}
  [[nodiscard]] std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const Event& e : events) out.push_back(e.what);
    return out;
  }

 private:
  void Add(std::string what) { events.push_back({std::move(what), engine::Time::time}); }
};

class LevelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    FGLSettings settings;
    settings.PlayableLevels = 3;
    settings.EnableAdvertisements = true;
    settings.EnableCrossPromo = false;
    settings.EnableLogs = true;
    settings.AdPlacement = {AdPlacements(true, PlacementNames::PauseScreen, PlacementTypes::Network),
                            AdPlacements(true, PlacementNames::LevelComplete, PlacementTypes::Network),
                            AdPlacements(true, PlacementNames::LevelFailed, PlacementTypes::Network)};
    FGLSettings::SetInstanceForTests(settings);
    LumoraInteractive::Coinwell::CWSettings::SetInstanceForTests(LumoraInteractive::Coinwell::CWSettings{});
    SharedUtils::EnsureResetRegistered();

    SaveData::Instance = std::make_unique<SaveData>();
    // The session object and its scene objects, with the mediator ready as after the consent step.
    (void)GameManager::Instance();
    auto* mediator = LumoraInteractive::Coinwell::Coinwell::Instance();
    ASSERT_NE(mediator, nullptr);
    mediator->IsInitialized = true;
    analytics = mediator->gameObject()->AddComponent<RecordingAnalytics>();
    mediator->_GameAnalytics = analytics;
    engine::Log::ClearCaptured();
  }

  static SaveData& Save() { return *SaveData::Instance; }
  static GameManager& Session() { return GameManager::Instance(); }

  // Builds the example scene as one scene build: the controller sets the level up when it ends.
  GameplayScene Build(const GameplaySceneOptions& options = {},
                      const std::function<void(GameplayScene&)>& configure = {}) {
    GameplayScene built;
    {
      engine::World::BuildScope build(engine_->world());
      built = Testing::BuildGameplayScene(options);
      if (configure) configure(built);
    }
    scene = built;
    return built;
  }
  FGL_GameController& GC() const { return *scene.controller; }

  // Steps frames until `done` holds; returns the game time that took, or -1 after `limit` seconds.
  float GameTimeUntil(const std::function<bool()>& done, float limit = 30.0f) {
    const float start = engine::Time::time;
    while (!done()) {
      if (engine::Time::time - start > limit) return -1.0f;
      Step();
    }
    return engine::Time::time - start;
  }
  // Completes every open objective of the level, as its triggers would.
  static void CompleteAll() {
    for (int guard = 0; guard < 100 && Session().Objectives > 0; ++guard) Session().ObjectiveComplete();
  }

  static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }
  static bool LineCount(engine::LogLevel level, const std::string& text, std::size_t expected) {
    std::size_t n = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) n += line.level == level && line.text == text ? 1 : 0;
    return n == expected;
  }
  static std::size_t AdsShown(const std::string& placement) {
    return LogCount("Forgeline: Show Advertisement Called ----------> Placement Name : " + placement);
  }

  GameplayScene scene;
  RecordingAnalytics* analytics = nullptr;
};

}  // namespace level_testing

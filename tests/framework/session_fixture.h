#pragma once
// Shared set-up of the framework tests: a level controller that records what the session object
// forwards to it, and helpers around the save file.

#include <string>
#include <utility>
#include <vector>

#include "engine/files.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/save_system.h"
#include "tests/common/engine_test.h"

namespace session_testing {

// Stands in for the real controller without its scene set-up: it only records what reaches it.
class RecordingController : public LumoraInteractive::Forgeline::FGL_GameController {
 public:
  void Awake() override {}
  void Start() override {}
  void CheckLevelStatus(int ReasonIndex) override { statusChecks.push_back(ReasonIndex); }
  void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer) override {
    switches.emplace_back(PlayerIndex, DisableCurrentPlayer);
  }
  std::vector<int> statusChecks;
  std::vector<std::pair<int, bool>> switches;
};

class SessionTest : public testing_support::EngineTest {
 protected:
  using GameManager = LumoraInteractive::Forgeline::GameManager;
  using FGL_SaveSystem = LumoraInteractive::Forgeline::FGL_SaveSystem;
  using SaveData = LumoraInteractive::Forgeline::SaveData;

  // A gameplay scene's controller object, tagged as the session object looks for it.
  RecordingController* AddController() {
    engine::GameObject* go = engine::GameObject::Create("GameController");
    go->tag = "GameController";
    return go->AddComponent<RecordingController>();
  }

  // Lines equal to `text` written as engine warnings (not framework lines, not errors).
  static std::size_t WarningCount(const std::string& text) {
    std::size_t n = 0;
    for (const engine::LogLine& line : engine::Log::Captured()) {
      n += line.level == engine::LogLevel::Warning && line.text == text ? 1 : 0;
    }
    return n;
  }

  static std::string SavePath() { return FGL_SaveSystem::GetSavePath(); }
  static std::string ReadSave() { return engine::Files::ReadAllText(SavePath()).value_or("<no file>"); }
  static void WriteSave(const std::string& text) { ASSERT_TRUE(engine::Files::WriteAllTextAtomic(SavePath(), text)); }
};

}  // namespace session_testing

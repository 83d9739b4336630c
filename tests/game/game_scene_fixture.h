#pragma once
// The game's own gameplay scene in the test process, played through the automation interface: the
// save says which level and hero, the scene is loaded as the game registers it, and scripts drive it
// frame by frame with the state dump to read back.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/game_object.h"
#include "engine/scene_manager.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "framework/save_data.h"
#include "framework/save_system.h"
#include "game/automation/runner.h"
#include "game/automation/script.h"
#include "game/scenes/gameplay_scene.h"
#include "platform/controls/engine_controls.h"
#include "tests/common/engine_test.h"

namespace game_testing {

namespace FG = LumoraInteractive::Forgeline;

class GameSceneTest : public testing_support::EngineTest {
 protected:
  // Plays `level` with hero `player` (both 1-based), as a returning player's save holds them.
  void Open(int level, int player = 1, FG::GameMode mode = FG::GameMode::LevelMode) {
    FG::FGL_SaveSystem::LoadProgress();
    FG::SaveData* save = FG::SaveData::Instance.get();
    ASSERT_NE(save, nullptr);
    save->Level = level;
    save->PlayerId = player;
    FG::FGL_SaveSystem::SaveProgress();
    engine::SceneManager::Register("GamePlay", [mode] { (void)game::BuildGameplayScene(mode); });
    (void)FG::GameManager::Instance();
    // Keys a script holds reach the hero as a player's would.
    platform::UseEngineControls();
    engine::SceneManager::LoadScene("GamePlay");
    Step(2);
  }

  int Run(const std::string& text, const game::automation::RunLimits& limits = {}) {
    out_.str("");
    err_.str("");
    auto parsed = game::automation::ParseScript(text);
    if (!std::holds_alternative<game::automation::Script>(parsed)) {
      ADD_FAILURE() << std::get<game::automation::ParseError>(parsed).message;
      return -1;
    }
    if (!runner_) runner_ = std::make_unique<game::automation::ScriptRunner>(*engine_, out_, err_);
    return runner_->Run(std::get<game::automation::Script>(parsed), limits);
  }

  // The last STATE line printed.
  [[nodiscard]] nlohmann::ordered_json LastState() const {
    std::istringstream lines(out_.str());
    std::string line, last;
    while (std::getline(lines, line)) {
      if (line.rfind("STATE ", 0) == 0) last = line.substr(6);
    }
    return nlohmann::ordered_json::parse(last, nullptr, false);
  }

  [[nodiscard]] static bool HasPanel(const nlohmann::ordered_json& state, const std::string& name) {
    const nlohmann::ordered_json& panels = state["panels"];
    return std::find(panels.begin(), panels.end(), name) != panels.end();
  }

  [[nodiscard]] static FG::FGL_GameController* Controller() {
    engine::GameObject* go = engine::GameObject::FindWithTag("GameController");
    return go != nullptr ? go->GetComponent<FG::FGL_GameController>() : nullptr;
  }
  [[nodiscard]] static engine::GameObject* Hero() { return game::automation::ScriptRunner::Resolve("hero"); }

  std::ostringstream out_, err_;
  std::unique_ptr<game::automation::ScriptRunner> runner_;
};

}  // namespace game_testing

#pragma once
// The game's scene registry: every scene the game has, registered with the engine by name (the
// members of Scenes), and the scene a launch opens.
//
// The first scene a run loads carries the server sync (FGL_Initializer), as the splash screen does
// in the finished game, so a run opened in another scene (--scene) still syncs and starts the
// mediator once.

#include <string>

#include "framework/framework_enums.h"

namespace game {

struct SceneSetup {
  // What a gameplay scene opened directly plays (its level controller's ModeType).
  LumoraInteractive::Forgeline::GameMode gameplayMode = LumoraInteractive::Forgeline::GameMode::LevelMode;
};

// Registers every scene; returns the name of the scene a launch opens.
std::string RegisterGameScenes(const SceneSetup& setup);

}  // namespace game

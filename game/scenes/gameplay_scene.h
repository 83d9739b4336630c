#pragma once
// The gameplay scene "GamePlay" as the game plays it: the open city, the gameplay HUD ("Manager",
// its canvas "HUD" with the modes' panels, the health bar and the minimap), the level controller's
// HUD ("GameplayHUD", drawn above it: pause, clock, objective line, briefing, the end screens, the
// rewards and the failure reason, the coin balance), the three heroes and the level controller
// ("FGL_GameController") with the ten levels and the survival level (levels.h).
//
// The heroes ("Hero 1" Nova, "Hero 2" Titan, "Hero 3" Volt) stand at the start; the controller
// places the one the save names at the level's spawn point and hands it to the HUD. Only heroes 2 and
// 3 fly: the fly button hides itself for hero 1. Every hero carries the aimed grappling hook,
// fired from the HUD's hook panel ("HookUi/HookBtn").

#include <vector>

#include "engine/game_object.h"
#include "engine/object.h"
#include "framework/framework_enums.h"
#include "framework/level_controller.h"
#include "framework/level_hud.h"
#include "game/scenes/city_world.h"
#include "gameplay/prefabs/hud_prefab.h"

namespace game {

struct GameplaySceneHandles {
  engine::Ref<LumoraInteractive::Forgeline::FGL_GameController> controller;
  gameplay_prefabs::Hud hud;
  LumoraInteractive::Forgeline::LevelHud levelHud;
  CityWorld city;
  std::vector<engine::Ref<engine::GameObject>> heroes;  // hero n at n - 1
};

// Builds the scene inside a scene build. `mode` is what it plays when the run opens it directly (the
// controller's ModeType).
GameplaySceneHandles BuildGameplayScene(LumoraInteractive::Forgeline::GameMode mode);

}  // namespace game

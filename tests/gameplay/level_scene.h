#pragma once
// The example gameplay scene of the level-controller tests with this game's HUD and heroes in it:
// the level controller places the chosen hero and hands it to the HUD at set-up. Call inside the
// scene build.

#include <string>

#include "engine/game_object.h"
#include "framework/testing/gameplay_fixture.h"
#include "gameplay/prefabs/character_prefabs.h"
#include "gameplay/prefabs/city_prefab.h"
#include "gameplay/prefabs/hud_prefab.h"

namespace gameplay_testing {

inline gameplay_prefabs::Hud AddCityHudAndHeroes(LumoraInteractive::Forgeline::Testing::GameplayScene& scene) {
  gameplay_prefabs::BuildCity();
  gameplay_prefabs::Hud hud = gameplay_prefabs::BuildHud();
  for (std::size_t i = 0; i < scene.players.size(); ++i) {
    gameplay_prefabs::HeroOptions options;
    options.name = "Hero " + std::to_string(i + 1);
    options.healthBar = hud.healthBar;
    engine::GameObject* hero = gameplay_prefabs::BuildHero(options);
    engine::Destroy(scene.players[i].get());
    scene.players[i] = hero;
    scene.controller->Players[i].PlayerObject = hero;
  }
  scene.controller->uiManager = hud.manager;
  return hud;
}

}  // namespace gameplay_testing

/*
 * Passes objective progress on to the game manager, either at once or by counting defeats.
 */
#include "gameplay/objective_manager.h"

#include <limits>

#include "engine/game_object.h"
#include "framework/game_manager.h"
#include "framework/level_controller.h"
#include "gameplay/ui_manager.h"

void ObjectiveManager::EventTrigger() {
  LumoraInteractive::Forgeline::GameManager::Instance().ObjectiveComplete();
  engine::GameObject* manager = engine::GameObject::Find("Manager");
  // The objective is already reported by now, so a missing HUD or level controller skips only its
  // own step.
  if (UiManager* hud = manager != nullptr ? manager->GetComponent<UiManager>() : nullptr) hud->RaceTriggerOff();
  engine::GameObject* level = engine::GameObject::Find("FGL_GameController");
  using LumoraInteractive::Forgeline::FGL_GameController;
  if (FGL_GameController* gc = level != nullptr ? level->GetComponent<FGL_GameController>() : nullptr) gc->StartTimer();
}

void ObjectiveManager::Dead() {
  // The count goes on below zero, and decrementing the lowest int32 would be signed overflow,
  // which is undefined.
  if (totalEnemies > std::numeric_limits<std::int32_t>::min()) --totalEnemies;
  if (totalEnemies <= 0) LumoraInteractive::Forgeline::GameManager::Instance().ObjectiveComplete();
}

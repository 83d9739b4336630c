/*
 * Sorts what enters by mission kind and tag, then either reports the arrival through Reached or
 * asks the HUD for a prompt.
 */
#include "gameplay/level_trigger.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/physics/collider.h"
#include "gameplay/objective_manager.h"
#include "gameplay/ui_manager.h"
#include "platform/minimap/minimap.h"

namespace {

// Looked up by name at each use; without a "Manager" object or its UiManager, no prompt is shown.
UiManager* Hud() {
  engine::GameObject* manager = engine::GameObject::Find("Manager");
  return manager != nullptr ? manager->GetComponent<UiManager>() : nullptr;
}

}  // namespace

void LevelTrigger::OnTriggerEnter(engine::Collider& other) {
  if (other.isTrigger()) return;
  if (isVechicalMission) {
    if (other.CompareTag("PlayerVehicle")) {
      Reached();
    } else if (UiManager* hud = Hud()) {
      hud->GetCarPanel();
    }
    // Without this return a hero on foot would get the prompt and then count as arrived below.
    return;
  }
  if (other.CompareTag("Player")) {
    Reached();
  } else if (isflyMission) {
    if (UiManager* hud = Hud()) hud->GetSuperHero();
  }
}

void LevelTrigger::Reached() {
  platform::minimap::MapItem::RemoveItemOf(gameObject());
  if (ObjectiveManager* objective = objManager.get()) {
    objective->EventTrigger();
  } else {
    engine::Log::Warning("LevelTrigger: " + gameObject()->name + " has no objective manager");
  }
}

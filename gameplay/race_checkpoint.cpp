/*
 * Sorts trigger entries by tag: the hero's car opens the next gate or ends the race, an opponent's
 * car counts only at the finish, and both work through the statics of Race.
 */
#include "gameplay/race_checkpoint.h"

#include <limits>

#include "engine/game_object.h"
#include "engine/physics/collider.h"
#include "engine/transform.h"
#include "gameplay/race.h"
#include "gameplay/ui_manager.h"

void RaceCheckpoint::OnTriggerEnter(engine::Collider& other) {
  if (!Race::IsInRace) return;
  if (other.CompareTag("PlayerVehicle")) {
    if (!isLastPoint) {
      if (engine::GameObject* next = NextCheckPoint.get()) next->SetActive(true);
      gameObject()->SetActive(false);
      return;
    }
    // Cleared first, so later entries, such as another collider of the same car, neither pay again
    // nor count.
    Race::IsInRace = false;
    // With two opponents already home the hero is third and Prize gives 50.
    const std::int32_t position = Race::RacePostion + 1;
    const std::int32_t prize = Race::Prize(position, coins);
    engine::GameObject* manager = engine::GameObject::Find("Manager");
    if (UiManager* hud = manager != nullptr ? manager->GetComponent<UiManager>() : nullptr) {
      hud->RaceFinished(position, prize);
    }
    return;
  }
  if (other.CompareTag("Vehicle") && isLastPoint) {
    // The car's root: its collider sits two levels down ("Body/Collider").
    engine::Transform* car = other.transform();
    for (int up = 0; up < 2 && car->parent() != nullptr; ++up) car = car->parent();
    car->gameObject()->SetActive(false);
    if (Race::RacePostion < std::numeric_limits<std::int32_t>::max()) ++Race::RacePostion;
  }
}

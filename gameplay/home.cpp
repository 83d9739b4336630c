/*
 * Loads the player-selection scene when a collider tagged "Player" enters.
 */
#include "gameplay/home.h"

#include "engine/physics/collider.h"
#include "engine/scene_manager.h"

void Home::OnTriggerEnter(engine::Collider& other) {
  if (other.CompareTag("Player")) engine::SceneManager::LoadScene("PlayerSelection");
}

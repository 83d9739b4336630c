#include "gameplay/objective_manager.h"

#include <limits>

#include "framework/game_manager.h"

void ObjectiveManager::Dead() {
  if (totalEnemies > std::numeric_limits<std::int32_t>::min()) --totalEnemies;
  if (totalEnemies <= 0) LumoraInteractive::Forgeline::GameManager::Instance().ObjectiveComplete();
}

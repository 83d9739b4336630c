#include "framework/level_controller.h"

namespace LumoraInteractive::Forgeline {

// Level set-up, objectives, the clock and the end sequence arrive with the level-controller work.
void FGL_GameController::CheckLevelStatus(int /*ReasonIndex*/) {}
void FGL_GameController::SwitchPlayer(int /*PlayerIndex*/, bool /*DisableCurrentPlayer*/) {}

}  // namespace LumoraInteractive::Forgeline

#pragma once
// FGL_GameController: the level controller of the gameplay scene, found by the tag "GameController".
// Gameplay code never calls it for progress; it reports to GameManager, which forwards here.

#include "engine/component.h"

namespace LumoraInteractive::Forgeline {

class FGL_GameController : public engine::Component {
 public:
  // Evaluates the level after a report: advances objectives, or runs the win or failure sequence.
  virtual void CheckLevelStatus(int ReasonIndex);
  // Makes player `PlayerIndex` (1-based) the active character; hides the previous one when asked.
  virtual void SwitchPlayer(int PlayerIndex, bool DisableCurrentPlayer);
};

}  // namespace LumoraInteractive::Forgeline

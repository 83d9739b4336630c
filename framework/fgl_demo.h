#pragma once
// FGL_Demo: operations a gameplay scene can bind to on-screen buttons while its content is being
// built, each forwarding to the session object.

#include "engine/component.h"

namespace LumoraInteractive::Forgeline {

class FGL_Demo : public engine::Component {
 public:
  void TaskComplete();
  void GameLoose(int index);
  void PauseTimer();
  void ResumeTimer();
  void SwitchPlayer(int index);
  // Opens the coin store without stopping game time, when there is one.
  void OpenStore();
};

}  // namespace LumoraInteractive::Forgeline

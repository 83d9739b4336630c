#pragma once
// The example gameplay scene as the game plays it until the real levels are built: the framework's
// worked example (framework/testing/gameplay_fixture.h), with objective points the hero reaches.
//
// Each objective's marker works as an objective trigger: when the active hero comes within
// kReachDistance of the current objective's marker, the objective is reported and the level clock
// starts, as a level trigger in the city does. The survival level's clock starts with the level,
// since outlasting it is the whole objective. The HUD's "TaskComplete" buttons still report an
// objective directly.

#include "engine/component.h"
#include "framework/framework_enums.h"

namespace game {

class ExampleObjectivePoints : public engine::Component {
 public:
  static constexpr float kReachDistance = 2.0f;

  void Update() override;

 private:
  int reported_ = -1;  // the last objective index this reported, so standing still reports once
  bool survivalClockStarted_ = false;
};

// Builds the scene inside a scene build. `mode` is what the scene plays when the run opens it
// directly (the controller's ModeType).
void BuildExampleGameplay(LumoraInteractive::Forgeline::GameMode mode);

}  // namespace game

#pragma once
// GameTutorial: a queue of instruction overlays for a tutorial level, shown one after another on a
// tutorial panel. Each instruction points at one HUD control, which is moved under the panel while
// its instruction shows (so it draws above the overlay and stays usable) and put back afterwards.
// Each instruction carries a button; pressing it moves on to the next one after InstructionDelay
// seconds of game time. Once the last one has been acknowledged the tutorial reports one objective
// done to the session object: a tutorial is one objective of its level.
//
// Entries are shown by QueueID (1-based): entries sharing an id show together, an id that no count
// reaches never shows. A press while the next instruction is still on its way, or after the
// objective has been reported, does nothing, so a double tap never skips an entry or reports twice.

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/transform.h"

namespace LumoraInteractive::Forgeline {

class GameTutorial : public engine::Component {
 public:
  struct Tutorial {
    std::int32_t QueueID = 0;                     // 1-based position in the queue
    engine::Ref<engine::GameObject> Instruction;  // the overlay, containing a button
    engine::Ref<engine::Transform> TargetObject;  // the HUD control to highlight
    engine::Ref<engine::Transform> ParentCache;   // the control's parent at start
  };

  GameTutorial();

  float InstructionDelay = 1.0f;  // seconds (game time) between a press and the next instruction
  float TimeScale;                // while an instruction shows; the project's default at construction
  std::vector<Tutorial> Instructions;
  engine::Ref<engine::GameObject> TutorialPanel;
  std::int32_t count = 0;  // instructions shown so far
  engine::Ref<engine::Transform> CacheParent;
  engine::WaitAwaiter Delay;  // made once when the tutorial starts

  void Start() override;

  void InitializeTutorial();
  // At start and on every instruction button: put the highlighted controls back, then show the next
  // instruction or, after the last, report the objective.
  void QueueInstruction();
  void ResetParents();
  engine::Routine ShowNextInstruction();
  // Editor action: numbers the queue in list order.
  void SpecifyIndex();

 private:
  engine::Coroutine pending_;  // the routine bringing the next instruction
  bool reported_ = false;
};

}  // namespace LumoraInteractive::Forgeline

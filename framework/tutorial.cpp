/*
 * Runs a queue of instruction overlays as a cycle driven by button presses. Start prepares the
 * entries and makes the first QueueInstruction call; later calls come from the instruction
 * buttons, put the highlighted controls back and start a coroutine that waits, then shows the
 * entries whose QueueID equals count. InitializeTutorial has to run first: it records the parents
 * that ResetParents restores and makes the Delay that the coroutine awaits.
 */
#include "framework/tutorial.h"

#include <cmath>

#include "engine/time.h"
#include "engine/ui/button.h"
#include "framework/game_manager.h"
#include "project/fgl_settings.h"

namespace LumoraInteractive::Forgeline {

GameTutorial::GameTutorial() : TimeScale(FGLSettings::GetDefaultTimeScale()) {}

void GameTutorial::Start() {
  InitializeTutorial();
  QueueInstruction();
}

void GameTutorial::InitializeTutorial() {
  if (engine::GameObject* panel = TutorialPanel.get()) panel->SetActive(false);
  // A delay from the scene that is negative or not a number would hold the tutorial forever.
  const float delay = std::isfinite(InstructionDelay) && InstructionDelay > 0.0f ? InstructionDelay : 0.0f;
  Delay = engine::WaitForSeconds(delay);
  for (Tutorial& entry : Instructions) {
    if (engine::GameObject* instruction = entry.Instruction.get()) {
      if (auto* button = instruction->GetComponentInChildren<engine::Button>(true)) {
        button->onClick.AddListener(this, &GameTutorial::QueueInstruction);
      }
      instruction->SetActive(false);
    }
    // Read before any control moves under the panel; read later, the cached parent could be the
    // panel itself.
    if (const engine::Transform* target = entry.TargetObject.get()) entry.ParentCache = target->parent();
  }
}

void GameTutorial::QueueInstruction() {
  if (reported_ || pending_.IsRunning()) return;
  // The delay runs on game time, so a TimeScale of 0 left over from the last instruction would
  // stall the wait.
  engine::Time::timeScale = FGLSettings::GetDefaultTimeScale();
  ResetParents();
  if (engine::GameObject* panel = TutorialPanel.get()) panel->SetActive(false);
  // With two entries, the first two calls raise count to 1 and 2; the third finds 2 < 2 false and
  // reports the objective.
  if (count < static_cast<std::int32_t>(Instructions.size())) {
    ++count;
    pending_ = StartCoroutine(ShowNextInstruction());
  } else {
    reported_ = true;
    GameManager::Instance().ObjectiveComplete();
  }
}

void GameTutorial::ResetParents() {
  for (const Tutorial& entry : Instructions) {
    if (engine::Transform* target = entry.TargetObject.get()) target->SetParent(entry.ParentCache.get(), true);
  }
}

engine::Routine GameTutorial::ShowNextInstruction() {
  co_await engine::WaitAwaiter(Delay);
  engine::GameObject* panel = TutorialPanel.get();
  if (panel != nullptr) panel->SetActive(true);
  engine::Time::timeScale = TimeScale;
  for (const Tutorial& entry : Instructions) {
    const bool current = entry.QueueID == count;
    if (engine::GameObject* instruction = entry.Instruction.get()) instruction->SetActive(current);
    engine::Transform* target = entry.TargetObject.get();
    if (current && target != nullptr && panel != nullptr) {
      // Last under the panel: drawn above the overlay and the first to take a touch.
      target->SetParent(panel->transform(), true);
      target->SetAsLastSibling();
    }
  }
}

void GameTutorial::SpecifyIndex() {
  for (std::size_t i = 0; i < Instructions.size(); ++i) Instructions[i].QueueID = static_cast<std::int32_t>(i) + 1;
}

}  // namespace LumoraInteractive::Forgeline

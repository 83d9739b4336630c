/*
 * Ties coroutine handles to the engine's scheduler. A Routine owns its frame until the scheduler
 * takes it over; a co_await then either starts a child routine or writes the wait into the
 * RoutineState the promise points to. Once the step returns, the scheduler files the routine under
 * the recorded kind. The free functions build the waits and pass starts and stops on.
 */
#include "engine/routine.h"

#include <exception>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/time.h"

namespace engine {

// Nothing is rethrown, so the coroutine reaches its final suspend and the scheduler finishes it
// like a normal end; a routine awaiting it can go on.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown error");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

bool Routine::await_suspend(HandleType awaiting) {
  detail::RoutineState* parent = awaiting.promise().state;
  // False resumes the awaiting routine at once, with the child never run.
  if (parent == nullptr || !Engine::Exists()) return false;
  return Engine::Current().scheduler().StartChild(*parent, std::move(*this));
}

bool Coroutine::IsRunning() const { return Engine::Exists() && Engine::Current().scheduler().IsRunning(*this); }

void WaitAwaiter::await_suspend(Routine::HandleType h) {
  detail::RoutineState* state = h.promise().state;
  if (state == nullptr) return;
  state->kind = kind;
  // The scheduler compares this with the current frame: WaitForSeconds(0) begun in frame 10
  // resumes in frame 11 at the earliest.
  state->waitFrame = Time::frameCount;
  state->predicate = std::move(predicate);
  switch (kind) {
    case WaitKind::ScaledSeconds:
      state->until = Time::timeAsDouble + seconds;
      break;
    case WaitKind::RealtimeSeconds:
      state->until = Time::unscaledTimeAsDouble + seconds;
      break;
    default:
      break;
  }
}

WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0, nullptr}; }
WaitAwaiter WaitForSeconds(float seconds) { return {WaitKind::ScaledSeconds, seconds, nullptr}; }
WaitAwaiter WaitForSecondsRealtime(float seconds) { return {WaitKind::RealtimeSeconds, seconds, nullptr}; }
WaitAwaiter WaitForFixedUpdate() { return {WaitKind::FixedUpdate, 0.0, nullptr}; }
WaitAwaiter WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0.0, std::move(predicate)}; }
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
  // Negated here, so the scheduler needs no separate kind for it.
  return {WaitKind::Until, 0.0, [p = std::move(predicate)] { return !p(); }};
}
WaitAwaiter WaitUntilPolled(std::function<bool()> predicate) {
  return {WaitKind::UntilEarly, 0.0, std::move(predicate)};
}

namespace detail {
Coroutine StartRoutine(Object& owner, Routine routine) {
  return Engine::Current().scheduler().Start(owner, std::move(routine));
}
void StopRoutine(const Coroutine& coroutine) {
  // With no engine there is nothing to stop.
  if (Engine::Exists()) Engine::Current().scheduler().Stop(coroutine);
}
void StopRoutinesOf(Object& owner) {
  if (Engine::Exists()) Engine::Current().scheduler().StopAllOf(owner);
}
void StopRoutinesOfDestroyed(Object& object) {
  if (Engine::Exists()) Engine::Current().scheduler().StopAllOf(object, true);
}
}  // namespace detail

}  // namespace engine

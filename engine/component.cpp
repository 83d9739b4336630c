/*
 * Links a component to its game object and to the engine's shared services. Enabling goes through
 * the world, routines through the detail functions, and delayed calls through the scheduler, which
 * files them under the owner and a method key. Queries about the object cope with a component that
 * is not attached to one.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {

Component::~Component() = default;

Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
  // Gives the returned reference something lasting to point at when there is no object.
  static const std::string empty;
  return gameObject_ ? gameObject_->name : empty;
}

bool Component::CompareTag(std::string_view tag) const { return gameObject_ && gameObject_->CompareTag(tag); }

void Component::SetEnabled(bool enabled) { Engine::Current().world().SetEnabled(*this, enabled); }

Coroutine Component::StartCoroutine(Routine routine) {
  if (!IsAlive() || gameObject_ == nullptr || !gameObject_->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return detail::StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(const Coroutine& coroutine) { detail::StopRoutine(coroutine); }

void Component::StopAllCoroutines() { detail::StopRoutinesOf(*this); }

void Component::ScheduleInvoke(MethodKey key, std::function<void(Component&)> call, float delay, float repeatRate) {
  if (!IsAlive()) return;
  Scheduler::InvokeEntry entry;
  entry.key = key;
  entry.call = std::move(call);
  // At time 12.5 a delay of 0.25 is due at 12.75. Invoke passes a repeat rate of -1, leaving 0 to
  // mean every frame.
  entry.due = Time::timeAsDouble + delay;
  entry.repeatRate = repeatRate;
  Engine::Current().scheduler().AddInvoke(*this, std::move(entry));
}

// A null key asks about calls to any method; without an engine the answer is false.
bool Component::HasInvoke(const MethodKey* key) const {
  return Engine::Exists() && Engine::Current().scheduler().HasInvoke(*this, key);
}

bool Component::IsInvoking() const { return HasInvoke(nullptr); }

void Component::RemoveInvokes(const MethodKey* key) {
  if (Engine::Exists()) Engine::Current().scheduler().CancelInvokes(*this, key);
}

void Component::CancelInvoke() { RemoveInvokes(nullptr); }

}  // namespace engine

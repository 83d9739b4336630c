#include "engine/scheduler.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/world.h"

namespace engine {
namespace {
// A little slack so that sixty frames of 1/60 s count as one second despite rounding.
constexpr double kTimeSlack = 1e-6;
// Routine ids grow for the whole process, like object generations.
std::uint64_t g_nextRoutineId = 1;
}  // namespace

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  for (int& n : waiting_) n = 0;
  std::vector<std::unique_ptr<detail::RoutineState>> routines = std::move(routines_);
  routines_.clear();
  byId_.clear();
  for (auto& state : routines) {
    if (state->handle) state->handle.destroy();
  }
  invokes_.clear();
  delayedDestroys_.clear();
}

Coroutine Scheduler::Start(Handle owner, Routine routine) {
  Routine::HandleType h = routine.Release();
  if (!h) return {};
  const Handle self = h.promise().self;
  if (!self.IsNull() && detail::ResolveObject(self) == nullptr) {
    h.destroy();  // a member routine of a destroyed object never takes a step
    return {};
  }
  auto state = std::make_unique<detail::RoutineState>();
  state->id = g_nextRoutineId++;
  state->owner = owner;
  state->self = self == owner ? Handle{} : self;
  state->handle = h;
  h.promise().state = state.get();
  detail::RoutineState* raw = state.get();
  routines_.push_back(std::move(state));
  byId_[raw->id] = raw;
  Resume(*raw);
  return Coroutine(raw->id);
}

bool Scheduler::StartChild(detail::RoutineState& parent, Routine routine) {
  // A routine stopped during its own step starts nothing more; leaving this function destroys the
  // unstarted child, and the stopped parent stays suspended until it is swept.
  if (parent.stopped) return true;
  const Coroutine child = Start(parent.owner, std::move(routine));
  auto it = byId_.find(child.id());
  if (it == byId_.end() || it->second->done || it->second->stopped) return false;
  it->second->parent = &parent;
  parent.child = it->second;
  parent.kind = WaitKind::ChildRoutine;
  return true;
}

void Scheduler::Resume(detail::RoutineState& state) {
  if (state.stopped || state.done || state.running) return;
  CountWait(state.kind, -1);
  state.kind = WaitKind::None;
  state.predicate = nullptr;
  state.running = true;
  ++resumeDepth_;
  {
    const detail::CallbackScope inCallback;
    state.handle.resume();
  }
  --resumeDepth_;
  state.running = false;
  if (state.handle.done()) {
    state.kind = WaitKind::None;
    Finish(state);
  } else {
    CountWait(state.kind, +1);
  }
}

void Scheduler::Finish(detail::RoutineState& state) {
  state.done = true;
  anyFinished_ = true;
  detail::RoutineState* parent = state.parent;
  state.parent = nullptr;
  if (parent == nullptr) return;
  parent->child = nullptr;
  if (parent->stopped || parent->done || !ObjectsAlive(*parent)) return;
  Resume(*parent);
}

void Scheduler::Stop(std::uint64_t id) {
  auto it = byId_.find(id);
  if (it == byId_.end()) return;
  detail::RoutineState& state = *it->second;
  if (state.stopped || state.done) return;
  state.stopped = true;
  anyFinished_ = true;
  if (state.child != nullptr) Stop(state.child->id);
  if (state.parent != nullptr) {
    // The awaiting routine goes on in the next frame, as if the routine it waited for had ended.
    state.parent->child = nullptr;
    CountWait(state.parent->kind, -1);
    state.parent->kind = WaitKind::NextFrame;
    CountWait(WaitKind::NextFrame, +1);
    state.parent->waitFrame = Time::frameCount;
    state.parent = nullptr;
  }
}

void Scheduler::StopAllOf(Handle owner) { StopAllOf(owner, false); }

void Scheduler::StopAllOf(Handle object, bool alsoRunningOn) {
  for (auto& state : routines_) {
    if (state->owner == object || (alsoRunningOn && state->self == object)) Stop(state->id);
  }
}

bool Scheduler::ObjectsAlive(const detail::RoutineState& s) {
  if (!s.owner.IsNull() && detail::ResolveObject(s.owner) == nullptr) return false;
  return s.self.IsNull() || detail::ResolveObject(s.self) != nullptr;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && !it->second->done && !it->second->stopped;
}

bool Scheduler::Ready(const detail::RoutineState& s) const {
  switch (s.kind) {
    case WaitKind::NextFrame: return Time::frameCount > s.waitFrame;
    case WaitKind::ScaledSeconds: return Time::frameCount > s.waitFrame && Time::timeAsDouble + kTimeSlack >= s.until;
    case WaitKind::RealtimeSeconds:
      return Time::frameCount > s.waitFrame && Time::unscaledTimeAsDouble + kTimeSlack >= s.until;
    case WaitKind::Until: return Time::frameCount > s.waitFrame && s.predicate && s.predicate();
    default: return false;
  }
}

template <class Pred>
void Scheduler::ResumeWhere(Pred&& pred) {
  // Routines started during the walk run their first step at once and wait for the next walk.
  std::vector<detail::RoutineState*> snapshot = std::move(snapshot_);
  snapshot.clear();
  for (auto& s : routines_) snapshot.push_back(s.get());
  for (detail::RoutineState* s : snapshot) {
    if (s->done || s->stopped || s->running || !ObjectsAlive(*s)) continue;
    if (pred(*s)) Resume(*s);
  }
  snapshot_ = std::move(snapshot);
  Sweep();
}

void Scheduler::ResumeFixed() {
  if (Waiting(WaitKind::FixedUpdate) == 0) return;
  ResumeWhere([](const detail::RoutineState& s) { return s.kind == WaitKind::FixedUpdate; });
}

void Scheduler::ResumePolled() {
  if (Waiting(WaitKind::UntilEarly) == 0) return;
  ResumeWhere([](const detail::RoutineState& s) {
    return s.kind == WaitKind::UntilEarly && s.predicate && s.predicate();
  });
}

void Scheduler::ResumeFrame() {
  ResumeWhere([this](const detail::RoutineState& s) { return Ready(s); });
}

void Scheduler::Sweep() {
  if (resumeDepth_ > 0 || !anyFinished_) return;
  anyFinished_ = false;
  std::vector<std::unique_ptr<detail::RoutineState>> finished;
  for (auto& s : routines_) {
    if ((s->done || s->stopped) && !s->running) finished.push_back(std::move(s));
  }
  if (finished.empty()) return;
  std::erase_if(routines_, [](const std::unique_ptr<detail::RoutineState>& s) { return s == nullptr; });
  for (auto& s : finished) {
    CountWait(s->kind, -1);
    s->kind = WaitKind::None;
    byId_.erase(s->id);
    if (s->child != nullptr) s->child->parent = nullptr;
    if (s->parent != nullptr) s->parent->child = nullptr;
  }
  // Destroying a frame runs its locals' destructors (a pending web request cancels itself there).
  for (auto& s : finished) {
    if (s->handle) s->handle.destroy();
    s->handle = {};
  }
}

void Scheduler::AddInvoke(InvokeEntry entry) { invokes_.push_back(std::move(entry)); }

bool Scheduler::HasInvoke(Handle owner, const Component::MethodKey* key) const {
  return std::any_of(invokes_.begin(), invokes_.end(), [&](const InvokeEntry& e) {
    return !e.cancelled && e.owner == owner && (key == nullptr || e.key == *key);
  });
}

void Scheduler::CancelInvokes(Handle owner, const Component::MethodKey* key) {
  for (InvokeEntry& e : invokes_) {
    if (e.owner == owner && (key == nullptr || e.key == *key)) e.cancelled = true;
  }
}

void Scheduler::AddDelayedDestroy(Handle target, double due) { delayedDestroys_.push_back({target, due}); }

void Scheduler::RunInvokes() {
  const double now = Time::timeAsDouble + kTimeSlack;
  // Calls added while calling wait for the next frame; indices stay valid until the erase below.
  const std::size_t count = invokes_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (invokes_[i].cancelled || now < invokes_[i].due) continue;
    if (detail::ResolveObject(invokes_[i].owner) == nullptr) {
      invokes_[i].cancelled = true;
      continue;
    }
    const bool repeating = invokes_[i].repeatRate >= 0.0f;
    if (repeating) {
      invokes_[i].due += invokes_[i].repeatRate > 0.0f ? invokes_[i].repeatRate : 0.0;
    } else {
      invokes_[i].cancelled = true;
    }
    std::function<void()> call = std::move(invokes_[i].call);
    call();
    if (!invokes_[i].cancelled) invokes_[i].call = std::move(call);
  }
  std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });

  if (!delayedDestroys_.empty()) {
    std::vector<DelayedDestroy> due;
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (now < d.due) return false;
      due.push_back(d);
      return true;
    });
    for (const DelayedDestroy& d : due) {
      if (Object* o = detail::ResolveObject(d.target)) Destroy(o);
    }
  }
}

}  // namespace engine

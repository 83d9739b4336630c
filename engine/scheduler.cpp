#include "engine/scheduler.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

bool IsTimed(WaitKind kind) { return kind == WaitKind::ScaledSeconds || kind == WaitKind::RealtimeSeconds; }

// Walks visit routines in the order they were started (ids grow), and calls in the order scheduled.
template <class T, class Key>
void SortBy(std::vector<T>& items, Key&& key) {
  auto less = [&](const T& a, const T& b) { return key(a) < key(b); };
  if (!std::is_sorted(items.begin(), items.end(), less)) std::sort(items.begin(), items.end(), less);
}
}  // namespace

namespace detail {
TimerWheel::TimerWheel() : heads_(kSlots) {
  for (TimerNode& head : heads_) head.prev = head.next = &head;
}

std::int64_t TimerWheel::TickOf(double due) {
  const double tick = std::floor(due * kTicksPerSecond);
  if (tick < 0.0) return 0;
  return static_cast<std::int64_t>(tick);
}

void TimerWheel::Link(TimerNode& node, std::size_t slot) {
  TimerNode& head = heads_[slot];
  node.prev = head.prev;
  node.next = &head;
  head.prev->next = &node;
  head.prev = &node;
  ++size_;
}

void TimerWheel::Push(TimerNode& node, void* item, double due) {
  Remove(node);
  node.item = item;
  node.due = due;
  // Beyond 2^52 ticks (half a million years) a deadline is as good as never.
  if (!(due * kTicksPerSecond < 4.5e15)) return;
  const std::int64_t tick = std::max(TickOf(due), cursor_);
  Link(node, static_cast<std::size_t>(tick) % kSlots);
}

void TimerWheel::Remove(TimerNode& node) {
  if (!node.linked()) return;
  node.prev->next = node.next;
  node.next->prev = node.prev;
  node.prev = node.next = nullptr;
  --size_;
}

template <class Take>
void TimerWheel::Collect(double now, Take&& take) {
  const std::int64_t nowTick = std::max(TickOf(now), cursor_);
  if (size_ == 0) {
    cursor_ = nowTick;
    return;
  }
  // The cursor's own slot is visited again each frame: part of it may fall due later in that tick.
  const std::int64_t span = std::min<std::int64_t>(nowTick - cursor_ + 1, static_cast<std::int64_t>(kSlots));
  const std::size_t here = static_cast<std::size_t>(nowTick) % kSlots;
  kept_.clear();
  for (std::int64_t k = 0; k < span; ++k) {
    TimerNode* head = &heads_[static_cast<std::size_t>(cursor_ + k) % kSlots];
    for (TimerNode* n = head->next; n != head;) {
      TimerNode* next = n->next;
      if (n->due <= now) {  // otherwise later in this tick, or a later turn of the wheel
        Remove(*n);
        if (!take(n->item)) kept_.push_back(n);  // due but held back: it waits on the cursor's slot
      }
      n = next;
    }
  }
  cursor_ = nowTick;
  for (TimerNode* n : kept_) Link(*n, here);
}

void TimerWheel::Clear() {
  for (TimerNode& head : heads_) {
    for (TimerNode* n = head.next; n != &head;) {
      TimerNode* next = n->next;
      n->prev = n->next = nullptr;
      n = next;
    }
    head.prev = head.next = &head;
  }
  size_ = 0;
}
}  // namespace detail

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  std::vector<detail::RoutineState*> routines;
  routines.reserve(routines_.size());
  for (auto& [id, state] : routines_) routines.push_back(state);
  routines_.clear();
  byOwner_.Clear();
  bySelf_.Clear();
  for (auto& list : lists_) list.clear();
  scaledWaits_.Clear();
  realtimeWaits_.Clear();
  finished_.clear();
  invokesByOwner_.Clear();
  invokeDue_.Clear();
  invokePool_.Reset();
  destroyDue_.Clear();
  destroyPool_.Reset();
  // Frames go in the order their routines started; their locals' destructors find nothing left here.
  SortBy(routines, [](const detail::RoutineState* s) { return s->id; });
  for (detail::RoutineState* state : routines) {
    DestroyFrame(*state);
    statePool_.Release(state);
  }
}

detail::RoutineState* Scheduler::Find(std::uint64_t id) const {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second;
}

Coroutine Scheduler::Start(Handle owner, Routine routine) {
  Routine::HandleType h = routine.Release();
  if (!h) return {};
  const Handle self = h.promise().self;
  if (!self.IsNull() && detail::ResolveObject(self) == nullptr) {
    h.destroy();  // a member routine of a destroyed object never takes a step
    return {};
  }
  detail::RoutineState* state = statePool_.Acquire();
  state->id = g_nextRoutineId++;
  state->owner = owner;
  state->self = self == owner ? Handle{} : self;
  state->handle = h;
  h.promise().state = state;
  routines_.emplace(state->id, state);
  byOwner_.Add(state->owner, state);
  if (!state->self.IsNull()) bySelf_.Add(state->self, state);
  const std::uint64_t id = state->id;
  Resume(*state);
  return Coroutine(id);
}

bool Scheduler::StartChild(detail::RoutineState& parent, Routine routine) {
  // A routine stopped during its own step starts nothing more; leaving this function destroys the
  // unstarted child, and the stopped parent stays suspended until its frame goes.
  if (parent.stopped) return true;
  const Coroutine child = Start(parent.owner, std::move(routine));
  if (parent.stopped) {
    // The child's first step stopped the routine awaiting it (its object went inactive, or it stopped
    // every routine): the parent never goes on, and its child goes with it, as an awaited routine does.
    Stop(child.id());
    return true;
  }
  detail::RoutineState* c = Find(child.id());
  if (c == nullptr || c->done || c->stopped) return false;
  c->parent = &parent;
  parent.child = c;
  parent.kind = WaitKind::ChildRoutine;
  return true;
}

void Scheduler::Enlist(detail::RoutineState& s) {
  s.listed = s.kind;
  if (IsTimed(s.kind)) {
    (s.kind == WaitKind::ScaledSeconds ? scaledWaits_ : realtimeWaits_).Push(s.timer, &s, s.until);
    return;
  }
  if (s.kind == WaitKind::None || s.kind == WaitKind::ChildRoutine) return;
  std::vector<detail::RoutineState*>& list = lists_[static_cast<int>(s.kind)];
  s.listSlot = list.size();
  list.push_back(&s);
}

void Scheduler::Delist(detail::RoutineState& s) {
  const WaitKind listed = s.listed;
  s.listed = WaitKind::None;
  if (IsTimed(listed)) {
    (listed == WaitKind::ScaledSeconds ? scaledWaits_ : realtimeWaits_).Remove(s.timer);
    return;
  }
  if (listed == WaitKind::None || listed == WaitKind::ChildRoutine) return;
  std::vector<detail::RoutineState*>& list = lists_[static_cast<int>(listed)];
  list[s.listSlot] = list.back();
  list[s.listSlot]->listSlot = s.listSlot;
  list.pop_back();
}

void Scheduler::DestroyFrame(detail::RoutineState& state) {
  // Destroying a frame runs its locals' destructors (a pending web request cancels itself there), so
  // it happens while the objects those locals may touch still exist.
  Routine::HandleType h = state.handle;
  state.handle = {};
  if (h) h.destroy();
}

void Scheduler::Resume(detail::RoutineState& state) {
  if (state.stopped || state.done || state.running) return;
  Delist(state);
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
  if (state.stopped) {
    DestroyFrame(state);  // stopped during its own step; nothing may resume it
  } else if (state.handle.done()) {
    state.kind = WaitKind::None;
    Finish(state);
  } else {
    Enlist(state);
  }
}

void Scheduler::Finish(detail::RoutineState& state) {
  state.done = true;
  finished_.push_back(&state);
  detail::RoutineState* parent = state.parent;
  state.parent = nullptr;
  if (parent == nullptr) return;
  parent->child = nullptr;
  if (parent->stopped || parent->done || !ObjectsAlive(*parent)) return;
  Resume(*parent);
}

void Scheduler::Stop(std::uint64_t id) {
  detail::RoutineState* found = Find(id);
  if (found == nullptr) return;
  detail::RoutineState& state = *found;
  if (state.stopped || state.done) return;
  state.stopped = true;
  finished_.push_back(&state);
  if (state.child != nullptr) Stop(state.child->id);
  if (detail::RoutineState* parent = state.parent) {
    // The awaiting routine goes on in the next frame, as if the routine it waited for had ended.
    state.parent = nullptr;
    parent->child = nullptr;
    if (!parent->stopped && !parent->done) {
      Delist(*parent);
      parent->kind = WaitKind::NextFrame;
      parent->waitFrame = Time::frameCount;
      Enlist(*parent);
    }
  }
  if (!state.running) DestroyFrame(state);
}

void Scheduler::StopAllOf(Handle owner) { StopAllOf(owner, false); }

void Scheduler::StopAllOf(Handle object, bool alsoRunningOn) {
  const auto* owned = byOwner_.Find(object);
  const auto* on = alsoRunningOn ? bySelf_.Find(object) : nullptr;
  const std::size_t count = (owned ? owned->size() : 0) + (on ? on->size() : 0);
  if (count == 0) return;
  if (count == 1) {  // the usual case: one routine, no list to build and sort
    Stop((owned ? owned->front() : on->front())->id);
    return;
  }
  std::vector<std::uint64_t> ids;
  ids.reserve(count);
  if (owned != nullptr) {
    for (const detail::RoutineState* s : *owned) ids.push_back(s->id);
  }
  if (on != nullptr) {
    for (const detail::RoutineState* s : *on) ids.push_back(s->id);
  }
  SortBy(ids, [](std::uint64_t id) { return id; });
  for (const std::uint64_t id : ids) Stop(id);
}

bool Scheduler::ObjectsAlive(const detail::RoutineState& s) {
  if (!s.owner.IsNull() && detail::ResolveObject(s.owner) == nullptr) return false;
  return s.self.IsNull() || detail::ResolveObject(s.self) != nullptr;
}

bool Scheduler::IsRunning(std::uint64_t id) const {
  const detail::RoutineState* s = Find(id);
  return s != nullptr && !s->done && !s->stopped;
}

bool Scheduler::Ready(const detail::RoutineState& s) const {
  switch (s.kind) {
    case WaitKind::NextFrame:
      return Time::frameCount > s.waitFrame;
    case WaitKind::ScaledSeconds:
      return Time::frameCount > s.waitFrame && Time::timeAsDouble + kTimeSlack >= s.until;
    case WaitKind::RealtimeSeconds:
      return Time::frameCount > s.waitFrame && Time::unscaledTimeAsDouble + kTimeSlack >= s.until;
    case WaitKind::Until:
      return Time::frameCount > s.waitFrame && s.predicate && s.predicate();
    default:
      return false;
  }
}

void Scheduler::CollectList(WaitKind kind, bool laterFramesOnly) {
  for (detail::RoutineState* s : lists_[static_cast<int>(kind)]) {
    if (!laterFramesOnly || s->waitFrame < Time::frameCount) candidates_.push_back(s);
  }
}

void Scheduler::CollectDue(detail::TimerWheel& wheel, double now) {
  wheel.Collect(now, [this](void* item) {
    auto* s = static_cast<detail::RoutineState*>(item);
    if (s->waitFrame >= Time::frameCount) return false;  // begun this frame: resumes in a later one
    candidates_.push_back(s);
    return true;
  });
}

template <class Pred>
void Scheduler::ResumeCandidates(Pred&& pred) {
  // Only routines waiting when the walk begins take part; one that waits again during the walk (or
  // starts during it) waits for the next walk. States live until the sweep at the end.
  std::vector<detail::RoutineState*> walk = std::move(candidates_);
  candidates_.clear();
  SortBy(walk, [](const detail::RoutineState* s) { return s->id; });
  for (detail::RoutineState* s : walk) {
    if (s->done || s->stopped || s->running || !ObjectsAlive(*s)) continue;
    if (pred(*s)) Resume(*s);
  }
  walk.clear();
  candidates_ = std::move(walk);
  Sweep();
}

void Scheduler::ResumeFixed() {
  if (lists_[static_cast<int>(WaitKind::FixedUpdate)].empty()) return;
  CollectList(WaitKind::FixedUpdate, false);
  ResumeCandidates([](const detail::RoutineState& s) { return s.kind == WaitKind::FixedUpdate; });
}

void Scheduler::ResumePolled() {
  if (lists_[static_cast<int>(WaitKind::UntilEarly)].empty()) return;
  CollectList(WaitKind::UntilEarly, false);
  ResumeCandidates(
      [](const detail::RoutineState& s) { return s.kind == WaitKind::UntilEarly && s.predicate && s.predicate(); });
}

void Scheduler::ResumeFrame() {
  CollectList(WaitKind::NextFrame, true);
  CollectList(WaitKind::Until, true);
  CollectDue(scaledWaits_, Time::timeAsDouble + kTimeSlack);
  CollectDue(realtimeWaits_, Time::unscaledTimeAsDouble + kTimeSlack);
  ResumeCandidates([this](const detail::RoutineState& s) { return Ready(s); });
}

void Scheduler::ReleaseState(detail::RoutineState* s) {
  Delist(*s);
  byOwner_.Remove(s->owner, s);
  if (!s->self.IsNull()) bySelf_.Remove(s->self, s);
  if (s->child != nullptr) s->child->parent = nullptr;
  if (s->parent != nullptr) s->parent->child = nullptr;
  routines_.erase(s->id);
}

void Scheduler::Sweep() {
  if (resumeDepth_ > 0 || finished_.empty()) return;
  std::vector<detail::RoutineState*> finished = std::move(finished_);
  finished_.clear();
  SortBy(finished, [](const detail::RoutineState* s) { return s->id; });
  std::size_t gone = 0;
  for (detail::RoutineState* s : finished) {
    if (s->running) {
      finished_.push_back(s);  // still on the stack; the next sweep takes it
      continue;
    }
    ReleaseState(s);
    finished[gone++] = s;
  }
  finished.resize(gone);
  for (detail::RoutineState* s : finished) {
    DestroyFrame(*s);
    statePool_.Release(s);
  }
}

void Scheduler::AddInvoke(InvokeEntry entry) {
  Invoke* invoke = invokePool_.Acquire();
  invoke->ticket = nextTicket_++;
  invoke->entry = std::move(entry);
  invokeDue_.Push(invoke->timer, invoke, invoke->entry.due);
  invokesByOwner_.Add(invoke->entry.owner, invoke);
}

bool Scheduler::HasInvoke(Handle owner, const Component::MethodKey* key) const {
  const auto* owned = invokesByOwner_.Find(owner);
  if (owned == nullptr) return false;
  return std::any_of(owned->begin(), owned->end(),
                     [&](const Invoke* i) { return key == nullptr || i->entry.key == *key; });
}

void Scheduler::RemoveInvoke(Invoke* invoke) {
  invokesByOwner_.Remove(invoke->entry.owner, invoke);
  invokeDue_.Remove(invoke->timer);
  invokePool_.Release(invoke);
}

void Scheduler::CancelInvokes(Handle owner, const Component::MethodKey* key) {
  if (key == nullptr) {
    // Every call of the owner: take them off one by one, with no list of matches to build.
    while (const auto* owned = invokesByOwner_.Find(owner)) RemoveInvoke(owned->back());
    return;
  }
  const auto* owned = invokesByOwner_.Find(owner);
  if (owned == nullptr) return;
  std::vector<Invoke*> matching;
  for (Invoke* i : *owned) {
    if (key == nullptr || i->entry.key == *key) matching.push_back(i);
  }
  for (Invoke* i : matching) RemoveInvoke(i);
}

void Scheduler::AddDelayedDestroy(Handle target, double due) {
  DelayedDestroy* d = destroyPool_.Acquire();
  d->target = target;
  d->ticket = nextTicket_++;
  destroyDue_.Push(d->timer, d, due);
}

void Scheduler::RunInvokes() {
  const double now = Time::timeAsDouble + kTimeSlack;
  // The calls due when the phase begins, in the order they were scheduled; calls added (or re-armed)
  // while calling wait for the next frame.
  std::vector<std::pair<std::uint64_t, Invoke*>> due = std::move(dueInvokes_);
  due.clear();
  invokeDue_.Collect(now, [&](void* item) {
    auto* i = static_cast<Invoke*>(item);
    due.emplace_back(i->ticket, i);
    return true;
  });
  SortBy(due, [](const std::pair<std::uint64_t, Invoke*>& d) { return d.first; });
  for (const auto& [ticket, invoke] : due) {
    if (invoke->ticket != ticket) continue;  // cancelled by an earlier call
    InvokeEntry& e = invoke->entry;
    if (detail::ResolveObject(e.owner) == nullptr) {
      RemoveInvoke(invoke);
      continue;
    }
    const bool repeating = e.repeatRate >= 0.0f;
    if (repeating) e.due += e.repeatRate > 0.0f ? e.repeatRate : 0.0;
    std::function<void()> call = std::move(e.call);
    if (!repeating) RemoveInvoke(invoke);
    {
      const detail::CallbackScope inCallback;
      call();
    }
    if (!repeating || invoke->ticket != ticket) continue;  // done, or the call cancelled itself
    invoke->entry.call = std::move(call);
    invokeDue_.Push(invoke->timer, invoke, invoke->entry.due);
  }
  due.clear();
  dueInvokes_ = std::move(due);

  std::vector<std::pair<std::uint64_t, Handle>> targets;  // in the order asked for
  destroyDue_.Collect(now, [&](void* item) {
    auto* d = static_cast<DelayedDestroy*>(item);
    targets.emplace_back(d->ticket, d->target);
    destroyPool_.Release(d);
    return true;
  });
  if (targets.empty()) return;
  SortBy(targets, [](const std::pair<std::uint64_t, Handle>& t) { return t.first; });
  for (const auto& [ticket, h] : targets) {
    if (Object* o = detail::ResolveObject(h)) Destroy(o);
  }
}

}  // namespace engine

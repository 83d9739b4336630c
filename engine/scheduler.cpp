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
  routines.reserve(routineCount_);
  for (detail::RoutineState* state : slots_) {
    if (state == nullptr) continue;
    state->ownerLink.Unlink();
    state->selfLink.Unlink();
    routines.push_back(state);
  }
  slots_.clear();
  freeSlots_.clear();
  routineCount_ = 0;
  for (auto& list : lists_) list.clear();
  scaledWaits_.Clear();
  realtimeWaits_.Clear();
  finished_.clear();
  invokeDue_.Clear();
  invokePool_.ForEach([](Invoke& i) { i.ownerLink.Unlink(); });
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

detail::RoutineState* Scheduler::Find(const Coroutine& coroutine) const {
  if (coroutine.slot() >= slots_.size()) return nullptr;
  detail::RoutineState* state = slots_[coroutine.slot()];
  return state != nullptr && state->id == coroutine.id() ? state : nullptr;
}

Coroutine Scheduler::Start(Object& owner, Routine routine) {
  Routine::HandleType h = routine.Release();
  if (!h) return {};
  const Handle self = h.promise().self;
  Object* selfObject = self.IsNull() ? nullptr : detail::ResolveObject(self);
  if (!self.IsNull() && selfObject == nullptr) {
    h.destroy();  // a member routine of a destroyed object never takes a step
    return {};
  }
  detail::RoutineState* state = statePool_.Acquire();
  state->id = g_nextRoutineId++;
  state->owner = owner.handle();
  state->self = self == state->owner ? Handle{} : self;
  state->handle = h;
  h.promise().state = state;
  if (freeSlots_.empty()) {
    state->slot = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(state);
  } else {
    state->slot = freeSlots_.back();
    freeSlots_.pop_back();
    slots_[state->slot] = state;
  }
  ++routineCount_;
  state->ownerLink.LinkInto(owner.scheduled_, state, detail::ObjectLink::Kind::OwnedRoutine);
  if (!state->self.IsNull()) {
    state->selfLink.LinkInto(selfObject->scheduled_, state, detail::ObjectLink::Kind::RoutineRunningOn);
  }
  const Coroutine started(state->id, state->slot);
  Resume(*state);
  return started;
}

bool Scheduler::StartChild(detail::RoutineState& parent, Routine routine) {
  // A routine stopped during its own step starts nothing more; leaving this function destroys the
  // unstarted child, and the stopped parent stays suspended until its frame goes.
  if (parent.stopped) return true;
  // The owner may be destroyed already (its routines stop when its memory goes); it is still there.
  Object* owner = detail::ResolveMemory(parent.owner);
  if (owner == nullptr) return false;
  const Coroutine child = Start(*owner, std::move(routine));
  if (parent.stopped) {
    // The child's first step stopped the routine awaiting it (its object went inactive, or it stopped
    // every routine): the parent never goes on, and its child goes with it, as an awaited routine does.
    Stop(child);
    return true;
  }
  detail::RoutineState* c = Find(child);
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
  state.ownerLink.Unlink();  // nothing is left to stop
  state.selfLink.Unlink();
  finished_.push_back(&state);
  detail::RoutineState* parent = state.parent;
  state.parent = nullptr;
  if (parent == nullptr) return;
  parent->child = nullptr;
  if (parent->stopped || parent->done || !ObjectsAlive(*parent)) return;
  Resume(*parent);
}

void Scheduler::Stop(const Coroutine& coroutine) {
  if (detail::RoutineState* found = Find(coroutine)) Stop(*found);
}

void Scheduler::Stop(detail::RoutineState& state) {
  if (state.stopped || state.done) return;
  state.stopped = true;
  state.ownerLink.Unlink();
  state.selfLink.Unlink();
  finished_.push_back(&state);
  if (state.child != nullptr) Stop(*state.child);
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

void Scheduler::StopAllOf(Object& owner) { StopAllOf(owner, false); }

void Scheduler::StopAllOf(Object& object, bool alsoRunningOn) {
  // Stopping runs the locals' destructors of each frame, which may start or stop routines: the ones to
  // stop are named first (by slot and id, since a record may be reused meanwhile), then stopped in the
  // order they were started.
  auto wanted = [alsoRunningOn](const detail::ObjectLink& link) {
    return link.kind == detail::ObjectLink::Kind::OwnedRoutine ||
           (alsoRunningOn && link.kind == detail::ObjectLink::Kind::RoutineRunningOn);
  };
  const detail::ObjectLink* first = object.scheduled_;
  while (first != nullptr && !wanted(*first)) first = first->next;
  if (first == nullptr) return;
  const detail::ObjectLink* second = first->next;
  while (second != nullptr && !wanted(*second)) second = second->next;
  if (second == nullptr) {  // the usual case: one routine, no list to build and sort
    Stop(*static_cast<detail::RoutineState*>(first->record));
    return;
  }
  std::vector<Coroutine> routines;
  for (const detail::ObjectLink* link = first; link != nullptr; link = link->next) {
    if (!wanted(*link)) continue;
    const auto* s = static_cast<const detail::RoutineState*>(link->record);
    routines.emplace_back(s->id, s->slot);
  }
  SortBy(routines, [](const Coroutine& c) { return c.id(); });
  for (const Coroutine& c : routines) Stop(c);
}

bool Scheduler::ObjectsAlive(const detail::RoutineState& s) {
  if (!s.owner.IsNull() && detail::ResolveObject(s.owner) == nullptr) return false;
  return s.self.IsNull() || detail::ResolveObject(s.self) != nullptr;
}

bool Scheduler::IsRunning(const Coroutine& coroutine) const {
  const detail::RoutineState* s = Find(coroutine);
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
  s->ownerLink.Unlink();
  s->selfLink.Unlink();
  if (s->child != nullptr) s->child->parent = nullptr;
  if (s->parent != nullptr) s->parent->child = nullptr;
  slots_[s->slot] = nullptr;
  freeSlots_.push_back(s->slot);
  --routineCount_;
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

void Scheduler::AddInvoke(Component& owner, InvokeEntry entry) {
  Invoke* invoke = invokePool_.Acquire();
  invoke->ticket = nextTicket_++;
  invoke->owner = owner.handle();
  invoke->entry = std::move(entry);
  invokeDue_.Push(invoke->timer, invoke, invoke->entry.due);
  invoke->ownerLink.LinkInto(owner.scheduled_, invoke, detail::ObjectLink::Kind::Invoke);
}

bool Scheduler::HasInvoke(const Component& owner, const Component::MethodKey* key) const {
  for (const detail::ObjectLink* link = owner.scheduled_; link != nullptr; link = link->next) {
    if (link->kind != detail::ObjectLink::Kind::Invoke) continue;
    if (key == nullptr || static_cast<const Invoke*>(link->record)->entry.key == *key) return true;
  }
  return false;
}

void Scheduler::RemoveInvoke(Invoke* invoke) {
  invoke->ownerLink.Unlink();
  invokeDue_.Remove(invoke->timer);
  invokePool_.Release(invoke);
}

void Scheduler::CancelInvokes(Component& owner, const Component::MethodKey* key) {
  // Removing runs no game code, so the owner's list can be edited while it is walked.
  for (detail::ObjectLink* link = owner.scheduled_; link != nullptr;) {
    detail::ObjectLink* next = link->next;
    if (link->kind == detail::ObjectLink::Kind::Invoke) {
      auto* invoke = static_cast<Invoke*>(link->record);
      if (key == nullptr || invoke->entry.key == *key) RemoveInvoke(invoke);
    }
    link = next;
  }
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
    auto* owner = static_cast<Component*>(detail::ResolveObject(invoke->owner));
    if (owner == nullptr) {
      RemoveInvoke(invoke);
      continue;
    }
    const bool repeating = e.repeatRate >= 0.0f;
    if (repeating) e.due += e.repeatRate > 0.0f ? e.repeatRate : 0.0;
    std::function<void(Component&)> call = std::move(e.call);
    if (!repeating) RemoveInvoke(invoke);
    {
      const detail::CallbackScope inCallback;
      call(*owner);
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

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

bool Later(const detail::Deadline& a, const detail::Deadline& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}

bool IsTimed(WaitKind kind) { return kind == WaitKind::ScaledSeconds || kind == WaitKind::RealtimeSeconds; }
int TimedIndex(WaitKind kind) { return kind == WaitKind::ScaledSeconds ? 0 : 1; }

// Walks visit routines in the order they were started (ids grow), and calls in the order scheduled.
template <class T, class Key>
void SortBy(std::vector<T>& items, Key&& key) {
  auto less = [&](const T& a, const T& b) { return key(a) < key(b); };
  if (!std::is_sorted(items.begin(), items.end(), less)) std::sort(items.begin(), items.end(), less);
}
}  // namespace

namespace detail {
void DeadlineHeap::Push(Deadline d) {
  // A wait of NaN seconds is never over; as +infinity it keeps the heap's order sound.
  if (std::isnan(d.due)) d.due = std::numeric_limits<double>::infinity();
  heap_.push_back(d);
  std::push_heap(heap_.begin(), heap_.end(), Later);
}

Deadline DeadlineHeap::Pop() {
  std::pop_heap(heap_.begin(), heap_.end(), Later);
  const Deadline d = heap_.back();
  heap_.pop_back();
  return d;
}

template <class Live>
void DeadlineHeap::Compact(std::size_t live, Live&& isLive) {
  if (heap_.size() <= 2 * live + 64) return;
  std::erase_if(heap_, [&](const Deadline& d) { return !isLive(d); });
  std::make_heap(heap_.begin(), heap_.end(), Later);
}
}  // namespace detail

Scheduler::~Scheduler() { Clear(); }

void Scheduler::Clear() {
  std::vector<std::unique_ptr<detail::RoutineState>> routines;
  routines.reserve(routines_.size());
  for (auto& [id, state] : routines_) routines.push_back(std::move(state));
  routines_.clear();
  byOwner_.Clear();
  bySelf_.Clear();
  for (auto& list : lists_) list.clear();
  scaledWaits_.Clear();
  realtimeWaits_.Clear();
  timedWaits_[0] = timedWaits_[1] = 0;
  finished_.clear();
  invokes_.clear();
  invokesByOwner_.Clear();
  invokeDue_.Clear();
  delayedDestroys_.clear();
  destroyDue_.Clear();
  // Frames go in the order their routines started; their locals' destructors find nothing left here.
  std::sort(routines.begin(), routines.end(), [](const auto& a, const auto& b) { return a->id < b->id; });
  for (auto& state : routines) DestroyFrame(*state);
}

detail::RoutineState* Scheduler::Find(std::uint64_t id) const {
  auto it = routines_.find(id);
  return it == routines_.end() ? nullptr : it->second.get();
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
  routines_.emplace(raw->id, std::move(state));
  byOwner_.Add(raw->owner, raw);
  if (!raw->self.IsNull()) bySelf_.Add(raw->self, raw);
  const std::uint64_t id = raw->id;
  Resume(*raw);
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
    const int t = TimedIndex(s.kind);
    ++timedWaits_[t];
    (t == 0 ? scaledWaits_ : realtimeWaits_).Push({s.until, s.id, ++s.waitSeq});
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
    --timedWaits_[TimedIndex(listed)];
    ++s.waitSeq;  // its heap entry no longer counts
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
  std::vector<std::uint64_t> ids;
  if (const auto* owned = byOwner_.Find(object)) {
    for (const detail::RoutineState* s : *owned) ids.push_back(s->id);
  }
  if (alsoRunningOn) {
    if (const auto* on = bySelf_.Find(object)) {
      for (const detail::RoutineState* s : *on) ids.push_back(s->id);
    }
  }
  if (ids.empty()) return;
  std::sort(ids.begin(), ids.end());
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
    case WaitKind::NextFrame: return Time::frameCount > s.waitFrame;
    case WaitKind::ScaledSeconds: return Time::frameCount > s.waitFrame && Time::timeAsDouble + kTimeSlack >= s.until;
    case WaitKind::RealtimeSeconds:
      return Time::frameCount > s.waitFrame && Time::unscaledTimeAsDouble + kTimeSlack >= s.until;
    case WaitKind::Until: return Time::frameCount > s.waitFrame && s.predicate && s.predicate();
    default: return false;
  }
}

void Scheduler::CollectList(WaitKind kind, bool laterFramesOnly) {
  for (detail::RoutineState* s : lists_[static_cast<int>(kind)]) {
    if (!laterFramesOnly || s->waitFrame < Time::frameCount) candidates_.push_back(s);
  }
}

void Scheduler::CollectDue(detail::DeadlineHeap& heap, WaitKind kind, double now) {
  const std::size_t live = timedWaits_[TimedIndex(kind)];
  auto current = [&](const detail::Deadline& d) {
    const detail::RoutineState* s = Find(d.id);
    return s != nullptr && s->listed == kind && s->waitSeq == d.seq;
  };
  heap.Compact(live, current);
  std::vector<detail::Deadline> notYet;  // due, but the wait began this frame
  while (heap.Due(now)) {
    const detail::Deadline d = heap.Pop();
    if (!current(d)) continue;
    detail::RoutineState* s = Find(d.id);
    if (s->waitFrame >= Time::frameCount) {
      notYet.push_back(d);
      continue;
    }
    candidates_.push_back(s);
  }
  for (const detail::Deadline& d : notYet) heap.Push(d);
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
  ResumeCandidates([](const detail::RoutineState& s) {
    return s.kind == WaitKind::UntilEarly && s.predicate && s.predicate();
  });
}

void Scheduler::ResumeFrame() {
  CollectList(WaitKind::NextFrame, true);
  CollectList(WaitKind::Until, true);
  CollectDue(scaledWaits_, WaitKind::ScaledSeconds, Time::timeAsDouble + kTimeSlack);
  CollectDue(realtimeWaits_, WaitKind::RealtimeSeconds, Time::unscaledTimeAsDouble + kTimeSlack);
  ResumeCandidates([this](const detail::RoutineState& s) { return Ready(s); });
}

void Scheduler::Sweep() {
  if (resumeDepth_ > 0 || finished_.empty()) return;
  std::vector<detail::RoutineState*> finished = std::move(finished_);
  finished_.clear();
  SortBy(finished, [](const detail::RoutineState* s) { return s->id; });
  std::vector<std::unique_ptr<detail::RoutineState>> gone;
  gone.reserve(finished.size());
  for (detail::RoutineState* s : finished) {
    if (s->running) {
      finished_.push_back(s);  // still on the stack; the next sweep takes it
      continue;
    }
    Delist(*s);
    s->kind = WaitKind::None;
    byOwner_.Remove(s->owner, s);
    if (!s->self.IsNull()) bySelf_.Remove(s->self, s);
    if (s->child != nullptr) s->child->parent = nullptr;
    if (s->parent != nullptr) s->parent->child = nullptr;
    auto it = routines_.find(s->id);
    gone.push_back(std::move(it->second));
    routines_.erase(it);
  }
  for (auto& s : gone) DestroyFrame(*s);
}

void Scheduler::AddInvoke(InvokeEntry entry) {
  auto invoke = std::make_unique<Invoke>();
  invoke->seq = nextInvokeSeq_++;
  invoke->entry = std::move(entry);
  Invoke* raw = invoke.get();
  invokeDue_.Push({raw->entry.due, raw->seq, raw->seq});
  invokesByOwner_.Add(raw->entry.owner, raw);
  invokes_.emplace(raw->seq, std::move(invoke));
}

bool Scheduler::HasInvoke(Handle owner, const Component::MethodKey* key) const {
  const auto* owned = invokesByOwner_.Find(owner);
  if (owned == nullptr) return false;
  return std::any_of(owned->begin(), owned->end(),
                     [&](const Invoke* i) { return key == nullptr || i->entry.key == *key; });
}

void Scheduler::RemoveInvoke(std::uint64_t seq) {
  auto it = invokes_.find(seq);
  if (it == invokes_.end()) return;
  invokesByOwner_.Remove(it->second->entry.owner, it->second.get());
  invokes_.erase(it);  // its deadline entry is skipped when it comes up
}

void Scheduler::CancelInvokes(Handle owner, const Component::MethodKey* key) {
  const auto* owned = invokesByOwner_.Find(owner);
  if (owned == nullptr) return;
  std::vector<std::uint64_t> seqs;
  for (const Invoke* i : *owned) {
    if (key == nullptr || i->entry.key == *key) seqs.push_back(i->seq);
  }
  for (const std::uint64_t seq : seqs) RemoveInvoke(seq);
}

void Scheduler::AddDelayedDestroy(Handle target, double due) {
  const std::uint64_t seq = nextDestroySeq_++;
  delayedDestroys_.emplace(seq, target);
  destroyDue_.Push({due, seq, seq});
}

void Scheduler::RunInvokes() {
  const double now = Time::timeAsDouble + kTimeSlack;
  invokeDue_.Compact(invokes_.size(), [this](const detail::Deadline& d) { return invokes_.count(d.seq) > 0; });
  // The calls due when the phase begins, in the order they were scheduled; calls added (or re-armed)
  // while calling wait for the next frame.
  std::vector<std::uint64_t> due = std::move(dueInvokes_);
  due.clear();
  while (invokeDue_.Due(now)) {
    const detail::Deadline d = invokeDue_.Pop();
    if (invokes_.count(d.seq) > 0) due.push_back(d.seq);
  }
  SortBy(due, [](std::uint64_t seq) { return seq; });
  for (const std::uint64_t seq : due) {
    auto it = invokes_.find(seq);
    if (it == invokes_.end()) continue;  // cancelled by an earlier call
    InvokeEntry& e = it->second->entry;
    if (detail::ResolveObject(e.owner) == nullptr) {
      RemoveInvoke(seq);
      continue;
    }
    const bool repeating = e.repeatRate >= 0.0f;
    if (repeating) e.due += e.repeatRate > 0.0f ? e.repeatRate : 0.0;
    std::function<void()> call = std::move(e.call);
    if (!repeating) RemoveInvoke(seq);
    call();
    if (!repeating) continue;
    auto again = invokes_.find(seq);
    if (again == invokes_.end()) continue;  // the call cancelled itself
    again->second->entry.call = std::move(call);
    invokeDue_.Push({again->second->entry.due, seq, seq});
  }
  due.clear();
  dueInvokes_ = std::move(due);

  if (destroyDue_.Due(now)) {
    std::vector<std::pair<std::uint64_t, Handle>> targets;  // in the order asked for
    while (destroyDue_.Due(now)) {
      const detail::Deadline d = destroyDue_.Pop();
      auto it = delayedDestroys_.find(d.seq);
      targets.emplace_back(d.seq, it->second);
      delayedDestroys_.erase(it);
    }
    SortBy(targets, [](const std::pair<std::uint64_t, Handle>& t) { return t.first; });
    for (const auto& [seq, h] : targets) {
      if (Object* o = detail::ResolveObject(h)) Destroy(o);
    }
  }
}

}  // namespace engine

#pragma once
// The scheduler steps routines and delayed calls for one engine.
//
// Everything it holds is indexed two ways, so that no phase walks more than it has to: by owner, so
// stopping an object's routines or cancelling its calls costs by what that object has; and by what it
// waits for, with timed waits and calls kept in deadline order, so a frame in which nothing is due
// touches nothing. Within one phase, routines resume in the order they were started and calls are made
// in the order they were scheduled, whichever index found them.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

namespace detail {
struct RoutineState {
  std::uint64_t id = 0;
  Handle owner;
  Handle self;  // the object the routine's body runs on, when not the owner; null otherwise
  Routine::HandleType handle;
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  std::int64_t waitFrame = 0;  // the frame the wait began in; frame waits resume in a later one
  std::function<bool()> predicate;
  RoutineState* parent = nullptr;  // the routine waiting for this one to end
  RoutineState* child = nullptr;   // the routine this one waits for
  bool running = false;
  bool stopped = false;
  bool done = false;
  // Where the scheduler files it: the wait list it is on (None: none) and its place there, the
  // number of its current timed wait, and its places in the owner indices.
  WaitKind listed = WaitKind::None;
  std::size_t listSlot = 0;
  std::uint64_t waitSeq = 0;
  std::size_t ownerSlot = 0;
  std::size_t selfSlot = 0;
};

struct HandleHash {
  std::size_t operator()(const Handle& h) const noexcept { return std::hash<std::uint64_t>()(h.generation); }
};

// Items by the object they belong to. Each item remembers its place, so removal is constant time.
template <class T, std::size_t T::* Slot>
class OwnerIndex {
 public:
  void Add(Handle owner, T* item) {
    std::vector<T*>& list = map_[owner];
    item->*Slot = list.size();
    list.push_back(item);
  }
  void Remove(Handle owner, T* item) {
    auto it = map_.find(owner);
    if (it == map_.end()) return;
    std::vector<T*>& list = it->second;
    const std::size_t at = item->*Slot;
    if (at >= list.size() || list[at] != item) return;
    list[at] = list.back();
    list[at]->*Slot = at;
    list.pop_back();
    if (list.empty()) map_.erase(it);
  }
  [[nodiscard]] const std::vector<T*>* Find(Handle owner) const {
    auto it = map_.find(owner);
    return it == map_.end() ? nullptr : &it->second;
  }
  void Clear() { map_.clear(); }

 private:
  std::unordered_map<Handle, std::vector<T*>, HandleHash> map_;
};

// A min-heap of deadlines; ties go to the lower sequence number (the earlier scheduled).
struct Deadline {
  double due = 0.0;
  std::uint64_t id = 0;
  std::uint64_t seq = 0;
};
class DeadlineHeap {
 public:
  void Push(Deadline d);
  [[nodiscard]] bool Due(double now) const { return !heap_.empty() && heap_.front().due <= now; }
  Deadline Pop();
  [[nodiscard]] std::size_t size() const { return heap_.size(); }
  // Drops the entries that no longer count, once they outnumber the live ones.
  template <class Live>
  void Compact(std::size_t live, Live&& isLive);
  void Clear() { heap_.clear(); }

 private:
  std::vector<Deadline> heap_;
};
}  // namespace detail

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Coroutine Start(Handle owner, Routine routine);
  // Starts `routine` as a child that `parent` waits for. Returns false when the parent goes on at once
  // (the child finished in its first step).
  bool StartChild(detail::RoutineState& parent, Routine routine);
  void Stop(std::uint64_t id);
  void StopAllOf(Handle owner);
  // With `alsoRunningOn`, also the routines whose body runs on that object (it is being destroyed).
  void StopAllOf(Handle object, bool alsoRunningOn);
  [[nodiscard]] bool IsRunning(std::uint64_t id) const;
  [[nodiscard]] std::size_t RoutineCount() const { return routines_.size(); }

  void ResumeFixed();      // routines waiting for the fixed update
  void ResumePolled();     // routines waiting for outside work polled this frame
  void ResumeFrame();      // next-frame, timed and predicate waits
  void RunInvokes();       // delayed and repeating calls that are due
  void Clear();

  struct InvokeEntry {
    Handle owner;
    Component::MethodKey key;
    std::function<void()> call;
    double due = 0.0;
    float repeatRate = -1.0f;  // negative: once
  };
  void AddInvoke(InvokeEntry entry);
  [[nodiscard]] bool HasInvoke(Handle owner, const Component::MethodKey* key) const;
  void CancelInvokes(Handle owner, const Component::MethodKey* key);
  void AddDelayedDestroy(Handle target, double due);

 private:
  struct Invoke {
    InvokeEntry entry;
    std::uint64_t seq = 0;
    std::size_t ownerSlot = 0;
  };

  void Resume(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);
  void Sweep();
  static void DestroyFrame(detail::RoutineState& state);
  void Enlist(detail::RoutineState& state);  // files it under what it now waits for
  void Delist(detail::RoutineState& state);
  [[nodiscard]] bool Ready(const detail::RoutineState& state) const;
  [[nodiscard]] static bool ObjectsAlive(const detail::RoutineState& state);
  [[nodiscard]] detail::RoutineState* Find(std::uint64_t id) const;
  void CollectList(WaitKind kind, bool laterFramesOnly);
  void CollectDue(detail::DeadlineHeap& heap, WaitKind kind, double now);
  template <class Pred>
  void ResumeCandidates(Pred&& pred);
  void RemoveInvoke(std::uint64_t seq);

  std::unordered_map<std::uint64_t, std::unique_ptr<detail::RoutineState>> routines_;
  detail::OwnerIndex<detail::RoutineState, &detail::RoutineState::ownerSlot> byOwner_;
  detail::OwnerIndex<detail::RoutineState, &detail::RoutineState::selfSlot> bySelf_;
  std::vector<detail::RoutineState*> lists_[8];  // frame, predicate, fixed and polled waits by kind
  detail::DeadlineHeap scaledWaits_, realtimeWaits_;
  std::size_t timedWaits_[2] = {};                // live entries of those two heaps
  std::vector<detail::RoutineState*> finished_;  // ended or stopped, waiting for the sweep
  std::vector<detail::RoutineState*> candidates_;  // reused by each walk
  int resumeDepth_ = 0;

  std::unordered_map<std::uint64_t, std::unique_ptr<Invoke>> invokes_;
  detail::OwnerIndex<Invoke, &Invoke::ownerSlot> invokesByOwner_;
  detail::DeadlineHeap invokeDue_;
  std::vector<std::uint64_t> dueInvokes_;  // reused by each call phase
  std::uint64_t nextInvokeSeq_ = 1;

  std::unordered_map<std::uint64_t, Handle> delayedDestroys_;
  detail::DeadlineHeap destroyDue_;
  std::uint64_t nextDestroySeq_ = 1;
};

}  // namespace engine

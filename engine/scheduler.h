#pragma once
// The scheduler steps routines and delayed calls for one engine.
//
// Everything it holds is filed two ways, so that no phase walks more than it has to: under its owner
// (in a list the object itself holds), so stopping an object's routines or cancelling its calls costs
// by what that object has; and by what it
// waits for, with timed waits and calls filed by deadline in a timer wheel, so a frame in which
// nothing is due touches nothing. Within one phase, routines resume in the order they were started and calls are made
// in the order they were scheduled, whichever index found them.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"

namespace engine {

namespace detail {
// A place in a timer wheel, kept inside the item it files.
struct TimerNode {
  TimerNode* prev = nullptr;
  TimerNode* next = nullptr;
  void* item = nullptr;
  double due = 0.0;
  [[nodiscard]] bool linked() const { return prev != nullptr; }
};

struct RoutineState {
  // What each resume touches comes first, so a walk over many routines reads as few lines as it can.
  TimerNode timer;  // its place in a timer wheel while it waits for a time
  Routine::HandleType handle;
  std::int64_t waitFrame = 0;  // the frame the wait began in; frame waits resume in a later one
  double until = 0.0;
  WaitKind kind = WaitKind::None;
  WaitKind listed = WaitKind::None;  // the wait list (or wheel) it is filed on; None: none
  bool running = false;
  bool stopped = false;
  bool done = false;
  Handle owner;
  Handle self;  // the object the routine's body runs on, when not the owner; null otherwise
  std::function<bool()> predicate;
  std::uint64_t id = 0;
  std::uint32_t slot = 0;          // its place in the scheduler's table, which a Coroutine names
  RoutineState* parent = nullptr;  // the routine waiting for this one to end
  RoutineState* child = nullptr;   // the routine this one waits for
  std::size_t listSlot = 0;        // its place on its wait list
  // Filed under its owner and the object it runs on while it may still resume.
  ObjectLink ownerLink;
  ObjectLink selfLink;
};

// Items by deadline, in a hashed wheel of short ticks: filing or cancelling one costs the same however
// many there are, and a frame visits only the slots its time passed over (all of them once after a
// jump longer than a turn). Each slot is a ring threaded through the items themselves.
class TimerWheel {
 public:
  TimerWheel();
  TimerWheel(const TimerWheel&) = delete;
  TimerWheel& operator=(const TimerWheel&) = delete;
  // Files `node` (of `item`) for `due`; a NaN or unreachable deadline is never due and is not filed.
  void Push(TimerNode& node, void* item, double due);
  void Remove(TimerNode& node);
  // Offers each item due by `now` to `take` (its node already out of the wheel); `take` returns false
  // to keep it for a later frame.
  template <class Take>
  void Collect(double now, Take&& take);
  void Clear();

 private:
  static constexpr std::size_t kSlots = 4096;
  static constexpr double kTicksPerSecond = 256.0;
  static std::int64_t TickOf(double due);
  void Link(TimerNode& node, std::size_t slot);
  std::vector<TimerNode> heads_;  // one ring per slot, through its head
  std::vector<TimerNode*> kept_;  // reused by Collect
  std::int64_t cursor_ = 0;       // no item is filed before this tick
  std::size_t size_ = 0;
};

// Storage for the scheduler's records: addresses stay put while a record is filed, and freed records
// are reused rather than returned to the allocator.
template <class T>
class Pool {
 public:
  T* Acquire() {
    if (free_.empty()) {
      // Records come in large blocks, so those made together sit together as the walks visit them.
      chunks_.push_back(std::make_unique<T[]>(kChunk));
      T* chunk = chunks_.back().get();
      for (std::size_t i = kChunk; i-- > 0;) free_.push_back(chunk + i);
    }
    T* item = free_.back();
    free_.pop_back();
    return item;
  }
  void Release(T* item) {
    *item = T{};
    free_.push_back(item);
  }
  void Reset() {
    free_.clear();
    chunks_.clear();
  }
  // Every record, in use or free (a free one is as a new one).
  template <class Fn>
  void ForEach(Fn&& fn) {
    for (auto& chunk : chunks_) {
      for (std::size_t i = 0; i < kChunk; ++i) fn(chunk[i]);
    }
  }

 private:
  static constexpr std::size_t kChunk = 256;
  std::vector<std::unique_ptr<T[]>> chunks_;
  std::vector<T*> free_;
};
}  // namespace detail

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Coroutine Start(Object& owner, Routine routine);
  // Starts `routine` as a child that `parent` waits for. Returns false when the parent goes on at once
  // (the child finished in its first step).
  bool StartChild(detail::RoutineState& parent, Routine routine);
  void Stop(const Coroutine& coroutine);
  void StopAllOf(Object& owner);
  // With `alsoRunningOn`, also the routines whose body runs on that object (it is being destroyed).
  void StopAllOf(Object& object, bool alsoRunningOn);
  [[nodiscard]] bool IsRunning(const Coroutine& coroutine) const;
  [[nodiscard]] std::size_t RoutineCount() const { return routineCount_; }

  void ResumeFixed();   // routines waiting for the fixed update
  void ResumePolled();  // routines waiting for outside work polled this frame
  void ResumeFrame();   // next-frame, timed and predicate waits
  void RunInvokes();    // delayed and repeating calls that are due
  // Gives back the records of routines that ended or were stopped, unless a walk still holds them.
  void Sweep();
  void Clear();

  struct InvokeEntry {
    Component::MethodKey key;
    // Called on the owner; it names no object itself, so it fits in the function's own storage.
    std::function<void(Component&)> call;
    double due = 0.0;
    float repeatRate = -1.0f;  // negative: once
  };
  void AddInvoke(Component& owner, InvokeEntry entry);
  [[nodiscard]] bool HasInvoke(const Component& owner, const Component::MethodKey* key) const;
  void CancelInvokes(Component& owner, const Component::MethodKey* key);
  void AddDelayedDestroy(Handle target, double due);

 private:
  struct Invoke {
    InvokeEntry entry;
    Handle owner;
    std::uint64_t ticket = 0;  // its identity while scheduled, in scheduling order; 0 when free
    detail::ObjectLink ownerLink;
    detail::TimerNode timer;
  };
  struct DelayedDestroy {
    Handle target;
    std::uint64_t ticket = 0;  // in the order asked for
    detail::TimerNode timer;
  };

  void Resume(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);
  void Stop(detail::RoutineState& state);
  static void DestroyFrame(detail::RoutineState& state);
  void Enlist(detail::RoutineState& state);  // files it under what it now waits for
  void Delist(detail::RoutineState& state);
  [[nodiscard]] bool Ready(const detail::RoutineState& state) const;
  [[nodiscard]] static bool ObjectsAlive(const detail::RoutineState& state);
  [[nodiscard]] detail::RoutineState* Find(const Coroutine& coroutine) const;
  void CollectList(WaitKind kind, bool laterFramesOnly);
  void CollectDue(detail::TimerWheel& wheel, double now);
  template <class Pred>
  void ResumeCandidates(Pred&& pred);
  void RemoveInvoke(Invoke* invoke);
  void ReleaseState(detail::RoutineState* state);

  detail::Pool<detail::RoutineState> statePool_;
  std::vector<detail::RoutineState*> slots_;  // live routines by slot; null where free
  std::vector<std::uint32_t> freeSlots_;
  std::size_t routineCount_ = 0;
  std::vector<detail::RoutineState*> lists_[8];  // frame, predicate, fixed and polled waits by kind
  detail::TimerWheel scaledWaits_, realtimeWaits_;
  std::vector<detail::RoutineState*> finished_;    // ended or stopped, waiting for the sweep
  std::vector<detail::RoutineState*> candidates_;  // reused by each walk
  int resumeDepth_ = 0;
  std::uint64_t nextTicket_ = 1;  // orders calls and delayed destroys as they were asked for

  detail::Pool<Invoke> invokePool_;
  detail::TimerWheel invokeDue_;
  std::vector<std::pair<std::uint64_t, Invoke*>> dueInvokes_;  // reused by each call phase

  detail::Pool<DelayedDestroy> destroyPool_;
  detail::TimerWheel destroyDue_;
};

}  // namespace engine

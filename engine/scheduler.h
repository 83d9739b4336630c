#pragma once
// The scheduler steps routines and delayed calls for one engine.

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
};
}  // namespace detail

class Scheduler {
 public:
  Scheduler() = default;
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  Coroutine Start(Handle owner, Routine routine);
  // Starts `routine` as a child that `parent` waits for. Returns false when it finished at once.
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
    bool cancelled = false;
  };
  void AddInvoke(InvokeEntry entry);
  [[nodiscard]] bool HasInvoke(Handle owner, const Component::MethodKey* key) const;
  void CancelInvokes(Handle owner, const Component::MethodKey* key);
  void AddDelayedDestroy(Handle target, double due);

 private:
  void Resume(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);
  void Sweep();
  [[nodiscard]] bool Ready(const detail::RoutineState& state) const;
  [[nodiscard]] static bool ObjectsAlive(const detail::RoutineState& state);
  template <class Pred>
  void ResumeWhere(Pred&& pred);

  void CountWait(WaitKind kind, int delta) { waiting_[static_cast<int>(kind)] += delta; }
  [[nodiscard]] int Waiting(WaitKind kind) const { return waiting_[static_cast<int>(kind)]; }

  std::vector<std::unique_ptr<detail::RoutineState>> routines_;
  std::vector<detail::RoutineState*> snapshot_;  // reused by each walk
  int waiting_[8] = {};                          // suspended routines per wait kind, so idle phases cost nothing
  std::unordered_map<std::uint64_t, detail::RoutineState*> byId_;
  std::vector<InvokeEntry> invokes_;
  struct DelayedDestroy {
    Handle target;
    double due;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  int resumeDepth_ = 0;
  bool anyFinished_ = false;  // a routine ended or was stopped since the last sweep
};

}  // namespace engine

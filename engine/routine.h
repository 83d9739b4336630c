#pragma once
// Routines: work that waits, written as C++20 coroutines and stepped by the engine once per frame.
//
//   engine::Routine Fade() { co_await engine::WaitForSeconds(1); ... }
//   StartCoroutine(Fade());   // runs up to the first wait inside the call
//
// A routine belongs to the behaviour that started it and stops when that object is deactivated or
// destroyed, or on StopCoroutine/StopAllCoroutines. A member routine of another object (started on
// this one, or awaited by one of its routines) also ends when that other object is destroyed, since
// it runs on that object's memory. Routines are member functions or free functions
// taking their arguments by value: a lambda with captures is never a coroutine, because its captures
// die with the temporary lambda while the routine still runs.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/block_pool.h"
#include "engine/object.h"

namespace engine {

namespace detail {
struct RoutineState;
}

enum class WaitKind : int {
  None = 0,
  NextFrame = 1,
  ScaledSeconds = 2,
  RealtimeSeconds = 3,
  FixedUpdate = 4,
  Until = 5,       // predicate checked once a frame after Update
  UntilEarly = 6,  // predicate checked once a frame right after web requests are polled
  ChildRoutine = 7,
};

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;
    Handle self;  // the object whose member function (or first reference argument) this routine is

    promise_type() = default;
    // The compiler passes the coroutine's arguments here, `*this` first for a member function.
    template <class Self, class... Args>
    requires std::is_base_of_v<Object, std::remove_cvref_t<Self>>
    explicit promise_type(Self& object, Args&&... /*args*/) : self(object.handle()) {}

    // Routine frames live in the engine's block pools, beside the objects they run on.
    static void* operator new(std::size_t size) { return detail::AllocateBlock(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { detail::FreeBlock(frame, size); }

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Hands the coroutine over to the scheduler.
  HandleType Release() {
    HandleType h = handle_;
    handle_ = {};
    return h;
  }
  [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }

  // co_await on another routine starts it (as the awaiting routine's owner's) and waits for its end.
  bool await_ready() const noexcept { return !handle_; }
  bool await_suspend(HandleType awaiting);
  void await_resume() const noexcept {}

 private:
  HandleType handle_;
};

// Names a running routine for StopCoroutine. Empty when the routine could not start.
class Coroutine {
 public:
  Coroutine() = default;
  Coroutine(std::uint64_t id, std::uint32_t slot) : id_(id), slot_(slot) {}
  [[nodiscard]] std::uint64_t id() const { return id_; }
  [[nodiscard]] std::uint32_t slot() const { return slot_; }  // where the scheduler finds it
  explicit operator bool() const { return id_ != 0; }
  [[nodiscard]] bool IsRunning() const;  // false once finished or stopped

 private:
  std::uint64_t id_ = 0;
  std::uint32_t slot_ = 0;
};

// The awaitable every wait is built on: it records what the routine waits for in its state.
struct WaitAwaiter {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0.0;
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h);
  void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();                    // resumes in the next frame's routine phase
WaitAwaiter WaitForSeconds(float seconds);  // scaled game time
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitForFixedUpdate();  // after the next fixed step's physics
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);
// For awaitables that finish while the frame polls outside work (web requests): checked right after
// polling, so a routine resumes in the same frame its request completed.
WaitAwaiter WaitUntilPolled(std::function<bool()> predicate);

namespace detail {
// Starts a routine owned by `owner`. Runs its first step now. Empty when the routine is invalid.
Coroutine StartRoutine(Object& owner, Routine routine);
void StopRoutine(const Coroutine& coroutine);
void StopRoutinesOf(Object& owner);
void StopRoutinesOfDestroyed(Object& object);  // those it owns and those running on its memory
}  // namespace detail

}  // namespace engine

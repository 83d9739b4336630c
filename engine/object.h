#pragma once
// Objects and the handles that refer to them.
//
// Every GameObject and Component sits in one process-wide slot table. A handle is a slot index plus
// the generation the slot had when the object was created; generations come from one counter that only
// grows for the whole process, so a handle kept in a static from an earlier engine (or an earlier test)
// never aliases a new object. A handle to a destroyed object reads as empty at once, before its memory
// is freed at the end of the frame; dereferencing it (rather than testing it) asserts in Debug builds.

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "engine/assert.h"
#include "engine/block_pool.h"

namespace engine {

class Object;

struct Handle {
  std::uint32_t index = 0;
  std::uint64_t generation = 0;  // 0 is the null handle
  friend bool operator==(const Handle&, const Handle&) = default;
  [[nodiscard]] bool IsNull() const { return generation == 0; }
};

namespace detail {
// A record of the scheduler (a routine, a delayed call) filed under an object, in a list the object
// holds: stopping or cancelling what an object has costs by what it has, with no index to search, and
// the list is there to walk while the object is being destroyed. An object that goes unlinks what is
// still filed under it.
struct ObjectLink {
  enum class Kind : std::uint8_t { OwnedRoutine, RoutineRunningOn, Invoke };
  ObjectLink* next = nullptr;
  ObjectLink** back = nullptr;  // what points here: the object's head or the previous link's `next`
  void* record = nullptr;
  Kind kind = Kind::OwnedRoutine;
  [[nodiscard]] bool linked() const { return back != nullptr; }
  void LinkInto(ObjectLink*& head, void* owner, Kind k) {
    Unlink();
    record = owner;
    kind = k;
    next = head;
    if (next != nullptr) next->back = &next;
    back = &head;
    head = this;
  }
  void Unlink() {
    if (back == nullptr) return;
    *back = next;
    if (next != nullptr) next->back = back;
    next = nullptr;
    back = nullptr;
  }
};

Handle RegisterObject(Object* object);
void ReleaseObject(Handle handle);
Object* ResolveObject(Handle handle);  // nullptr for a stale handle or a destroyed object
Object* ResolveMemory(Handle handle);  // also a destroyed object whose memory is not freed yet

// Describes a Ref that resolved to nothing, for the assertion its dereference makes.
std::string DescribeDeadRef(const std::type_info& type, Handle handle);

// The one guard of the rule "no memory is freed under the feet of code that may still read it":
// open while the engine walks its objects (the whole frame) and around every game callback (hooks,
// routine steps, delayed calls, event handlers), wherever it was called from. While it is open, a
// DestroyImmediate keeps the memory until the end of the frame.
class CallbackScope {
 public:
  CallbackScope() { ++depth_; }
  ~CallbackScope() { --depth_; }
  CallbackScope(const CallbackScope&) = delete;
  CallbackScope& operator=(const CallbackScope&) = delete;
  [[nodiscard]] static bool Active() { return depth_ > 0; }

 private:
  static inline int depth_ = 0;
};
}  // namespace detail

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Objects and components live in the engine's block pools (block_pool.h).
  static void* operator new(std::size_t size) { return detail::AllocateBlock(size); }
  static void operator delete(void* block, std::size_t size) noexcept { detail::FreeBlock(block, size); }
  static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
  static void operator delete(void* block, std::size_t /*size*/, std::align_val_t align) noexcept {
    ::operator delete(block, align);
  }

  [[nodiscard]] Handle handle() const { return handle_; }
  [[nodiscard]] bool IsAlive() const { return alive_; }
  [[nodiscard]] std::uint64_t GetInstanceID() const { return handle_.generation; }

 protected:
  friend class World;
  void MarkDead() { alive_ = false; }

 private:
  friend class Scheduler;
  Handle handle_;
  bool alive_ = true;
  detail::ObjectLink* scheduled_ = nullptr;  // the scheduler's records filed under this object
};

// A weak, generation-checked reference. Reads as empty once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}                         // NOLINT(google-explicit-constructor)
  Ref(T* object) : handle_(HandleOf(object)) {}  // NOLINT(google-explicit-constructor)
  template <class U>
  requires(std::is_convertible_v<U*, T*>) Ref(const Ref<U>& other)
      : handle_(other.handle()) {}  // NOLINT(google-explicit-constructor)

  [[nodiscard]] T* get() const {
    Object* o = detail::ResolveObject(handle_);
    if (o == nullptr) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) {
      return static_cast<T*>(o);
    } else {
      return dynamic_cast<T*>(o);
    }
  }
  // Dereferencing a Ref that reads as empty is a fault in the caller (check it first); Debug builds
  // stop there, naming the type and the handle.
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  explicit operator bool() const { return get() != nullptr; }
  [[nodiscard]] Handle handle() const { return handle_; }
  void reset() { handle_ = {}; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.handle_ == b.handle_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

 private:
  static Handle HandleOf(T* object) {
    if (object == nullptr) return {};
    if constexpr (std::is_base_of_v<Object, T>) {
      return object->handle();
    } else {
      const Object* o = dynamic_cast<const Object*>(object);
      return o ? o->handle() : Handle{};
    }
  }
  T* Checked() const {
    T* object = get();
    SKYLINE_ASSERT(object != nullptr, detail::DescribeDeadRef(typeid(T), handle_));
    return object;
  }
  Handle handle_;
};

}  // namespace engine

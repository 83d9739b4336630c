/*
 * Keeps the process-wide table that turns handles back into objects. An object's constructor takes
 * a slot and its destructor gives it back; in between, a lookup succeeds only if the handle's
 * generation equals the slot's. Freed slots are reused, so the generation is what tells an old
 * handle from a new one.
 */
#include "engine/object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace engine {
namespace detail {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint64_t generation = 0;
};

struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so index 0 stays the null handle
  std::vector<std::uint32_t> free;
  std::uint64_t nextGeneration = 1;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Handle RegisterObject(Object* object) {
  SlotTable& t = Table();
  std::uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  // Say slot 5 held generation 9 and is reused with generation 10: the old handle {5, 9} no longer
  // matches and resolves to nullptr.
  const std::uint64_t generation = t.nextGeneration++;
  t.slots[index] = {object, generation};
  return {index, generation};
}

void ReleaseObject(Handle handle) {
  SlotTable& t = Table();
  if (handle.index == 0 || handle.index >= t.slots.size()) return;
  Slot& slot = t.slots[handle.index];
  if (slot.generation != handle.generation) return;
  // The generation stays as it was, so until the slot is reused an old handle still matches but
  // finds nullptr.
  slot.object = nullptr;
  t.free.push_back(handle.index);
}

Object* ResolveMemory(Handle handle) {
  const SlotTable& t = Table();
  if (handle.index >= t.slots.size()) return nullptr;
  const Slot& slot = t.slots[handle.index];
  return slot.generation == handle.generation ? slot.object : nullptr;
}

Object* ResolveObject(Handle handle) {
  Object* object = ResolveMemory(handle);
  return object != nullptr && object->IsAlive() ? object : nullptr;
}

std::string DescribeDeadRef(const std::type_info& type, Handle handle) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  const std::string name = status == 0 && demangled ? demangled.get() : type.name();
  const std::string ref = "Ref<" + name + ">";
  if (handle.IsNull()) return ref + " dereferenced while empty";
  const std::string ids =
      " (handle index " + std::to_string(handle.index) + ", generation " + std::to_string(handle.generation) + ")";
  return ref + " dereferenced after its object was destroyed" + ids;
}

}  // namespace detail

Object::Object() : handle_(detail::RegisterObject(this)) {}

// Unlink moves scheduled_ on to the next record, which is what ends the loop.
Object::~Object() {
  while (scheduled_ != nullptr) scheduled_->Unlink();
  detail::ReleaseObject(handle_);
}

}  // namespace engine

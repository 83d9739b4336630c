#include "engine/block_pool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define SKYLINE_PLAIN_BLOCKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYLINE_PLAIN_BLOCKS 1
#endif
#endif

namespace engine::detail {

#if defined(SKYLINE_PLAIN_BLOCKS)

void* AllocateBlock(std::size_t size) { return ::operator new(size); }
void FreeBlock(void* block, std::size_t /*size*/) noexcept { ::operator delete(block); }

#else

namespace {

constexpr std::size_t kGrain = 16;  // the default new alignment, so every block keeps it
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = std::size_t{64} * 1024;

struct FreeLink {
  FreeLink* next;
};

struct SizeClass {
  FreeLink* free = nullptr;  // freed blocks, the latest first
  char* cursor = nullptr;    // the untouched rest of the class's newest slab
  char* end = nullptr;
};

// Slabs are never given back: the pools stay as large as the most objects ever alive at once. Made
// once and never destroyed, so objects freed by exit-time destructors still find their pool.
std::array<SizeClass, kClasses>& Classes() {
  static auto* classes = new std::array<SizeClass, kClasses>();
  return *classes;
}

std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }

}  // namespace

void* AllocateBlock(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t index = ClassOf(size);
  SizeClass& c = Classes()[index];
  if (c.free != nullptr) {
    FreeLink* block = c.free;
    c.free = block->next;
    return block;
  }
  const std::size_t bytes = (index + 1) * kGrain;
  if (c.cursor == nullptr || static_cast<std::size_t>(c.end - c.cursor) < bytes) {
    c.cursor = static_cast<char*>(::operator new(kSlabBytes));
    c.end = c.cursor + kSlabBytes;
  }
  void* block = c.cursor;
  c.cursor += bytes;
  return block;
}

void FreeBlock(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  if (size > kLargest) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = Classes()[ClassOf(size)];
  auto* link = static_cast<FreeLink*>(block);
  link->next = c.free;
  c.free = link;
}

#endif

}  // namespace engine::detail

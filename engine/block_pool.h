#pragma once
// Storage for the engine's many small records — game objects, components, routine frames: blocks of
// one size class are cut from large slabs, so records made together sit together in memory, and a
// freed block goes to the next record of its size instead of back to the general allocator, whose
// bookkeeping on each free (merging neighbours scattered over the heap) made destroying thousands of
// objects cost more per object the more there were. Blocks above the largest class, and every block in
// an AddressSanitizer build (so a use after free is still reported), come from the plain allocator.
// Like the rest of the engine core, it is used from the main thread only.

#include <cstddef>

namespace engine::detail {

void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

}  // namespace engine::detail

// Reused memory blocks for small records made and dropped all the time (routine frames, tweens).
#pragma once

#include <cstddef>
#include <new>

namespace core {

// Blocks are kept on per-thread free lists by size, rounded up to 64 bytes; a block given back
// serves the next request of its size. Large blocks go to the heap directly. A block must be
// given back with the size it was asked for.
void* AllocateBlock(std::size_t size);
void FreeBlock(void* block, std::size_t size) noexcept;

// An allocator over the blocks, for std::allocate_shared and containers of records.
template <typename T>
struct BlockAllocator {
    using value_type = T;
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "blocks have the heap's alignment");

    BlockAllocator() = default;
    template <typename U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT: allocators convert implicitly

    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBlock(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }

    template <typename U>
    bool operator==(const BlockAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace core

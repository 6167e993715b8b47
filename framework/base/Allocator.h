// The allocator of every framework container. Blocks up to kPoolMaxBytes come
// from per-thread pools (Allocator.cpp): one free list per size class, carved
// from large chunks, so that a string or an array block costs a pointer pop
// to make and a push to free, on any thread, with no lock. Larger blocks go
// to the heap. A failed allocation raises CMemoryException instead of
// std::bad_alloc, so the module's callers see the framework's exception
// whatever container ran out of memory.
#pragma once

#include "framework/base/Exceptions.h"
#include "framework/base/Types.h"

#include <cstddef>
#include <new>

// Blocks up to this size are pooled; the pools take chunks of kPoolChunkBytes.
constexpr std::size_t kPoolMaxBytes = 1024;
constexpr std::size_t kPoolChunkBytes = 64 * 1024;

// A block of nBytes (at least 1), aligned for any type of up to 16 bytes'
// alignment; raises CMemoryException when no memory is left.
FW_API void* AfxAllocBlock(std::size_t nBytes);
// Gives back a block of AfxAllocBlock, with the size it was asked for; it may
// be freed by any thread.
FW_API void AfxFreeBlock(void* p, std::size_t nBytes) noexcept;

// What the pools hold, for tests and benchmarks.
struct AfxPoolState {
    long long nBlocksInUse; // pooled blocks this thread took minus those it gave back
    long long nChunks;      // chunks the process's pools took from the heap (never given back)
    bool bPooling;          // false: every block is the heap's (TRESSLIN_POOL=off)
};
FW_API AfxPoolState AfxGetPoolState();

template <class T>
struct FwAllocator {
    using value_type = T;

    FwAllocator() noexcept = default;
    template <class U>
    FwAllocator(const FwAllocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t n)
    {
        static_assert(alignof(T) <= 16, "the pools align blocks to 16 bytes");
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            AfxThrowMemoryException();
        return static_cast<T*>(AfxAllocBlock(n * sizeof(T)));
    }

    void deallocate(T* p, std::size_t n) noexcept { AfxFreeBlock(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const FwAllocator<U>&) const noexcept
    {
        return true;
    }
};

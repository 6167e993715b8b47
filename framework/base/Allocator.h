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

// Blocks up to this size are pooled; the pools take chunks of kPoolChunkBytes,
// aligned to their size, from the heap (arenas too: see CArenaScope).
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
    long long nBlocksInUse; // pooled and arena blocks this thread took minus those it gave back
    long long nChunks;      // chunks the process's pools took from the heap (never given back)
    long long nArenaChunks; // arena chunks of the process alive (each given back with its last block)
    bool bPooling;          // false: every block is the heap's (TRESSLIN_POOL=off)
};
FW_API AfxPoolState AfxGetPoolState();

// While one lives (they nest), the pooled blocks this thread asks for are cut
// one after another from arena chunks instead of popped from the free lists:
// a loaded record's texts and small arrays then lie in the order they are
// read, written once, with no free list walked through memory that the last
// free scattered. An arena block is an ordinary block to everyone else: it
// can be kept, moved, freed on any thread, and a string that outgrows it takes
// a pooled block as any other does. A chunk counts its live blocks and goes
// back to the heap with the last of them, so a loaded menu that is freed
// gives its memory back as a whole; one block that lives on keeps its chunk.
// Without pools (TRESSLIN_POOL=off) a scope changes nothing.
class FW_API CArenaScope {
public:
    // A scope made with bOpen false is none, for callers that open one only
    // at the outermost level of a recursion.
    explicit CArenaScope(bool bOpen = true) noexcept : m_bOpen(bOpen)
    {
        if (m_bOpen)
            Enter();
    }
    ~CArenaScope()
    {
        if (m_bOpen)
            Leave();
    }
    CArenaScope(const CArenaScope&) = delete;
    CArenaScope& operator=(const CArenaScope&) = delete;

private:
    static void Enter() noexcept;
    static void Leave() noexcept;

    bool m_bOpen;
};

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

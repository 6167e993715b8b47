#include "framework/base/Allocator.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#define TRESSLIN_POOL_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRESSLIN_POOL_POISON 1
#endif
#endif

#ifdef TRESSLIN_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = kPoolMaxBytes / kGranule;
constexpr std::size_t kChunkBytes = kPoolChunkBytes;
constexpr std::size_t kChunkHeader = 16; // the chunk list's link, padded to the granule

// The sanitizer sees a free pooled block, and the part of a block past the
// size asked for, as unaddressable, as it would a heap block's.
#ifdef TRESSLIN_POOL_POISON
void Poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void Unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
bool IsPoisoned(void* p) { return __asan_address_is_poisoned(p) != 0; }
#else
void Poison(void*, std::size_t) {}
void Unpoison(void*, std::size_t) {}
bool IsPoisoned(void*) { return false; }
#endif

struct FreeBlock {
    FreeBlock* pNext;
};

struct Chunk {
    Chunk* pNext;
};

// A thread's pool: zero-initialised and trivially destructible, so that
// reaching it costs no initialisation check and it stays usable while the
// thread's other objects are destroyed.
struct ThreadPool {
    FreeBlock* heads[kClasses];
    char* pNext; // the rest of the chunk being carved
    char* pEnd;
    long long nInUse;
    bool bFarewellArmed;
    bool bEnded;
};
thread_local ThreadPool t_pool;

// What the threads share: the chunks (linked so that their blocks stay
// reachable for leak checkers) and the free lists of threads that ended, for
// the next thread whose own list of that class is empty. Lists are only ever
// taken whole and put back whole, so a compare-and-swap on the head is safe
// from a head that went and came back between the read and the swap.
std::atomic<Chunk*> g_pChunks{nullptr};
std::atomic<FreeBlock*> g_spare[kClasses] = {};
std::atomic<long long> g_nChunks{0};

enum : int { kModeUnknown, kModeOn, kModeOff };
std::atomic<int> g_mode{kModeUnknown};

// TRESSLIN_POOL=off hands every block to the heap, for tests that fail the
// heap's allocations one by one. Read at the first allocation, so that no
// block can be freed under another mode than the one that made it.
bool Pooling()
{
    int mode = g_mode.load(std::memory_order_relaxed);
    if (mode == kModeUnknown) {
        const char* value = std::getenv("TRESSLIN_POOL");
        mode = value && std::strcmp(value, "off") == 0 ? kModeOff : kModeOn;
        int expected = kModeUnknown;
        if (!g_mode.compare_exchange_strong(expected, mode))
            mode = expected;
    }
    return mode == kModeOn;
}

std::size_t ClassBytes(std::size_t c)
{
    return (c + 1) * kGranule;
}

FreeBlock* NextOf(FreeBlock* pBlock)
{
    Unpoison(pBlock, sizeof(FreeBlock));
    FreeBlock* pNext = pBlock->pNext;
    Poison(pBlock, sizeof(FreeBlock));
    return pNext;
}

#if !defined(_WIN32)
void SetNext(FreeBlock* pBlock, FreeBlock* pNext)
{
    Unpoison(pBlock, sizeof(FreeBlock));
    pBlock->pNext = pNext;
    Poison(pBlock, sizeof(FreeBlock));
}

// Gives the ending thread's free lists to the threads that go on.
void HandBack()
{
    ThreadPool& pool = t_pool;
    pool.bEnded = true;
    for (std::size_t c = 0; c < kClasses; ++c) {
        FreeBlock* pHead = pool.heads[c];
        if (!pHead)
            continue;
        FreeBlock* pTail = pHead;
        while (FreeBlock* pNext = NextOf(pTail))
            pTail = pNext;
        FreeBlock* pOld = g_spare[c].load(std::memory_order_relaxed);
        do
            SetNext(pTail, pOld);
        while (!g_spare[c].compare_exchange_weak(pOld, pHead, std::memory_order_release, std::memory_order_relaxed));
        pool.heads[c] = nullptr;
    }
}

struct Farewell {
    bool bArmed = false;
    ~Farewell()
    {
        if (bArmed)
            HandBack();
    }
};
thread_local Farewell t_farewell;
#endif

void* HeapBlock(std::size_t nBytes)
{
    void* p = ::operator new(nBytes, std::nothrow);
    if (!p)
        AfxThrowMemoryException();
    return p;
}

// Takes the whole list of class c that ended threads left, if any.
FreeBlock* TakeSpare(std::size_t c)
{
    if (!g_spare[c].load(std::memory_order_relaxed))
        return nullptr;
    return g_spare[c].exchange(nullptr, std::memory_order_acquire);
}

// Once per thread that takes a chunk or frees a block: its lists are handed
// back when it ends.
// On Windows the runtime tears a thread's thread-local storage down before
// it runs the destructors of thread-local objects (seen under Wine with
// mingw-w64's g++ 12: the pool read there was a new, empty one), so there a
// thread that ends keeps its free blocks.
[[gnu::noinline]] void ArmFarewell(ThreadPool& pool)
{
    pool.bFarewellArmed = true;
#if !defined(_WIN32)
    if (!pool.bEnded)
        t_farewell.bArmed = true;
#endif
}

// The slow path: the chunk being carved is used up.
void* Refill(std::size_t c, std::size_t nBytes)
{
    ThreadPool& pool = t_pool;
    if (!pool.bFarewellArmed)
        ArmFarewell(pool);
    char* pRaw = static_cast<char*>(::operator new(kChunkBytes, std::nothrow));
    if (!pRaw)
        AfxThrowMemoryException();
    Chunk* pChunk = reinterpret_cast<Chunk*>(pRaw);
    pChunk->pNext = g_pChunks.load(std::memory_order_relaxed);
    while (!g_pChunks.compare_exchange_weak(pChunk->pNext, pChunk, std::memory_order_release, std::memory_order_relaxed)) {
    }
    g_nChunks.fetch_add(1, std::memory_order_relaxed);
    // The old chunk's rest is too small for this class; it stays unused.
    pool.pNext = pRaw + kChunkHeader + ClassBytes(c);
    pool.pEnd = pRaw + kChunkBytes;
    Poison(pool.pNext, static_cast<std::size_t>(pool.pEnd - pool.pNext));
    char* pBlock = pRaw + kChunkHeader;
    Poison(pBlock, ClassBytes(c));
    Unpoison(pBlock, nBytes);
    ++pool.nInUse;
    return pBlock;
}

} // namespace

void* AfxAllocBlock(std::size_t nBytes)
{
    if (nBytes == 0)
        nBytes = 1;
    if (nBytes > kPoolMaxBytes || !Pooling())
        return HeapBlock(nBytes);
    const std::size_t c = (nBytes - 1) / kGranule;
    ThreadPool& pool = t_pool;
    FreeBlock* pBlock = pool.heads[c];
    if (!pBlock) [[unlikely]]
        pBlock = TakeSpare(c);
    if (pBlock) {
        pool.heads[c] = NextOf(pBlock);
        Unpoison(pBlock, nBytes);
        ++pool.nInUse;
        return pBlock;
    }
    const std::size_t classBytes = ClassBytes(c);
    if (static_cast<std::size_t>(pool.pEnd - pool.pNext) >= classBytes) {
        char* pCarved = pool.pNext;
        pool.pNext += classBytes;
        Unpoison(pCarved, nBytes);
        ++pool.nInUse;
        return pCarved;
    }
    return Refill(c, nBytes);
}

void AfxFreeBlock(void* p, std::size_t nBytes) noexcept
{
    if (!p)
        return;
    if (nBytes == 0)
        nBytes = 1;
    if (nBytes > kPoolMaxBytes || !Pooling()) {
        ::operator delete(p);
        return;
    }
    if (IsPoisoned(p)) {
        std::fprintf(stderr, "AfxFreeBlock: block %p freed twice\n", p);
        std::abort();
    }
    const std::size_t c = (nBytes - 1) / kGranule;
    ThreadPool& pool = t_pool;
    if (!pool.bFarewellArmed) [[unlikely]]
        ArmFarewell(pool);
    FreeBlock* pBlock = static_cast<FreeBlock*>(p);
    Unpoison(pBlock, sizeof(FreeBlock));
    pBlock->pNext = pool.heads[c];
    pool.heads[c] = pBlock;
    --pool.nInUse;
    Poison(pBlock, ClassBytes(c));
}

AfxPoolState AfxGetPoolState()
{
    return {t_pool.nInUse, g_nChunks.load(std::memory_order_relaxed), Pooling()};
}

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
constexpr std::size_t kChunkHeader = 16; // a pool chunk's ChunkHead, padded to the granule
constexpr std::size_t kArenaHeader = 32;  // an arena chunk's ArenaHead, padded to the granule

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

// The head of every chunk, at its start: a pooled block's chunk is found by
// rounding the block's address down to the chunk size, which tells a free
// which kind of block it has.
enum ChunkKind : std::uintptr_t { kPoolChunk = 1, kArenaChunk = 2 };
struct ChunkHead {
    ChunkHead* pNext; // pool chunks: the list that keeps them reachable
    std::uintptr_t nKind;
};
static_assert(sizeof(ChunkHead) <= kChunkHeader);

// While its thread carves the chunk, nLive stays above kCarving minus the
// blocks freed so far, so no free can bring it to zero; when the carving
// ends the blocks cut are added in one step (Retire). Whoever then brings it
// to zero gives the chunk back.
struct ArenaHead {
    ChunkHead head;
    std::atomic<long long> nLive;
};
static_assert(sizeof(ArenaHead) <= kArenaHeader);
constexpr long long kCarving = 1LL << 62;

// A thread's pool: zero-initialised and trivially destructible, so that
// reaching it costs no initialisation check and it stays usable while the
// thread's other objects are destroyed.
struct ThreadPool {
    FreeBlock* heads[kClasses];
    char* pNext; // the rest of the chunk being carved
    char* pEnd;
    long long nInUse;
    char* pArenaNext; // the rest of the arena chunk being carved
    char* pArenaEnd;
    ArenaHead* pArena;
    long long nArenaCut; // blocks cut from pArena
    ArenaHead* pFreed;   // an arena chunk that this thread freed blocks of
    long long nFreed;    // and how many, not yet counted down in it
    int nArenaScopes;
    bool bFarewellArmed;
    bool bEnded;
};
// Reached on every allocation and free. The library is loaded with the
// program that links it (host, module and tests alike), so its thread-local
// state can sit in the static block that needs no call to reach; a dlopen of
// the library alone would still find room there for these few hundred bytes.
#if defined(__ELF__)
[[gnu::tls_model("initial-exec")]]
#endif
thread_local ThreadPool t_pool;

// What the threads share: the chunks (linked so that their blocks stay
// reachable for leak checkers) and the free lists of threads that ended, for
// the next thread whose own list of that class is empty. Lists are only ever
// taken whole and put back whole, so a compare-and-swap on the head is safe
// from a head that went and came back between the read and the swap.
std::atomic<ChunkHead*> g_pChunks{nullptr};
std::atomic<FreeBlock*> g_spare[kClasses] = {};
std::atomic<long long> g_nChunks{0};
std::atomic<long long> g_nArenaChunks{0};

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

void FreeArenaChunk(ArenaHead* pArena) noexcept
{
    g_nArenaChunks.fetch_sub(1, std::memory_order_relaxed);
    Unpoison(pArena, kChunkBytes);
    ::operator delete(pArena, std::align_val_t(kChunkBytes));
}

// Counts down n freed blocks of pArena, which goes if they were its last.
void CountDown(ArenaHead* pArena, long long n) noexcept
{
    if (pArena->nLive.fetch_sub(n, std::memory_order_acq_rel) == n)
        FreeArenaChunk(pArena);
}

void FlushFreed(ThreadPool& pool) noexcept
{
    if (ArenaHead* pArena = pool.pFreed) {
        const long long n = pool.nFreed;
        pool.pFreed = nullptr;
        pool.nFreed = 0;
        CountDown(pArena, n);
    }
}

// One block of pArena freed. A locked count-down per block would cost more
// than the rest of a free, so where an ending thread hands its state back
// the frees of one chunk are counted on the thread and counted down in the
// chunk together: when the thread turns to another chunk or to the pools,
// when it ends, and at once when they are all the chunk has left (the
// count read there is a hint; the count-down alone decides). On Windows,
// where an ending thread cannot hand back (ArmFarewell), each free counts
// down at once.
void ReleaseArenaBlock(ThreadPool& pool, ArenaHead* pArena) noexcept
{
#if defined(_WIN32)
    (void)pool;
    CountDown(pArena, 1);
#else
    if (pool.bEnded) { // the thread's state was handed back
        CountDown(pArena, 1);
        return;
    }
    if (pool.pFreed != pArena) {
        FlushFreed(pool);
        pool.pFreed = pArena;
    }
    if (++pool.nFreed == pArena->nLive.load(std::memory_order_relaxed))
        FlushFreed(pool);
#endif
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
    FlushFreed(pool);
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

// Chunks are aligned to their size, so that a block's chunk is found from
// its address.
void* NewChunk() noexcept
{
    return ::operator new(kChunkBytes, std::align_val_t(kChunkBytes), std::nothrow);
}

ChunkHead* ChunkOf(void* p)
{
    return reinterpret_cast<ChunkHead*>(reinterpret_cast<std::uintptr_t>(p) & ~(kChunkBytes - 1));
}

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
    char* pRaw = static_cast<char*>(NewChunk());
    if (!pRaw)
        AfxThrowMemoryException();
    ChunkHead* pChunk = reinterpret_cast<ChunkHead*>(pRaw);
    pChunk->nKind = kPoolChunk;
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

std::size_t Granules(std::size_t nBytes)
{
    return (nBytes + kGranule - 1) & ~(kGranule - 1);
}

// Ends the carving of the thread's arena chunk: its blocks cut are counted,
// and it goes if they are all freed already.
void Retire(ThreadPool& pool) noexcept
{
    ArenaHead* pArena = pool.pArena;
    if (!pArena)
        return;
    long long nUncut = kCarving - pool.nArenaCut;
    if (pool.pFreed == pArena) {
        nUncut += pool.nFreed;
        pool.pFreed = nullptr;
        pool.nFreed = 0;
    }
    pool.pArena = nullptr;
    pool.pArenaNext = pool.pArenaEnd = nullptr;
    pool.nArenaCut = 0;
    CountDown(pArena, nUncut);
}

// Gives the thread's arena a new chunk to carve; what is left of the old one
// stays unused until that chunk goes.
void NewArenaChunk(ThreadPool& pool)
{
    Retire(pool);
    char* pRaw = static_cast<char*>(NewChunk());
    if (!pRaw)
        AfxThrowMemoryException();
    g_nArenaChunks.fetch_add(1, std::memory_order_relaxed);
    ArenaHead* pArena = reinterpret_cast<ArenaHead*>(pRaw);
    pArena->head.pNext = nullptr;
    pArena->head.nKind = kArenaChunk;
    new (&pArena->nLive) std::atomic<long long>(kCarving);
    pool.pArena = pArena;
    pool.pArenaNext = pRaw + kArenaHeader;
    pool.pArenaEnd = pRaw + kChunkBytes;
    Poison(pool.pArenaNext, static_cast<std::size_t>(pool.pArenaEnd - pool.pArenaNext));
}

// nCut bytes (whole granules) from the thread's arena, of which the first
// nBytes are the caller's.
char* Cut(ThreadPool& pool, std::size_t nCut, std::size_t nBytes)
{
    if (static_cast<std::size_t>(pool.pArenaEnd - pool.pArenaNext) < nCut) [[unlikely]]
        NewArenaChunk(pool);
    char* pBlock = pool.pArenaNext;
    pool.pArenaNext += nCut;
    ++pool.nArenaCut;
    ++pool.nInUse;
    Unpoison(pBlock, nBytes);
    return pBlock;
}

// Blocks above kPoolMaxBytes carry a tag in the granule before them, which
// tells a free an arena's block from the heap's (the smaller blocks' kind is
// their chunk's). An arena takes blocks up to kArenaMaxBytes, an array of a
// few dozen items, so that a chunk loses little at its end.
constexpr std::size_t kArenaMaxBytes = 8 * 1024;
enum LargeTag : std::uintptr_t { kHeapBlock = 1, kArenaBlock = 2 };

void* Tagged(char* pRaw, LargeTag tag)
{
    *reinterpret_cast<std::uintptr_t*>(pRaw) = tag;
    return pRaw + kGranule;
}

void* LargeBlock(ThreadPool& pool, std::size_t nBytes)
{
    if (pool.nArenaScopes && nBytes <= kArenaMaxBytes)
        return Tagged(Cut(pool, kGranule + Granules(nBytes), kGranule + nBytes), kArenaBlock);
    if (nBytes > static_cast<std::size_t>(-1) - kGranule)
        AfxThrowMemoryException();
    return Tagged(static_cast<char*>(HeapBlock(kGranule + nBytes)), kHeapBlock);
}

} // namespace

void CArenaScope::Enter() noexcept
{
    ++t_pool.nArenaScopes;
}

void CArenaScope::Leave() noexcept
{
    ThreadPool& pool = t_pool;
    if (--pool.nArenaScopes == 0)
        Retire(pool);
}

void* AfxAllocBlock(std::size_t nBytes)
{
    if (nBytes == 0)
        nBytes = 1;
    if (!Pooling())
        return HeapBlock(nBytes);
    ThreadPool& pool = t_pool;
    if (nBytes > kPoolMaxBytes)
        return LargeBlock(pool, nBytes);
    if (pool.nArenaScopes)
        return Cut(pool, Granules(nBytes), nBytes);
    const std::size_t c = (nBytes - 1) / kGranule;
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

namespace {

// An arena's block of nCut bytes at pBlock freed.
void FreeArenaBlock(ThreadPool& pool, void* pBlock, std::size_t nCut) noexcept
{
    --pool.nInUse;
    Poison(pBlock, nCut);
    if (!pool.bFarewellArmed) [[unlikely]]
        ArmFarewell(pool);
    ReleaseArenaBlock(pool, reinterpret_cast<ArenaHead*>(ChunkOf(pBlock)));
}

void FreeLargeBlock(void* p, std::size_t nBytes) noexcept
{
    char* pRaw = static_cast<char*>(p) - kGranule;
    if (*reinterpret_cast<std::uintptr_t*>(pRaw) == kArenaBlock)
        FreeArenaBlock(t_pool, pRaw, kGranule + Granules(nBytes));
    else
        ::operator delete(pRaw);
}

[[noreturn]] void FailDoubleFree(void* p)
{
    std::fprintf(stderr, "AfxFreeBlock: block %p freed twice\n", p);
    std::abort();
}

} // namespace

void AfxFreeBlock(void* p, std::size_t nBytes) noexcept
{
    if (!p)
        return;
    if (nBytes == 0)
        nBytes = 1;
    if (!Pooling()) {
        ::operator delete(p);
        return;
    }
    if (IsPoisoned(p))
        FailDoubleFree(p);
    if (nBytes > kPoolMaxBytes) {
        FreeLargeBlock(p, nBytes);
        return;
    }
    ThreadPool& pool = t_pool;
    if (ChunkOf(p)->nKind == kArenaChunk) {
        FreeArenaBlock(pool, p, Granules(nBytes));
        return;
    }
    if (pool.pFreed) [[unlikely]]
        FlushFreed(pool);
    const std::size_t c = (nBytes - 1) / kGranule;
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
    return {t_pool.nInUse, g_nChunks.load(std::memory_order_relaxed), g_nArenaChunks.load(std::memory_order_relaxed),
            Pooling()};
}

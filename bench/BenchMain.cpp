// The entry point of core_bench: fixes the allocator's behaviour, then runs
// every case. glibc adapts its mmap threshold to the sizes it has freed and
// trims the heap top as it likes, so without fixed settings the same binary
// gives ratios that depend on which case ran before.
#include "BenchCase.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<long long> g_nInUse{0};
std::atomic<long long> g_nPeak{0};

void Count(void* p)
{
    if (!p || !g_bCounting.load(std::memory_order_relaxed))
        return;
    const long long now = g_nInUse += static_cast<long long>(malloc_usable_size(p));
    long long peak = g_nPeak.load(std::memory_order_relaxed);
    while (now > peak && !g_nPeak.compare_exchange_weak(peak, now)) {
    }
}

void Uncount(void* p)
{
    if (p && g_bCounting.load(std::memory_order_relaxed))
        g_nInUse -= static_cast<long long>(malloc_usable_size(p));
}

void* Allocate(size_t n)
{
    void* p = std::malloc(n ? n : 1);
    Count(p);
    return p;
}

void* AllocateOrThrow(size_t n)
{
    void* p = Allocate(n);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void Release(void* p) noexcept
{
    Uncount(p);
    std::free(p);
}

} // namespace

void* CountedMalloc(size_t nBytes) { return Allocate(nBytes); }
void CountedFree(void* p) { Release(p); }

HeapPeak::HeapPeak()
{
    m_nStart = g_nInUse.load();
    g_nPeak = m_nStart;
    g_bCounting = true;
}

HeapPeak::~HeapPeak()
{
    g_bCounting = false;
}

long long HeapPeak::Peak() const
{
    return g_nPeak.load() - m_nStart;
}

// The replaceable allocation functions, so that the framework library's
// allocations are counted too. Aligned forms are not used by the code measured.
void* operator new(size_t n) { return AllocateOrThrow(n); }
void* operator new[](size_t n) { return AllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, size_t) noexcept { Release(p); }
void operator delete[](void* p, size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

void RegisterPair(const std::string& name, const std::string& size, void (*ours)(benchmark::State&),
                  void (*peer)(benchmark::State&), long long nArgument, double dMinSeconds)
{
    for (auto [side, fn] : {std::pair{"ours", ours}, std::pair{"peer", peer}}) {
        auto* pBenchmark = benchmark::RegisterBenchmark((name + "|" + size + "|" + side).c_str(), fn)
                               ->Arg(nArgument)
                               ->Unit(benchmark::kNanosecond)
                               ->UseRealTime();
        if (dMinSeconds > 0)
            pBenchmark->MinTime(dMinSeconds);
    }
}

int main(int argc, char** argv)
{
    // The largest blocks (a 10 MB text in UTF-16, the markup of 100,000
    // items) stay on the heap, and freed memory is kept for the next run.
    // Small blocks are freed straight into the bins: the fast bins' deferred
    // merging ran at moments that depended on what ran before, and moved
    // the item cases' medians by half between runs.
    mallopt(M_MXFAST, 0);
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    mallopt(M_TOP_PAD, 64 * 1024 * 1024);

    RegisterItemCases();
    RegisterSiteCases();
    RegisterJsonImportCases();
    RegisterSitePublishCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
